// Persistent store of the reference server: accounts and the player data that
// the game server sends after login. SQLite, prepared statements only; every
// change that is acknowledged to a client is committed in one transaction
// before the acknowledgement is sent.
//
// Every method that changes what a player is ranked by (money, heroes, corps,
// territories, master name, wars won and lost) tells the listener set with
// OnPlayerChanged after its commit: the rankings are kept from these calls,
// so a new method of that kind must make the call too (PlayerChanged, or
// Transaction::Changed inside Atomically, as the money ledger does).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DailyRecord.h"

struct sqlite3;
struct sqlite3_stmt;

namespace mfserver {

struct AccountRow {
  int32_t id = 0;
  std::string name;
  std::string passwordHash;
  bool administrator = false;
};

struct HeroRow {
  int32_t heroId = 0;
  int32_t state = 0;
  int32_t corps = 0;  // corps number the hero belongs to, 0 for none
  int32_t work = 0;
};

struct CorpsRow {
  int32_t corpsId = 0;
  int32_t fundsLevel = 0;
  std::vector<int32_t> heroes;  // in the saved group order
};

// A class treasure: the kind of treasure that players' treasures are copies of.
struct ClassTreasureRow {
  int32_t id = 0, code = 0, skillId = 0, creator = 0, grade = 0;
  std::string name;
  std::vector<int32_t> territories;
};

struct TreasureRow {
  int32_t id = 0, classTreasureId = 0, heroId = 0;
};

struct SamsaraRow {
  int32_t id = 0, skillId = 0, level = 0, corpsId = 0;
  std::string quality;
  std::vector<int32_t> heroes;
};

// A samsara skill offered in the shop: the skill taken out of its seller's
// list, until it is bought or its end time passes.
struct SamsaraOfferRow {
  int32_t id = 0, seller = 0, skillId = 0, level = 0, endTime = 0;
  std::string quality;
  std::string sellerName;  // master name, empty when not chosen
  std::vector<int32_t> heroes;
};

struct TerritoryRow {
  int32_t id = 0, value = 0, corpsId = 0;
};

struct MailRow {
  int32_t id = 0;
  std::string rewards, title, text, extra, deleteTime;
};

// A mail the server writes: rewards in the mail format ("kind,id,amount"
// items joined by ";"), a title and a text, kept keepSeconds (0: until taken).
struct MailDraft {
  std::string rewards, title, text;
  int32_t keepSeconds = 0;
};

// Everything the game server sends a player after login.
struct PlayerRecord {
  int32_t id = 0;
  std::string name;  // master name; empty until the player chose one
  int32_t grade = 0;
  int32_t flag = 0;
  int32_t wins = 0, losses = 0;
  std::map<int32_t, int32_t> money;
  std::map<int32_t, int32_t> vipExpiry;
  std::vector<HeroRow> heroes;
  std::vector<CorpsRow> corps;
  std::vector<TreasureRow> treasures;
  std::vector<SamsaraRow> samsara;
  std::vector<TerritoryRow> territories;
  std::vector<MailRow> mail;
  std::vector<int32_t> samsaraCandidates;  // ascending
  std::vector<DailyEntry> daily;           // the last kDailyEntries days, oldest first

  // The corps of that number, or null when the player has none.
  const CorpsRow* FindCorps(int32_t corpsId) const;
};

// What a player is ranked by, as stored.
struct RankFigures {
  int32_t id = 0;
  std::string name;  // master name, empty when not chosen
  int32_t created = 0;
  int32_t money = 0;  // of kind 0
  int32_t heroes = 0, wins = 0, fought = 0, territories = 0, corpsCount = 0;
  std::vector<std::vector<int32_t>> corps;  // the heroes of each corps that has any, in corps order
  std::vector<DailyEntry> daily;            // as in PlayerRecord
};

enum class NameSaved { kSaved, kTaken, kFailed };

// A war that runs, as kept: its kind (0 a room war), the territory a
// campaign war is fought for (0 none) and the first piece of its stream (the
// set-up, messages 1000 to 1003).
struct StoredWar {
  int32_t id = 0, kind = 0, territory = 0;
  std::string setUp;
};

// What the war streams bring to the database at once, in one transaction:
// the bytes relayed since the last commit (appended to each war's stream),
// the wars won and lost (with the winners' mail), and the wars that are over
// (removed with their streams).
struct WarCommit {
  std::vector<std::pair<int32_t, std::string>> appends;  // war id, bytes
  std::vector<std::pair<int32_t, bool>> outcomes;        // account, won
  std::vector<int32_t> finished;
  const MailDraft* winnerMail = nullptr;  // each winner's share of the spoils, when set
  int32_t now = 0;                        // the mail's time
  bool Empty() const { return appends.empty() && outcomes.empty() && finished.empty(); }
};

// One thing a purchase credits: money of kind `id`, or VIP points.
struct PurchaseCredit {
  enum Kind { kMoney, kVipPoints };
  Kind kind = kMoney;
  int32_t id = 0;
  int32_t amount = 0;
};

enum class PurchaseResult {
  kCredited,
  kCreditedBefore,  // this player's purchase of that id was credited already
  kTakenByOther,    // the id names another player's purchase
  kOverflow,        // an amount would pass the 32-bit range; nothing credited
  kFailed,
};

// What a new account starts with.
struct PlayerStart {
  std::vector<std::pair<int32_t, int32_t>> money;
  std::vector<int32_t> heroIds;
  // Every corps the player has; the heroes join the first.
  std::vector<int32_t> corpsIds = {1};
  std::vector<MailDraft> mail;  // the welcome mail
  std::vector<TerritoryRow> territories;  // to contest, each at its level
};

class Database;
class Statement;

// One open transaction of the database (see Database::Atomically). The
// modules that change player data in several steps (the money ledger, mail,
// class treasures, VIP) run their statements through it.
class Transaction {
 public:
  // The statement of this SQL text, prepared on first use and kept; started
  // afresh for this use. A statement that does not prepare fails every step.
  Statement& Sql(const char* sql);
  // Rows changed by the last INSERT, UPDATE or DELETE.
  int Changes() const;
  int64_t LastInsertId() const;
  // The player's ranked figures change: the listener hears of it after the commit.
  void Changed(int32_t player) { changed_.push_back(player); }

