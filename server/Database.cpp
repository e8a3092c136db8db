/*
 * Keeps the server's lasting state in one SQLite file: accounts, players and what they own, wars,
 * purchases and mail. Open creates the tables, brings older ones up to date and compiles the named
 * statements, in that order, since the statements name columns that Upgrade may have to add. Work
 * of several steps goes through Atomically, which commits or undoes it as a whole and announces
 * changed players only after the commit. All of it shares one connection and its cached
 * statements, so named statements and those made by Transaction::Sql take part in the same
 * transaction.
 */
#include "Database.h"

#include <sqlite3.h>

#include <cstdio>
#include <ctime>

#include "CampaignStore.h"
#include "Ledger.h"
#include "MailBox.h"
#include "NameRules.h"
#include "Statement.h"

namespace mfserver {

namespace {

// Mail ids are never used twice, so that a request naming a mail that was
// taken cannot take a newer one.
#define MF_MAIL_TABLE                                                                         \
  "CREATE TABLE IF NOT EXISTS mail("                                                          \
  "id INTEGER PRIMARY KEY AUTOINCREMENT, player INTEGER NOT NULL REFERENCES player(id), "     \
  "rewards TEXT NOT NULL, title TEXT NOT NULL, text TEXT NOT NULL, "                          \
  "extra TEXT NOT NULL, delete_time TEXT NOT NULL, expires INTEGER NOT NULL DEFAULT 0)"

// Run at each start. IF NOT EXISTS leaves a table that is already there just as it is, so a column
// added here reaches older databases only through a step in Upgrade. A player's id is his
// account's id, and the other tables refer to it, so the player row has to be inserted before
// anything he owns. The mail table comes from a macro because Upgrade builds it from the same
// text.
const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS account(
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL,
  administrator INTEGER NOT NULL DEFAULT 0,
  created INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS player(
  id INTEGER PRIMARY KEY REFERENCES account(id),
  name TEXT NOT NULL DEFAULT '',
  grade INTEGER NOT NULL DEFAULT 0,
  flag INTEGER NOT NULL DEFAULT 0,
  wins INTEGER NOT NULL DEFAULT 0,
  losses INTEGER NOT NULL DEFAULT 0,
  name_key TEXT);
CREATE TABLE IF NOT EXISTS money(
  player INTEGER NOT NULL REFERENCES player(id), kind INTEGER NOT NULL, amount INTEGER NOT NULL,
  PRIMARY KEY(player, kind));
CREATE TABLE IF NOT EXISTS vip(
  player INTEGER NOT NULL REFERENCES player(id), grade INTEGER NOT NULL, expiry INTEGER NOT NULL,
  PRIMARY KEY(player, grade));
CREATE TABLE IF NOT EXISTS hero(
  player INTEGER NOT NULL REFERENCES player(id), hero INTEGER NOT NULL,
  state INTEGER NOT NULL DEFAULT 0, corps INTEGER NOT NULL DEFAULT 0, work INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY(player, hero));
CREATE TABLE IF NOT EXISTS corps(
  player INTEGER NOT NULL REFERENCES player(id), corps INTEGER NOT NULL,
  funds_level INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY(player, corps));
CREATE TABLE IF NOT EXISTS corps_hero(
  player INTEGER NOT NULL, corps INTEGER NOT NULL, position INTEGER NOT NULL, hero INTEGER NOT NULL,
  PRIMARY KEY(player, corps, position));
CREATE TABLE IF NOT EXISTS class_treasure(
  id INTEGER PRIMARY KEY, code INTEGER NOT NULL DEFAULT 0, skill INTEGER NOT NULL,
  creator INTEGER NOT NULL, name TEXT NOT NULL DEFAULT '', grade INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS treasure(
  id INTEGER PRIMARY KEY, player INTEGER NOT NULL REFERENCES player(id),
  class_treasure INTEGER NOT NULL, hero INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS samsara(
  id INTEGER PRIMARY KEY, player INTEGER NOT NULL REFERENCES player(id),
  skill INTEGER NOT NULL, quality TEXT NOT NULL DEFAULT '', level INTEGER NOT NULL DEFAULT 0,
  corps INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS samsara_hero(
  samsara INTEGER NOT NULL REFERENCES samsara(id), hero INTEGER NOT NULL,
  PRIMARY KEY(samsara, hero));
CREATE TABLE IF NOT EXISTS territory(
  player INTEGER NOT NULL REFERENCES player(id), territory INTEGER NOT NULL,
  value INTEGER NOT NULL DEFAULT 0, corps INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY(player, territory));
CREATE TABLE IF NOT EXISTS samsara_candidate(
  player INTEGER NOT NULL REFERENCES player(id), hero INTEGER NOT NULL,
  PRIMARY KEY(player, hero));
CREATE TABLE IF NOT EXISTS samsara_offer(
  id INTEGER PRIMARY KEY AUTOINCREMENT, seller INTEGER NOT NULL REFERENCES player(id),
  skill INTEGER NOT NULL, quality TEXT NOT NULL, level INTEGER NOT NULL, end_time INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS samsara_offer_hero(
  offer INTEGER NOT NULL REFERENCES samsara_offer(id), hero INTEGER NOT NULL,
  PRIMARY KEY(offer, hero));
CREATE TABLE IF NOT EXISTS daily(
  player INTEGER NOT NULL REFERENCES player(id), day INTEGER NOT NULL,
  wins INTEGER NOT NULL DEFAULT 0, losses INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY(player, day));
CREATE TABLE IF NOT EXISTS class_treasure_territory(
  class_treasure INTEGER NOT NULL REFERENCES class_treasure(id), position INTEGER NOT NULL,
  territory INTEGER NOT NULL,
  PRIMARY KEY(class_treasure, position));
CREATE TABLE IF NOT EXISTS war(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  kind INTEGER NOT NULL,
  territory INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS war_stream(
  war INTEGER NOT NULL REFERENCES war(id) ON DELETE CASCADE,
  seq INTEGER NOT NULL,
  bytes BLOB NOT NULL,
  PRIMARY KEY(war, seq));
CREATE TABLE IF NOT EXISTS purchase(
  id TEXT PRIMARY KEY, player INTEGER NOT NULL REFERENCES player(id),
  item INTEGER NOT NULL, created INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS vip_points(
  player INTEGER PRIMARY KEY REFERENCES player(id), points INTEGER NOT NULL);
)sql" MF_MAIL_TABLE ";";

// What a player is ranked by; the rankings read it for everyone at start and
// for one player after each change.
#define MF_RANK_FIGURES                                                                     \
  "SELECT p.id, p.name, a.created, "                                                        \
  "COALESCE((SELECT amount FROM money m WHERE m.player = p.id AND m.kind = 0), 0), "        \
  "(SELECT COUNT(*) FROM hero h WHERE h.player = p.id), p.wins, p.wins + p.losses, "        \
  "(SELECT COUNT(*) FROM territory t WHERE t.player = p.id AND t.value = 0), "                              \
  "(SELECT COUNT(*) FROM corps c WHERE c.player = p.id) "                                   \
  "FROM player p JOIN account a ON a.id = p.id"

// The key is the name under which Prepare files the compiled statement and Stmt finds it.
struct NamedSql {
  const char* key;
  const char* sql;
};

// All of these are compiled when the database opens, so a mistake in one or a table it lacks stops
// the start rather than a later request. Callers bind values in the order of the question marks
// and read columns by position, so a change to either order must be made at the callers too.
// hero_get reads territory_work, which the schema above does not create; it has to exist before
// Prepare runs.
const NamedSql kStatements[] = {
    {"account_by_name", "SELECT id, name, password_hash, administrator FROM account WHERE name = ?"},
    {"account_by_id", "SELECT id, name, password_hash, administrator FROM account WHERE id = ?"},
    {"account_insert", "INSERT INTO account(name, password_hash, created) VALUES(?, ?, ?)"},
    {"account_admin", "UPDATE account SET administrator = ? WHERE id = ?"},
    {"player_insert", "INSERT INTO player(id) VALUES(?)"},
    {"player_get", "SELECT name, grade, flag, wins, losses FROM player WHERE id = ?"},
    {"player_won", "UPDATE player SET wins = wins + 1 WHERE id = ?"},
    {"player_lost", "UPDATE player SET losses = losses + 1 WHERE id = ?"},
    {"player_name", "UPDATE player SET name = ?, name_key = ? WHERE id = ?"},
    {"money_get", "SELECT kind, amount FROM money WHERE player = ? ORDER BY kind"},
    {"vip_get", "SELECT grade, expiry FROM vip WHERE player = ? ORDER BY grade"},
    // Every hero a player has can work (take part in the work on a corps's funds).
    {"hero_insert", "INSERT INTO hero(player, hero, corps, work) VALUES(?, ?, ?, 1)"},
    // A hero at work on a territory shows state 1 and the territory as his corps number.
    {"hero_get",
     "SELECT h.hero, CASE WHEN w.territory IS NULL THEN h.state ELSE 1 END, COALESCE(w.territory, h.corps), h.work "
     "FROM hero h LEFT JOIN territory_work w ON w.player = h.player AND w.hero = h.hero "
     "WHERE h.player = ? ORDER BY h.hero"},
    {"hero_set_corps", "UPDATE hero SET corps = ? WHERE player = ? AND hero = ?"},
    {"hero_leave_corps", "UPDATE hero SET corps = 0 WHERE player = ? AND corps = ?"},
    {"corps_insert", "INSERT INTO corps(player, corps) VALUES(?, ?)"},
    {"corps_get", "SELECT corps, funds_level FROM corps WHERE player = ? ORDER BY corps"},
    {"corps_hero_get",
     "SELECT corps, hero FROM corps_hero WHERE player = ? ORDER BY corps, position"},
    {"corps_hero_clear", "DELETE FROM corps_hero WHERE player = ? AND corps = ?"},
    {"corps_hero_drop", "DELETE FROM corps_hero WHERE player = ? AND hero = ?"},
    {"corps_hero_insert",
     "INSERT INTO corps_hero(player, corps, position, hero) VALUES(?, ?, ?, ?)"},
    {"class_treasure_all", "SELECT id, code, skill, creator, name, grade FROM class_treasure ORDER BY id"},
    {"treasure_get",
     "SELECT id, class_treasure, hero FROM treasure WHERE player = ? ORDER BY id"},
    {"samsara_get",
     "SELECT id, skill, quality, level, corps FROM samsara WHERE player = ? ORDER BY id"},
    {"samsara_hero_get",
     "SELECT samsara_hero.samsara, samsara_hero.hero FROM samsara_hero "
     "JOIN samsara ON samsara.id = samsara_hero.samsara WHERE samsara.player = ? "
     "ORDER BY samsara_hero.samsara, samsara_hero.hero"},
    {"samsara_candidate_get", "SELECT hero FROM samsara_candidate WHERE player = ? ORDER BY hero"},
    {"daily_get",
     "SELECT day, wins, losses FROM (SELECT day, wins, losses FROM daily WHERE player = ? ORDER BY day DESC LIMIT ?) "
     "ORDER BY day"},
    {"daily_add",
     "INSERT INTO daily(player, day, wins, losses) VALUES(?, ?, ?, ?) ON CONFLICT(player, day) "
     "DO UPDATE SET wins = wins + excluded.wins, losses = losses + excluded.losses"},
    // Keeps a player's newest kDailyEntries days.
    {"daily_trim",
     "DELETE FROM daily WHERE player = ? AND day <= "
     "(SELECT day FROM daily WHERE player = ? ORDER BY day DESC LIMIT 1 OFFSET ?)"},
    {"daily_all", "SELECT player, day, wins, losses FROM daily ORDER BY player, day"},
    {"samsara_shop",
     "SELECT o.id, o.seller, o.skill, o.level, o.end_time, o.quality, p.name FROM samsara_offer o "
     "JOIN player p ON p.id = o.seller WHERE o.end_time > ? ORDER BY o.id LIMIT ?"},
    {"samsara_shop_heroes",
     "SELECT offer, hero FROM samsara_offer_hero WHERE offer IN "
     "(SELECT id FROM samsara_offer WHERE end_time > ? ORDER BY id LIMIT ?) ORDER BY offer, hero"},
    {"territory_get",
     "SELECT territory, value, corps FROM territory WHERE player = ? ORDER BY territory"},
    {"mail_get",
     "SELECT id, rewards, title, text, extra, delete_time FROM mail WHERE player = ? "
     "AND (expires = 0 OR expires > CAST(strftime('%s', 'now') AS INTEGER)) ORDER BY id"},
    {"class_treasure_territory_all",
     "SELECT class_treasure, territory FROM class_treasure_territory ORDER BY class_treasure, position"},
    {"rank_figures_all", MF_RANK_FIGURES " ORDER BY p.id"},
    {"rank_figures_one", MF_RANK_FIGURES " WHERE p.id = ?"},
    {"rank_corps_all", "SELECT player, corps, hero FROM corps_hero ORDER BY player, corps, position"},
    {"rank_corps_one", "SELECT player, corps, hero FROM corps_hero WHERE player = ? ORDER BY corps, position"},
    {"war_insert", "INSERT INTO war(kind, territory) VALUES(?, ?)"},
    {"war_append",
     "INSERT INTO war_stream(war, seq, bytes) "
     "VALUES(?1, (SELECT COALESCE(MAX(seq), -1) + 1 FROM war_stream WHERE war = ?1), ?2)"},
    {"war_delete", "DELETE FROM war WHERE id = ?"},
    {"war_all",
     "SELECT w.id, w.kind, w.territory, "
     "(SELECT bytes FROM war_stream s WHERE s.war = w.id ORDER BY seq LIMIT 1) FROM war w ORDER BY w.id"},
    {"war_stream_get", "SELECT bytes FROM war_stream WHERE war = ? ORDER BY seq"},
    {"purchase_owner", "SELECT player FROM purchase WHERE id = ?"},
    {"purchase_insert", "INSERT INTO purchase(id, player, item, created) VALUES(?, ?, ?, ?)"},
    // Points that would pass the 32-bit range change no row.
    {"vip_points_credit",
     "INSERT INTO vip_points(player, points) VALUES(?, ?) "
     "ON CONFLICT(player) DO UPDATE SET points = points + excluded.points "
     "WHERE points + excluded.points <= 2147483647"},
    {"vip_points_get", "SELECT points FROM vip_points WHERE player = ?"},
    {"begin", "BEGIN IMMEDIATE"},
    {"commit", "COMMIT"},
    {"rollback", "ROLLBACK"},
};

// The account of the statement's first row, if it has one.
std::optional<AccountRow> FirstAccount(Statement& s) {
  std::optional<AccountRow> row;
  if (s.Step() == SQLITE_ROW) {
    row.emplace();
    row->id = s.Int(0);
    row->name = s.Text(1);
    row->passwordHash = s.Text(2);
    row->administrator = s.Int(3) != 0;
  }
  s.Start();
  return row;
}

}  // namespace

const CorpsRow* PlayerRecord::FindCorps(int32_t corpsId) const {
  // The pointer leads into the record's own list and is good only while that list is neither
  // changed nor destroyed.
  for (const CorpsRow& c : corps)
    if (c.corpsId == corpsId) return &c;
  return nullptr;
}

Database::Database(sqlite3* db) : db_(db) {}

Database::~Database() {
  // Every statement goes before the connection, or it would not close.
  statements_.clear();
  bySql_.clear();
  sqlite3_close(db_);
}

// Gives the ready database, or null with the reason in `error`. Steps that fail after the
// connection is open leave the closing to the Database object.
std::unique_ptr<Database> Database::Open(const std::string& path, std::string& error) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually hands out a connection even when opening fails, because the message is kept
    // in it. It must be closed all the same; closing a null one does nothing.
    error = raw ? sqlite3_errmsg(raw) : "out of memory";
    sqlite3_close(raw);
    return nullptr;
  }
  // From here on the object owns the connection, so each early return below closes it.
  std::unique_ptr<Database> db(new Database(raw));
  // When another connection holds the lock, a statement waits up to 2000 milliseconds before it
  // fails as busy.
  sqlite3_busy_timeout(raw, 2000);
  // Write-ahead log with full syncs: a committed transaction survives a crash
  // of the process or of the machine.
  if (!db->Exec("PRAGMA journal_mode=WAL") || !db->Exec("PRAGMA synchronous=FULL") ||
      !db->Exec("PRAGMA foreign_keys=ON") || !db->Exec(kSchema)) {
    // The text is copied while the connection is still open; returning destroys `db` and closes
    // it.
    error = sqlite3_errmsg(raw);
    return nullptr;
  }
  // Upgrade must come first: player_name uses name_key, for instance, and would not compile on an
  // older player table.
  if (!db->Upgrade(error) || !db->Prepare(error)) return nullptr;
  return db;
}

// Brings a database made by an older server up to date: the mail table with
// ids that are never used again and an expiry (older mail is kept until
// taken), and the key of each master name, which must be unique. Of two older names with one key the
// first player's keeps it; the other keeps his name but no key, so nobody
// can take it again.
bool Database::Upgrade(std::string& error) {
  // table_info gives one row for each column, with the column's name at index 1. SQLite has no
  // "add column if missing", so this decides whether the column is added below.
  bool hasKey = false;
  {
    std::string columnError;
    Statement columns(db_, "PRAGMA table_info(player)", columnError);
    while (columns.Ok() && columns.Step() == SQLITE_ROW) hasKey = hasKey || columns.Text(1) == "name_key";
  }
  std::string mailTable;
  {
    std::string tableError;
    // SQLite keeps the text that created each table, so the word AUTOINCREMENT in it tells the new
    // mail table from the old. The statement is stepped only once, and the block ends it before
    // the table is changed: a read still open can keep SQLite from dropping a table.
    Statement table(db_, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'mail'", tableError);
    if (table.Ok() && table.Step() == SQLITE_ROW) mailTable = table.Text(0);
  }
  const bool mailOk = mailTable.find("AUTOINCREMENT") != std::string::npos ||
                      Exec("BEGIN IMMEDIATE; ALTER TABLE mail RENAME TO mail_before; " MF_MAIL_TABLE "; "
                           "INSERT INTO mail(id, player, rewards, title, text, extra, delete_time) "
                           "SELECT id, player, rewards, title, text, extra, delete_time FROM mail_before; "
                           "DROP TABLE mail_before; COMMIT");
  // Every player has corps 1 to 6, and every hero can work (older servers
  // gave one corps and heroes that never work).
  const bool corpsOk =
      Exec("WITH RECURSIVE n(c) AS (SELECT 1 UNION ALL SELECT c + 1 FROM n WHERE c < 6) "
           "INSERT OR IGNORE INTO corps(player, corps) SELECT p.id, n.c FROM player p, n") &&
      Exec("UPDATE hero SET work = 1 WHERE work = 0");
  // The statements run in the order given, and none runs after one has failed.
  bool campaignOk = true;
  for (const char* sql : campaign_store::TableStatements()) campaignOk = campaignOk && Exec(sql);
  // The index needs the column, so it comes after it; SQLite cannot add a column that is unique
  // from the start, which is why the rule is a separate index. It lets any number of players have
  // no key, since NULLs do not collide.
  const bool ok = mailOk && corpsOk && campaignOk && (hasKey || Exec("ALTER TABLE player ADD COLUMN name_key TEXT")) &&
                  Exec("CREATE UNIQUE INDEX IF NOT EXISTS player_name_key ON player(name_key)");
  if (!ok) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  // The names are gathered before anything is written, so no row is updated under the query that
  // is finding them.
  std::vector<std::pair<int64_t, std::string>> unkeyed;
  {
    Statement find(db_, "SELECT id, name FROM player WHERE name <> '' AND name_key IS NULL ORDER BY id", error);
    if (!find.Ok()) return false;
    while (find.Step() == SQLITE_ROW) unkeyed.emplace_back(find.Int(0), find.Text(1));
  }
  // Usual once the keys are set: no write transaction is opened.
  if (unkeyed.empty()) return true;
  // OR IGNORE leaves a row alone when its key is taken. The players come in ascending order, so if
  // 4 and 9 share a key, 4 gets it and 9 keeps NULL; 9 is then tried again at the next start.
  Statement set(db_, "UPDATE OR IGNORE player SET name_key = ? WHERE id = ?", error);
  if (!set.Ok() || !Exec("BEGIN IMMEDIATE")) return false;
  for (const auto& [id, name] : unkeyed) {
    const std::string key = NameKey(name);
    // A name without a key keeps NULL. Storing the empty string instead would let only one such
    // player have it under the unique index.
    if (!key.empty()) set.Start().Bind(key).Bind(id).Run();
  }
  return Exec("COMMIT");
}

// May hold several statements separated by semicolons; SQLite stops at the first that fails. Rows
// are thrown away, and the reason for a failure is left in the connection for the caller to fetch.
bool Database::Exec(const char* sql) {
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool Database::Prepare(std::string& error) {
  for (const NamedSql& n : kStatements) {
    auto stmt = std::make_unique<Statement>(db_, n.sql, error);
    if (!stmt->Ok()) return false;
    statements_[n.key] = std::move(stmt);
  }
  return true;
}

// An unknown key throws from at(). The same object comes back for the same key, started afresh, so
// a loop reading from a named statement must not cause that key to be used again before the loop
// ends.
Statement& Database::Stmt(const char* key) { return statements_.at(key)->Start(); }

// The statement is compiled at its first use and stays cached beyond this transaction. The SQL
// should therefore be fixed text with question marks: text with values written into it would add a
// cache entry for each new value.
Statement& Transaction::Sql(const char* sql) {
  auto& slot = db_.bySql_[sql];
  if (!slot) {
    std::string error;
    slot = std::make_unique<Statement>(db_.db_, sql, error);
    // The slot stays filled even then, so the message appears once for each SQL and the statement
    // is handed back unusable.
    if (!slot->Ok()) std::fprintf(stderr, "marchfold-server: a statement does not prepare: %s\n", error.c_str());
  }
  return slot->Start();
}

// Counts the rows of the latest INSERT, UPDATE or DELETE on the connection, without rows removed
// by a cascade. It must be read before the next write.
int Transaction::Changes() const { return sqlite3_changes(db_.db_); }
int64_t Transaction::LastInsertId() const { return sqlite3_last_insert_rowid(db_.db_); }

// Runs the work between BEGIN IMMEDIATE, which takes the write lock at once, and COMMIT. If the
// work returns false or the commit fails, everything is rolled back and the result is false.
// SQLite does not nest transactions, so a call from within the work is refused and its own work is
// not run.
bool Database::Atomically(const std::function<bool(Transaction&)>& work) {
  if (inTransaction_ || !Begin()) return false;
  inTransaction_ = true;
  Transaction tx(*this);
  const bool done = work(tx) && Commit();
  if (!done) Rollback();
  // Cleared before the players are announced, so that what PlayerChanged sets off may open a
  // transaction of its own.
  inTransaction_ = false;
  if (!done) return false;
  // Announced only now, when the changes are committed; after a rollback nobody is announced.
  for (int32_t player : tx.changed_) PlayerChanged(player);
  return true;
}

// Does not set inTransaction_. Inside Atomically it fails, because SQLite refuses a BEGIN within a
// transaction.
bool Database::Begin() { return Stmt("begin").Run(); }
bool Database::Commit() { return Stmt("commit").Run(); }
void Database::Rollback() { Stmt("rollback").Run(); }

std::optional<AccountRow> Database::FindAccount(const std::string& name) {
  return FirstAccount(Stmt("account_by_name").Bind(name));
}

std::optional<AccountRow> Database::GetAccount(int32_t id) { return FirstAccount(Stmt("account_by_id").Bind(id)); }

// Writes the account, the player and everything he starts with in one transaction. A name already
// in use breaks the UNIQUE rule at the first insert and gives 0.
int32_t Database::CreateAccount(const std::string& name, const std::string& passwordHash,
                                const PlayerStart& start) {
  int32_t created = 0;
  Atomically([&](Transaction& tx) {
    const int32_t now = static_cast<int32_t>(time(nullptr));
    if (!Stmt("account_insert").Bind(name).Bind(passwordHash).Bind(now).Run()) return false;
    // Read before any other insert, which would replace it. The account's id becomes the player's
    // id, so it has to fit 32 bits.
    const int64_t id = tx.LastInsertId();
    if (id <= 0 || id > INT32_MAX) return false;
    const int32_t player = static_cast<int32_t>(id);
    // Once a step has failed, `ok` keeps all later ones from running, and the transaction is
    // undone at the end.
    bool ok = Stmt("player_insert").Bind(player).Run();
    for (const auto& [kind, amount] : start.money) ok = ok && ledger::Credit(tx, player, kind, amount);
    for (int32_t corps : start.corpsIds) ok = ok && Stmt("corps_insert").Bind(player).Bind(corps).Run();
    // All starting heroes join the first corps listed, at positions 0, 1, 2 and so on. With no
    // corps they are stored with corps 0 and get no corps_hero rows.
    const int32_t heroCorps = start.corpsIds.empty() ? 0 : start.corpsIds.front();
    int position = 0;
    for (int32_t hero : start.heroIds) {
      ok = ok && Stmt("hero_insert").Bind(player).Bind(hero).Bind(heroCorps).Run();
      if (heroCorps) ok = ok && Stmt("corps_hero_insert").Bind(player).Bind(heroCorps).Bind(position++).Bind(hero).Run();
    }
    for (const TerritoryRow& t : start.territories)
      ok = ok && tx.Sql("INSERT INTO territory(player, territory, value, corps) VALUES(?, ?, ?, 0)")
                     .Bind(player)
                     .Bind(t.id)
                     .Bind(t.value)
                     .Run();
    for (const MailDraft& mail : start.mail) ok = ok && mailbox::Send(tx, player, mail, now) != 0;
    tx.Changed(player);
    created = ok ? player : 0;
    return ok;
  });
  return created;
}

// A single statement outside any transaction of its own. An id without an account changes no row
// and gives false.
bool Database::SetAdministrator(int32_t id, bool administrator) {
  return Stmt("account_admin").Bind(administrator ? 1 : 0).Bind(id).Run() && sqlite3_changes(db_) == 1;
}

// Builds the whole record with one query for each kind of belonging. Only a missing player row
// gives an empty result; a player without heroes or mail simply has empty lists.
std::optional<PlayerRecord> Database::LoadPlayer(int32_t id) {
  PlayerRecord p;
  p.id = id;
  {
    Statement& s = Stmt("player_get").Bind(id);
    if (s.Step() != SQLITE_ROW) {
      s.Start();
      return std::nullopt;
    }
    p.name = s.Text(0);
    p.grade = s.Int(1);
    p.flag = s.Int(2);
    p.wins = s.Int(3);
    p.losses = s.Int(4);
    s.Start();
  }
  // The loops here read to the last row, so they need no Start() afterwards, unlike the single-row
  // read above.
  for (Statement& s = Stmt("money_get").Bind(id); s.Step() == SQLITE_ROW;) p.money[s.Int(0)] = s.Int(1);
  for (Statement& s = Stmt("vip_get").Bind(id); s.Step() == SQLITE_ROW;) p.vipExpiry[s.Int(0)] = s.Int(1);
  for (Statement& s = Stmt("hero_get").Bind(id); s.Step() == SQLITE_ROW;)
    p.heroes.push_back({s.Int(0), s.Int(1), s.Int(2), s.Int(3)});
  for (Statement& s = Stmt("corps_get").Bind(id); s.Step() == SQLITE_ROW;)
    p.corps.push_back({s.Int(0), s.Int(1), {}});
  // The rows come by corps and position, so appending keeps each corps's order. A row whose corps
  // is not in the list is passed over.
  for (Statement& s = Stmt("corps_hero_get").Bind(id); s.Step() == SQLITE_ROW;) {
    for (CorpsRow& c : p.corps)
      if (c.corpsId == s.Int(0)) c.heroes.push_back(s.Int(1));
  }
  for (Statement& s = Stmt("treasure_get").Bind(id); s.Step() == SQLITE_ROW;)
    p.treasures.push_back({s.Int(0), s.Int(1), s.Int(2)});
  for (Statement& s = Stmt("samsara_get").Bind(id); s.Step() == SQLITE_ROW;) {
    SamsaraRow r;
    r.id = s.Int(0);
    r.skillId = s.Int(1);
    r.quality = s.Text(2);
    r.level = s.Int(3);
    r.corpsId = s.Int(4);
    p.samsara.push_back(std::move(r));
  }
  // Like the corps heroes: each row finds its skill by id among those just loaded.
  for (Statement& s = Stmt("samsara_hero_get").Bind(id); s.Step() == SQLITE_ROW;) {
    for (SamsaraRow& r : p.samsara)
      if (r.id == s.Int(0)) r.heroes.push_back(s.Int(1));
  }
  for (Statement& s = Stmt("territory_get").Bind(id); s.Step() == SQLITE_ROW;)
    p.territories.push_back({s.Int(0), s.Int(1), s.Int(2)});
  // The query leaves out mail whose expiry has passed; an expiry of 0 means the mail does not
  // expire.
  for (Statement& s = Stmt("mail_get").Bind(id); s.Step() == SQLITE_ROW;)
    p.mail.push_back({s.Int(0), s.Text(1), s.Text(2), s.Text(3), s.Text(4), s.Text(5)});
  for (Statement& s = Stmt("samsara_candidate_get").Bind(id); s.Step() == SQLITE_ROW;)
    p.samsaraCandidates.push_back(s.Int(0));
  // The query picks the newest kDailyEntries days and then turns them round, so the oldest of them
  // comes first. Only wins and losses are stored; EntryOfDay derives the figures at each load, so
  // a change to its formula also changes days already past.
  for (Statement& s = Stmt("daily_get").Bind(id).Bind(kDailyEntries); s.Step() == SQLITE_ROW;)
    p.daily.push_back(EntryOfDay(s.Int(0), s.Int(1), s.Int(2)));
  return p;
}

// Lists running offers by id, up to kSamsaraShopListed. The heroes come from a second query with
// the same time and limit, so both must be given the same values to speak of the same offers.
std::vector<SamsaraOfferRow> Database::LoadSamsaraShop(int32_t now) {
  std::vector<SamsaraOfferRow> offers;
  std::map<int32_t, size_t> index;
  for (Statement& s = Stmt("samsara_shop").Bind(now).Bind(kSamsaraShopListed); s.Step() == SQLITE_ROW;) {
    SamsaraOfferRow o;
    o.id = s.Int(0);
    o.seller = s.Int(1);
    o.skillId = s.Int(2);
    o.level = s.Int(3);
    o.endTime = s.Int(4);
    o.quality = s.Text(5);
    o.sellerName = s.Text(6);
    // The size before the push is the place the offer will take; the id must be read before `o` is
    // moved away.
    index[o.id] = offers.size();
    offers.push_back(std::move(o));
  }
  // Heroes of an offer that the first query did not list are passed over.
  for (Statement& s = Stmt("samsara_shop_heroes").Bind(now).Bind(kSamsaraShopListed); s.Step() == SQLITE_ROW;)
    if (auto it = index.find(s.Int(0)); it != index.end()) offers[it->second].heroes.push_back(s.Int(1));
  return offers;
}

// Uses Step rather than Run to see SQLite's own result: a constraint failure means the unique
// index already holds this key for another player. Saving a player's own key again is no conflict.
NameSaved Database::SetPlayerName(int32_t id, const std::string& name, const std::string& key) {
  Statement& s = Stmt("player_name").Bind(name).Bind(key).Bind(id);
  const int rc = s.Step();
  s.Start();
  if (rc == SQLITE_CONSTRAINT) return NameSaved::kTaken;
  // An unknown player ends without an error but changes no row, which counts as failed.
  if (rc != SQLITE_DONE || sqlite3_changes(db_) != 1) return NameSaved::kFailed;
  PlayerChanged(id);
  return NameSaved::kSaved;
}

// Replaces the corps's line-up. The hero's place is stored twice, as a row in corps_hero and as
// the corps in his hero row, and both are changed in one transaction to keep them in step. Whether
// the player has the corps and the heroes is not checked here, so the caller has to see to it.
bool Database::SaveCorpsHeroes(int32_t id, int32_t corpsId, const std::vector<int32_t>& heroes) {
  if (!Begin()) return false;
  bool ok = Stmt("corps_hero_clear").Bind(id).Bind(corpsId).Run();
  // Heroes left out of the new list would otherwise go on naming this corps; those who stay are
  // set again below.
  ok = ok && Stmt("hero_leave_corps").Bind(id).Bind(corpsId).Run();
  int position = 0;
  for (int32_t hero : heroes) {
    // Takes the hero out of whatever corps he stood in, so he is in one at most. The gap left in
    // the other corps's positions does no harm, as only their order is read. A hero listed twice
    // ends up once, at the later position.
    ok = ok && Stmt("corps_hero_drop").Bind(id).Bind(hero).Run();
    ok = ok && Stmt("corps_hero_insert").Bind(id).Bind(corpsId).Bind(position++).Bind(hero).Run();
    ok = ok && Stmt("hero_set_corps").Bind(corpsId).Bind(id).Bind(hero).Run();
  }
  if (!ok || !Commit()) {
    // Needed after a failed commit as well, which can leave the transaction open.
    Rollback();
    return false;
  }
  PlayerChanged(id);
  return true;
}

// Credits a purchase once, however often it is reported: the purchase id is stored in the same
// transaction as the credits, so both are kept or neither. `result` lives outside the transaction
// and still gives the reason after a rollback; it stays kFailed unless a step below names a better
// one.
PurchaseResult Database::CreditPurchase(int32_t id, const std::string& purchaseId, int32_t item,
                                       const std::vector<PurchaseCredit>& credits) {
  PurchaseResult result = PurchaseResult::kFailed;
  const bool credited = Atomically([&](Transaction& tx) {
    std::optional<int32_t> owner;
    {
      Statement& s = Stmt("purchase_owner").Bind(purchaseId);
      if (s.Step() == SQLITE_ROW) owner = s.Int(0);
      s.Start();
    }
    if (owner) {
      // Returning false here only ends a transaction that has written nothing; the answer is in
      // `result`.
      result = *owner == id ? PurchaseResult::kCreditedBefore : PurchaseResult::kTakenByOther;
      return false;
    }
    if (!Stmt("purchase_insert").Bind(purchaseId).Bind(id).Bind(item).Bind(static_cast<int64_t>(time(nullptr))).Run())
      return false;
    for (const PurchaseCredit& c : credits) {
      if (c.kind == PurchaseCredit::kMoney) {
        if (ledger::Credit(tx, id, c.id, c.amount)) continue;
        // Credit says only that it refused. The balance shows whether the amount would pass the
        // limit; for another cause the result stays kFailed. Returning false also takes back the
        // credits made before this one.
        if (ledger::Balance(tx, id, c.id) + c.amount > ledger::kMaxBalance) result = PurchaseResult::kOverflow;
        return false;
      }
      if (!Stmt("vip_points_credit").Bind(id).Bind(c.amount).Run()) return false;
      // The statement succeeds even when its limit stops the update, so the count must be checked.
      // With 2147483600 points, 100 more would pass 2147483647: no row changes and the purchase is
      // undone.
      if (tx.Changes() != 1) {
        result = PurchaseResult::kOverflow;
        return false;
      }
    }
    tx.Changed(id);
    return true;
  });
  return credited ? PurchaseResult::kCredited : result;
}

// A player who was never credited has no row and counts as having 0 points.
int32_t Database::VipPoints(int32_t id) {
  Statement& s = Stmt("vip_points_get").Bind(id);
  const int32_t points = s.Step() == SQLITE_ROW ? s.Int(0) : 0;
  s.Start();
  return points;
}

bool Database::AddMoney(int32_t id, int32_t kind, int32_t amount) {
  return Atomically([&](Transaction& tx) { return ledger::Credit(tx, id, kind, amount); });
}

// An id of 0 loads every player, another id just that one, giving one row or none. The figures are
// read first and indexed by player, then the corps line-ups and daily entries are attached to
// them.
std::vector<RankFigures> Database::LoadRankFigures(int32_t id) {
  std::vector<RankFigures> rows;
  std::map<int32_t, size_t> index;
  for (Statement& s = id ? Stmt("rank_figures_one").Bind(id) : Stmt("rank_figures_all"); s.Step() == SQLITE_ROW;) {
    RankFigures f;
    f.id = s.Int(0);
    f.name = s.Text(1);
    f.created = s.Int(2);
    f.money = s.Int(3);
    f.heroes = s.Int(4);
    f.wins = s.Int(5);
    f.fought = s.Int(6);
    f.territories = s.Int(7);
    f.corpsCount = s.Int(8);
    index[f.id] = rows.size();
    rows.push_back(std::move(f));
  }
  // The rows are sorted by player, corps and position, so a new line-up begins where the player or
  // the corps changes. Two rows of corps 1 and one of corps 3 make two line-ups of 2 and 1 heroes.
  // A corps without heroes has no row here and makes none, though corpsCount includes it.
  int32_t lastPlayer = 0, lastCorps = 0;
  for (Statement& s = id ? Stmt("rank_corps_one").Bind(id) : Stmt("rank_corps_all"); s.Step() == SQLITE_ROW;) {
    auto it = index.find(s.Int(0));
    if (it == index.end()) continue;
    auto& corps = rows[it->second].corps;
    if (corps.empty() || s.Int(0) != lastPlayer || s.Int(1) != lastCorps) corps.emplace_back();
    corps.back().push_back(s.Int(2));
    lastPlayer = s.Int(0);
    lastCorps = s.Int(1);
  }
  for (Statement& s = id ? Stmt("daily_get").Bind(id).Bind(kDailyEntries) : Stmt("daily_all"); s.Step() == SQLITE_ROW;) {
    // One player's rows are his alone; every player's rows start with the player.
    const int32_t player = id ? id : s.Int(0);
    // The query for all players has the player in column 0, which moves day, wins and losses one
    // column to the right.
    const int c = id ? 0 : 1;
    auto it = index.find(player);
    if (it == index.end()) continue;
    std::vector<DailyEntry>& daily = rows[it->second].daily;
    daily.push_back(EntryOfDay(s.Int(c), s.Int(c + 1), s.Int(c + 2)));
    // The query for all players has no limit. Its days ascend, so dropping the front entry keeps
    // the newest.
    if (static_cast<int>(daily.size()) > kDailyEntries) daily.erase(daily.begin());
  }
  return rows;
}

// The grade, column 5, is passed before the name, column 4, because that is the order of the
// struct's fields. Territories are attached in a second pass, in the order of their positions.
std::map<int32_t, ClassTreasureRow> Database::LoadClassTreasures() {
  std::map<int32_t, ClassTreasureRow> rows;
  for (Statement& s = Stmt("class_treasure_all"); s.Step() == SQLITE_ROW;)
    rows[s.Int(0)] = ClassTreasureRow{s.Int(0), s.Int(1), s.Int(2), s.Int(3), s.Int(5), s.Text(4), {}};
  for (Statement& s = Stmt("class_treasure_territory_all"); s.Step() == SQLITE_ROW;)
    if (auto it = rows.find(s.Int(0)); it != rows.end()) it->second.territories.push_back(s.Int(1));
  return rows;
}

// A commit with outcomes alone. The mail is passed on as a pointer, used only during this call;
// null sends none.
bool Database::RecordWarResults(const std::vector<std::pair<int32_t, bool>>& results, const MailDraft* winnerMail,
                                int32_t now) {
  WarCommit commit;
  commit.outcomes = results;
  commit.winnerMail = winnerMail;
  commit.now = now;
  return CommitWars(commit);
}

// Gives the new war's id, or 0 when it could not be stored. The war has no stream until CommitWars
// appends to it.
int32_t Database::CreateWar(int32_t kind, int32_t territory) {
  if (!Stmt("war_insert").Bind(kind).Bind(territory).Run()) return 0;
  const int64_t id = sqlite3_last_insert_rowid(db_);
  return id > 0 && id <= INT32_MAX ? static_cast<int32_t>(id) : 0;
}

// Stores stream pieces, results and finished wars together, so a crash cannot keep a war's result
// while losing its removal, which would let it be counted again. With nothing to store, no
// transaction is opened.
bool Database::CommitWars(const WarCommit& commit) {
  if (commit.Empty()) return true;
  return Atomically([&](Transaction& tx) {
    // Each piece takes the next number in its war's stream, starting at 0, so pieces for one war
    // must stand in `appends` in the order they are to be read back.
    for (const auto& [war, bytes] : commit.appends)
      if (!Stmt("war_append").Bind(war).BindBlob(bytes).Run()) return false;
    // The day's entry of the daily record counts the war (the clock's day
    // when no time is given).
    const int32_t day = DayOf(commit.now ? commit.now : time(nullptr));
    // The daily row is added to if the day already has one. The trim then looks up the 31st newest
    // day and deletes it and all older ones; with 30 days or fewer there is no such day and
    // nothing goes. An id without a player row breaks the foreign key of the daily table, which
    // undoes the whole commit.
    for (const auto& [id, won] : commit.outcomes) {
      if (!Stmt(won ? "player_won" : "player_lost").Bind(id).Run()) return false;
      if (!Stmt("daily_add").Bind(id).Bind(day).Bind(won ? 1 : 0).Bind(won ? 0 : 1).Run() ||
          !Stmt("daily_trim").Bind(id).Bind(id).Bind(kDailyEntries).Run())
        return false;
      if (won && commit.winnerMail && !mailbox::Send(tx, id, *commit.winnerMail, commit.now)) return false;
      tx.Changed(id);
    }
    // Comes after the appends, which need the war's row. Deleting the war removes its stream too,
    // through ON DELETE CASCADE, which works only because Open turns foreign keys on.
    for (int32_t war : commit.finished)
      if (!Stmt("war_delete").Bind(war).Run()) return false;
    return true;
  });
}

// Each war comes with only the first piece of its stream; LoadWarStream gives the whole.
std::vector<StoredWar> Database::LoadWars() {
  std::vector<StoredWar> wars;
  for (Statement& s = Stmt("war_all"); s.Step() == SQLITE_ROW;) wars.push_back({s.Int(0), s.Int(1), s.Int(2), s.Blob(3)});
  return wars;
}

// Joins the pieces in the order they were appended, without marking where one ends. A war that has
// no stream gives an empty string.
std::string Database::LoadWarStream(int32_t id) {
  std::string bytes;
  for (Statement& s = Stmt("war_stream_get").Bind(id); s.Step() == SQLITE_ROW;) bytes += s.Blob(0);
  return bytes;
}

}  // namespace mfserver
