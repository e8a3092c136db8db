#include "Database.h"

#include <sqlite3.h>

#include <ctime>

#include "NameRules.h"

namespace mfserver {

// One prepared statement, reset and cleared before every use.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql, std::string& error) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
      error = sqlite3_errmsg(db);
      stmt_ = nullptr;
    }
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  bool Ok() const { return stmt_ != nullptr; }

  Statement& Start() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    next_ = 1;
    return *this;
  }
  Statement& Bind(int64_t v) {
    sqlite3_bind_int64(stmt_, next_++, v);
    return *this;
  }
  Statement& Bind(const std::string& s) {
    sqlite3_bind_text(stmt_, next_++, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& BindBlob(const std::string& bytes) {
    sqlite3_bind_blob(stmt_, next_++, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step() { return sqlite3_step(stmt_); }
  bool Run() {
    int rc = Step();
    sqlite3_reset(stmt_);
    return rc == SQLITE_DONE;
  }
  int32_t Int(int col) const { return sqlite3_column_int(stmt_, col); }
  std::string Blob(int col) const {
    const void* p = sqlite3_column_blob(stmt_, col);
    int n = sqlite3_column_bytes(stmt_, col);
    return p ? std::string(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
  }
  std::string Text(int col) const {
    const unsigned char* p = sqlite3_column_text(stmt_, col);
    int n = sqlite3_column_bytes(stmt_, col);
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int next_ = 1;
};

namespace {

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
CREATE TABLE IF NOT EXISTS mail(
  id INTEGER PRIMARY KEY, player INTEGER NOT NULL REFERENCES player(id),
  rewards TEXT NOT NULL, title TEXT NOT NULL, text TEXT NOT NULL,
  extra TEXT NOT NULL, delete_time TEXT NOT NULL);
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
)sql";

// What a player is ranked by; the rankings read it for everyone at start and
// for one player after each change.
#define MF_RANK_FIGURES                                                                     \
  "SELECT p.id, p.name, a.created, "                                                        \
  "COALESCE((SELECT amount FROM money m WHERE m.player = p.id AND m.kind = 0), 0), "        \
  "(SELECT COUNT(*) FROM hero h WHERE h.player = p.id), p.wins, p.wins + p.losses, "        \
  "(SELECT COUNT(*) FROM territory t WHERE t.player = p.id), "                              \
  "(SELECT COUNT(*) FROM corps c WHERE c.player = p.id) "                                   \
  "FROM player p JOIN account a ON a.id = p.id"

struct NamedSql {
  const char* key;
  const char* sql;
};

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
    {"money_add",
     "INSERT INTO money(player, kind, amount) VALUES(?, ?, ?) "
     "ON CONFLICT(player, kind) DO UPDATE SET amount = MIN(MAX(amount + excluded.amount, 0), 2147483647)"},
    {"vip_get", "SELECT grade, expiry FROM vip WHERE player = ? ORDER BY grade"},
    {"hero_insert", "INSERT INTO hero(player, hero, corps) VALUES(?, ?, ?)"},
    {"hero_get", "SELECT hero, state, corps, work FROM hero WHERE player = ? ORDER BY hero"},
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
    {"territory_get",
     "SELECT territory, value, corps FROM territory WHERE player = ? ORDER BY territory"},
    {"mail_get",
     "SELECT id, rewards, title, text, extra, delete_time FROM mail WHERE player = ? ORDER BY id"},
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
    // A credit that would pass the 32-bit range changes no row.
    {"money_credit",
     "INSERT INTO money(player, kind, amount) VALUES(?, ?, ?) "
     "ON CONFLICT(player, kind) DO UPDATE SET amount = amount + excluded.amount "
     "WHERE amount + excluded.amount <= 2147483647"},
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
  for (const CorpsRow& c : corps)
    if (c.corpsId == corpsId) return &c;
  return nullptr;
}

Database::Database(sqlite3* db) : db_(db) {}

Database::~Database() {
  statements_.clear();
  sqlite3_close(db_);
}

std::unique_ptr<Database> Database::Open(const std::string& path, std::string& error) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    error = raw ? sqlite3_errmsg(raw) : "out of memory";
    sqlite3_close(raw);
    return nullptr;
  }
  std::unique_ptr<Database> db(new Database(raw));
  sqlite3_busy_timeout(raw, 2000);
  // Write-ahead log with full syncs: a committed transaction survives a crash
  // of the process or of the machine.
  if (!db->Exec("PRAGMA journal_mode=WAL") || !db->Exec("PRAGMA synchronous=FULL") ||
      !db->Exec("PRAGMA foreign_keys=ON") || !db->Exec(kSchema)) {
    error = sqlite3_errmsg(raw);
    return nullptr;
  }
  if (!db->Upgrade(error) || !db->Prepare(error)) return nullptr;
  return db;
}

// Brings a database made by an older server up to date: the key of each
// master name, which must be unique. Of two older names with one key the
// first player's keeps it; the other keeps his name but no key, so nobody
// can take it again.
bool Database::Upgrade(std::string& error) {
  bool hasKey = false;
  {
    std::string keyError;
    Statement columns(db_, "PRAGMA table_info(player)", keyError);
    while (columns.Ok() && columns.Step() == SQLITE_ROW) hasKey = hasKey || columns.Text(1) == "name_key";
  }
  const bool ok = (hasKey || Exec("ALTER TABLE player ADD COLUMN name_key TEXT")) &&
                  Exec("CREATE UNIQUE INDEX IF NOT EXISTS player_name_key ON player(name_key)");
  if (!ok) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  std::vector<std::pair<int64_t, std::string>> unkeyed;
  {
    Statement find(db_, "SELECT id, name FROM player WHERE name <> '' AND name_key IS NULL ORDER BY id", error);
    if (!find.Ok()) return false;
    while (find.Step() == SQLITE_ROW) unkeyed.emplace_back(find.Int(0), find.Text(1));
  }
  if (unkeyed.empty()) return true;
  Statement set(db_, "UPDATE OR IGNORE player SET name_key = ? WHERE id = ?", error);
  if (!set.Ok() || !Exec("BEGIN IMMEDIATE")) return false;
  for (const auto& [id, name] : unkeyed) {
    const std::string key = NameKey(name);
    if (!key.empty()) set.Start().Bind(key).Bind(id).Run();
  }
  return Exec("COMMIT");
}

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

Statement& Database::Stmt(const char* key) { return statements_.at(key)->Start(); }

bool Database::Begin() { return Stmt("begin").Run(); }
bool Database::Commit() { return Stmt("commit").Run(); }
void Database::Rollback() { Stmt("rollback").Run(); }

std::optional<AccountRow> Database::FindAccount(const std::string& name) {
  return FirstAccount(Stmt("account_by_name").Bind(name));
}

std::optional<AccountRow> Database::GetAccount(int32_t id) { return FirstAccount(Stmt("account_by_id").Bind(id)); }

int32_t Database::CreateAccount(const std::string& name, const std::string& passwordHash,
                                const PlayerStart& start) {
  if (!Begin()) return 0;
  bool ok = Stmt("account_insert").Bind(name).Bind(passwordHash).Bind(static_cast<int64_t>(time(nullptr))).Run();
  int64_t id = ok ? sqlite3_last_insert_rowid(db_) : 0;
  ok = ok && id > 0 && id <= INT32_MAX;
  ok = ok && Stmt("player_insert").Bind(id).Run();
  for (const auto& [kind, amount] : start.money)
    ok = ok && Stmt("money_add").Bind(id).Bind(kind).Bind(amount).Run();
  ok = ok && Stmt("corps_insert").Bind(id).Bind(start.corpsId).Run();
  int position = 0;
  for (int32_t hero : start.heroIds) {
    ok = ok && Stmt("hero_insert").Bind(id).Bind(hero).Bind(start.corpsId).Run();
    ok = ok && Stmt("corps_hero_insert").Bind(id).Bind(start.corpsId).Bind(position++).Bind(hero).Run();
  }
  if (!ok || !Commit()) {
    Rollback();
    return 0;
  }
  PlayerChanged(static_cast<int32_t>(id));
  return static_cast<int32_t>(id);
}

bool Database::SetAdministrator(int32_t id, bool administrator) {
  return Stmt("account_admin").Bind(administrator ? 1 : 0).Bind(id).Run() && sqlite3_changes(db_) == 1;
}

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
  for (Statement& s = Stmt("money_get").Bind(id); s.Step() == SQLITE_ROW;) p.money[s.Int(0)] = s.Int(1);
  for (Statement& s = Stmt("vip_get").Bind(id); s.Step() == SQLITE_ROW;) p.vipExpiry[s.Int(0)] = s.Int(1);
  for (Statement& s = Stmt("hero_get").Bind(id); s.Step() == SQLITE_ROW;)
    p.heroes.push_back({s.Int(0), s.Int(1), s.Int(2), s.Int(3)});
  for (Statement& s = Stmt("corps_get").Bind(id); s.Step() == SQLITE_ROW;)
    p.corps.push_back({s.Int(0), s.Int(1), {}});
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
  for (Statement& s = Stmt("samsara_hero_get").Bind(id); s.Step() == SQLITE_ROW;) {
    for (SamsaraRow& r : p.samsara)
      if (r.id == s.Int(0)) r.heroes.push_back(s.Int(1));
  }
  for (Statement& s = Stmt("territory_get").Bind(id); s.Step() == SQLITE_ROW;)
    p.territories.push_back({s.Int(0), s.Int(1), s.Int(2)});
  for (Statement& s = Stmt("mail_get").Bind(id); s.Step() == SQLITE_ROW;)
    p.mail.push_back({s.Int(0), s.Text(1), s.Text(2), s.Text(3), s.Text(4), s.Text(5)});
  return p;
}

NameSaved Database::SetPlayerName(int32_t id, const std::string& name, const std::string& key) {
  Statement& s = Stmt("player_name").Bind(name).Bind(key).Bind(id);
  const int rc = s.Step();
  s.Start();
  if (rc == SQLITE_CONSTRAINT) return NameSaved::kTaken;
  if (rc != SQLITE_DONE || sqlite3_changes(db_) != 1) return NameSaved::kFailed;
  PlayerChanged(id);
  return NameSaved::kSaved;
}

bool Database::SaveCorpsHeroes(int32_t id, int32_t corpsId, const std::vector<int32_t>& heroes) {
  if (!Begin()) return false;
  bool ok = Stmt("corps_hero_clear").Bind(id).Bind(corpsId).Run();
  ok = ok && Stmt("hero_leave_corps").Bind(id).Bind(corpsId).Run();
  int position = 0;
  for (int32_t hero : heroes) {
    ok = ok && Stmt("corps_hero_drop").Bind(id).Bind(hero).Run();
    ok = ok && Stmt("corps_hero_insert").Bind(id).Bind(corpsId).Bind(position++).Bind(hero).Run();
    ok = ok && Stmt("hero_set_corps").Bind(corpsId).Bind(id).Bind(hero).Run();
  }
  if (!ok || !Commit()) {
    Rollback();
    return false;
  }
  PlayerChanged(id);
  return true;
}

PurchaseResult Database::CreditPurchase(int32_t id, const std::string& purchaseId, int32_t item,
                                       const std::vector<PurchaseCredit>& credits) {
  if (!Begin()) return PurchaseResult::kFailed;
  std::optional<int32_t> owner;
  {
    Statement& s = Stmt("purchase_owner").Bind(purchaseId);
    if (s.Step() == SQLITE_ROW) owner = s.Int(0);
    s.Start();
  }
  if (owner) {
    Rollback();
    return *owner == id ? PurchaseResult::kCreditedBefore : PurchaseResult::kTakenByOther;
  }
  bool ok = Stmt("purchase_insert").Bind(purchaseId).Bind(id).Bind(item).Bind(static_cast<int64_t>(time(nullptr))).Run();
  bool overflow = false;
  for (const PurchaseCredit& c : credits) {
    if (!ok || overflow) break;
    ok = c.kind == PurchaseCredit::kMoney ? Stmt("money_credit").Bind(id).Bind(c.id).Bind(c.amount).Run()
                                          : Stmt("vip_points_credit").Bind(id).Bind(c.amount).Run();
    overflow = ok && sqlite3_changes(db_) != 1;
  }
  if (!ok || overflow || !Commit()) {
    Rollback();
    return overflow ? PurchaseResult::kOverflow : PurchaseResult::kFailed;
  }
  PlayerChanged(id);
  return PurchaseResult::kCredited;
}

int32_t Database::VipPoints(int32_t id) {
  Statement& s = Stmt("vip_points_get").Bind(id);
  const int32_t points = s.Step() == SQLITE_ROW ? s.Int(0) : 0;
  s.Start();
  return points;
}

bool Database::AddMoney(int32_t id, int32_t kind, int32_t amount) {
  if (!Stmt("money_add").Bind(id).Bind(kind).Bind(amount).Run()) return false;
  PlayerChanged(id);
  return true;
}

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
  return rows;
}