 private:
  friend class Database;
  explicit Transaction(Database& db) : db_(db) {}
  Database& db_;
  std::vector<int32_t> changed_;
};

class Database {
 public:
  // Opens (creating when needed) the database at path; ":memory:" gives a
  // private in-memory one. Null with a readable reason on failure.
  static std::unique_ptr<Database> Open(const std::string& path, std::string& error);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  std::optional<AccountRow> FindAccount(const std::string& name);
  std::optional<AccountRow> GetAccount(int32_t id);
  // Creates the account and its player with the given start, all or nothing.
  // Returns the new id, or 0 when the name is taken or the write failed.
  int32_t CreateAccount(const std::string& name, const std::string& passwordHash,
                        const PlayerStart& start);
  bool SetAdministrator(int32_t id, bool administrator);

  std::optional<PlayerRecord> LoadPlayer(int32_t id);
  // Saves the master name with its key (NameKey); kTaken when another
  // player's name has that key.
  NameSaved SetPlayerName(int32_t id, const std::string& name, const std::string& key);
  // Replaces the heroes of one corps: the given heroes leave any other corps.
  bool SaveCorpsHeroes(int32_t id, int32_t corpsId, const std::vector<int32_t>& heroes);
  // Credits money (through the ledger) in a transaction of its own.
  bool AddMoney(int32_t id, int32_t kind, int32_t amount);
  // Credits a purchase exactly once: the purchase id is recorded with the
  // player and the item, and the credits are added, in one transaction. An id
  // recorded before credits nothing.
  PurchaseResult CreditPurchase(int32_t id, const std::string& purchaseId, int32_t item,
                                const std::vector<PurchaseCredit>& credits);
  int32_t VipPoints(int32_t id);
  // The results of one war's members, all or nothing; with a mail, each
  // winner receives it in the same transaction.
  bool RecordWarResults(const std::vector<std::pair<int32_t, bool>>& results,
                        const MailDraft* winnerMail = nullptr, int32_t now = 0);

  // A new running war; its id, or 0 when it could not be stored. Ids are
  // never used twice, also after a restart.
  int32_t CreateWar(int32_t kind, int32_t territory);
  // All of the commit or nothing.
  bool CommitWars(const WarCommit& commit);
  // The wars that run, in id order, and the whole stream of one.
  std::vector<StoredWar> LoadWars();
  std::string LoadWarStream(int32_t id);
  // Every class treasure, by id.
  std::map<int32_t, ClassTreasureRow> LoadClassTreasures();
  // The samsara shop's offers that end after `now`, by id: the first
  // kSamsaraShopListed (one message holds them).
  static constexpr int kSamsaraShopListed = 300;
  std::vector<SamsaraOfferRow> LoadSamsaraShop(int32_t now);

  // The ranked figures of one player, or of every player (id 0) in id order.
  std::vector<RankFigures> LoadRankFigures(int32_t id);
  // Called with the player's id after each committed change of his ranked figures.
  void OnPlayerChanged(std::function<void(int32_t)> listener) { playerChanged_ = std::move(listener); }

  // Runs work in one transaction: it commits when work returns true and the
  // commit succeeds, and otherwise rolls back every change of the work. The
  // players the work marked changed are reported after the commit. False
  // when nothing was committed; a call from inside work fails.
  bool Atomically(const std::function<bool(Transaction&)>& work);

 private:
  friend class Transaction;
  explicit Database(sqlite3* db);
  bool Prepare(std::string& error);
  bool Exec(const char* sql);
  bool Begin();
  bool Commit();
  void Rollback();
  bool Upgrade(std::string& error);
  void PlayerChanged(int32_t id) {
    if (playerChanged_) playerChanged_(id);
  }

  sqlite3* db_ = nullptr;
  std::map<std::string, std::unique_ptr<Statement>> statements_;
  std::map<std::string, std::unique_ptr<Statement>> bySql_;  // the transactions' statements
  bool inTransaction_ = false;
  Statement& Stmt(const char* key);
  std::function<void(int32_t)> playerChanged_;
};

}  // namespace mfserver
