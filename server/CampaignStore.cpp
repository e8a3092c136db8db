/*
 * Defines the SQLite tables of the campaign and the hegemony contest and offers small reads and
 * writes on them. The functions work inside a transaction the caller has opened, so their effect
 * stands or falls with the caller's other writes. Lookups that find no row answer with a fallback
 * value and not with an error.
 */
#include "CampaignStore.h"

#include "Sessions.h"
#include "Statement.h"

namespace mfserver::campaign_store {

namespace {

// IF NOT EXISTS lets the statements run against a database that already has the tables, but a
// column changed here does not reach an existing table. The keys enforce rules: a hero works one
// territory at a time, a player belongs to one hegemony and has one settlement. AUTOINCREMENT
// keeps the id of a deleted hegemony from being used again.
const std::vector<const char*> kTables = {
    "CREATE TABLE IF NOT EXISTS territory_won(player INTEGER NOT NULL, territory INTEGER NOT NULL, "
    "won INTEGER NOT NULL, PRIMARY KEY(player, territory))",
    "CREATE TABLE IF NOT EXISTS territory_work(player INTEGER NOT NULL, hero INTEGER NOT NULL, "
    "territory INTEGER NOT NULL, PRIMARY KEY(player, hero))",
    "CREATE TABLE IF NOT EXISTS settlement(player INTEGER PRIMARY KEY, period INTEGER NOT NULL, "
    "days INTEGER NOT NULL, money0 INTEGER NOT NULL, money1 INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS settlement_territory(player INTEGER NOT NULL, territory INTEGER NOT NULL, "
    "state INTEGER NOT NULL, PRIMARY KEY(player, territory))",
    "CREATE TABLE IF NOT EXISTS settlement_reward(player INTEGER NOT NULL, territory INTEGER NOT NULL, "
    "kind INTEGER NOT NULL, item INTEGER NOT NULL, amount INTEGER NOT NULL, PRIMARY KEY(player, territory, kind, item))",
    "CREATE TABLE IF NOT EXISTS hegemony(id INTEGER PRIMARY KEY AUTOINCREMENT, master INTEGER NOT NULL, "
    "created INTEGER NOT NULL, integral INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS hegemony_member(player INTEGER PRIMARY KEY, hegemony INTEGER NOT NULL, "
    "joined INTEGER NOT NULL, a_integral INTEGER NOT NULL DEFAULT 0, d_integral INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS hegemony_applicant(hegemony INTEGER NOT NULL, player INTEGER NOT NULL, "
    "applied INTEGER NOT NULL, PRIMARY KEY(hegemony, player))",
    "CREATE TABLE IF NOT EXISTS hegemony_integral(id INTEGER PRIMARY KEY, hegemony INTEGER NOT NULL, "
    "time INTEGER NOT NULL, player INTEGER NOT NULL, type INTEGER NOT NULL, integral INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS hegemony_log(id INTEGER PRIMARY KEY, hegemony INTEGER NOT NULL, "
    "time INTEGER NOT NULL, player INTEGER NOT NULL, code INTEGER NOT NULL, info TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS past_hegemony(season INTEGER NOT NULL, hegemony INTEGER NOT NULL, "
    "ranking INTEGER NOT NULL, master INTEGER NOT NULL, master_name TEXT NOT NULL, integral INTEGER NOT NULL, "
    "members INTEGER NOT NULL, level INTEGER NOT NULL, PRIMARY KEY(season, hegemony))",
    "CREATE TABLE IF NOT EXISTS past_hegemony_reward(season INTEGER NOT NULL, hegemony INTEGER NOT NULL, "
    "kind INTEGER NOT NULL, amount INTEGER NOT NULL, PRIMARY KEY(season, hegemony, kind))",
    "CREATE TABLE IF NOT EXISTS past_member(season INTEGER NOT NULL, hegemony INTEGER NOT NULL, "
    "player INTEGER NOT NULL, name TEXT NOT NULL, level INTEGER NOT NULL, force INTEGER NOT NULL, "
    "interior INTEGER NOT NULL, a_integral INTEGER NOT NULL, d_integral INTEGER NOT NULL, PRIMARY KEY(season, player))",
    "CREATE TABLE IF NOT EXISTS contest(key TEXT PRIMARY KEY, value INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS campaign_war(war INTEGER PRIMARY KEY, kind INTEGER NOT NULL, master INTEGER NOT NULL, "
    "territory INTEGER NOT NULL, hegemony INTEGER NOT NULL)",
};

}  // namespace

// The reference leads to a static list built at program start, so it should not be used from
// another static object's constructor.
const std::vector<const char*>& TableStatements() { return kTables; }

// For an unknown player the name is empty, and DisplayName gets the id along with it to choose
// what is shown.
std::string PlayerName(Transaction& tx, int32_t player) {
  Statement& s = tx.Sql("SELECT name FROM player WHERE id = ?").Bind(player);
  // The text is copied into a string before Start() is called on the statement again.
  std::string name = s.Step() == SQLITE_ROW ? s.Text(0) : std::string();
  s.Start();
  return DisplayName(name, player);
}

// Returns 0 for a player without a hegemony, which cannot be mistaken for one because SQLite
// numbers these rows from 1.
int32_t HegemonyOf(Transaction& tx, int32_t player) {
  Statement& s = tx.Sql("SELECT hegemony FROM hegemony_member WHERE player = ?").Bind(player);
  const int32_t id = s.Step() == SQLITE_ROW ? s.Int(0) : 0;
  s.Start();
  return id;
}

// Empty when the key was never written, so a caller can tell that from a stored 0.
std::optional<int64_t> ContestValue(Transaction& tx, const std::string& key) {
  Statement& s = tx.Sql("SELECT value FROM contest WHERE key = ?").Bind(key);
  std::optional<int64_t> value;
  if (s.Step() == SQLITE_ROW) value = s.Int64(0);
  s.Start();
  return value;
}

// Inserts the key or overwrites its value, so callers need not check first whether it exists.
bool SetContestValue(Transaction& tx, const std::string& key, int64_t value) {
  return tx.Sql("INSERT INTO contest(key, value) VALUES(?, ?) ON CONFLICT(key) DO UPDATE SET value = excluded.value")
      .Bind(key)
      .Bind(value)
      .Run();
}

// Takes the caller's transaction so that the war disappears together with the result it brought,
// as in CampaignDesk::CampaignWarOver.
bool ForgetWar(Transaction& tx, int32_t war) {
  return tx.Sql("DELETE FROM campaign_war WHERE war = ?").Bind(war).Run();
}

}  // namespace mfserver::campaign_store