std::map<int32_t, ClassTreasureRow> Database::LoadClassTreasures() {
  std::map<int32_t, ClassTreasureRow> rows;
  for (Statement& s = Stmt("class_treasure_all"); s.Step() == SQLITE_ROW;)
    rows[s.Int(0)] = ClassTreasureRow{s.Int(0), s.Int(1), s.Int(2), s.Int(3), s.Int(5), s.Text(4)};
  return rows;
}

bool Database::RecordWarResults(const std::vector<std::pair<int32_t, bool>>& results) {
  WarCommit commit;
  commit.outcomes = results;
  return CommitWars(commit);
}

int32_t Database::CreateWar(int32_t kind, int32_t territory) {
  if (!Stmt("war_insert").Bind(kind).Bind(territory).Run()) return 0;
  const int64_t id = sqlite3_last_insert_rowid(db_);
  return id > 0 && id <= INT32_MAX ? static_cast<int32_t>(id) : 0;
}

bool Database::CommitWars(const WarCommit& commit) {
  if (commit.Empty()) return true;
  if (!Begin()) return false;
  bool ok = true;
  for (const auto& [war, bytes] : commit.appends) ok = ok && Stmt("war_append").Bind(war).BindBlob(bytes).Run();
  for (const auto& [id, won] : commit.outcomes) ok = ok && Stmt(won ? "player_won" : "player_lost").Bind(id).Run();
  for (int32_t war : commit.finished) ok = ok && Stmt("war_delete").Bind(war).Run();
  if (!ok || !Commit()) {
    Rollback();
    return false;
  }
  for (const auto& [id, won] : commit.outcomes) PlayerChanged(id);
  return true;
}

std::vector<StoredWar> Database::LoadWars() {
  std::vector<StoredWar> wars;
  for (Statement& s = Stmt("war_all"); s.Step() == SQLITE_ROW;) wars.push_back({s.Int(0), s.Int(1), s.Int(2), s.Blob(3)});
  return wars;
}

std::string Database::LoadWarStream(int32_t id) {
  std::string bytes;
  for (Statement& s = Stmt("war_stream_get").Bind(id); s.Step() == SQLITE_ROW;) bytes += s.Blob(0);
  return bytes;
}

}  // namespace mfserver
