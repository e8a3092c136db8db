/*
 * Reads and changes the stored heroes, corps, treasures, samsara skills and shop offers, one small
 * step at a time, inside a transaction the caller has opened. Nothing here commits or rolls back:
 * when a function reports failure, statements it has already run stay in effect until the caller
 * gives up the whole transaction. Where a missing row must count as failure, the write is followed
 * by a look at Changes(), which speaks of the last statement only. A skill passes between a
 * player's list and the shop by being copied under a new id and deleted at its old place.
 */
#include "CorpsStore.h"

#include <set>

#include "Statement.h"

namespace mfserver::corps_store {

namespace {

// SQLite row ids have 64 bits and the ids here 32. One outside 1 to 2147483647 becomes 0, the mark
// for "no id", rather than being cut to a wrong number.
int32_t ToId(int64_t rowId) { return rowId > 0 && rowId <= INT32_MAX ? static_cast<int32_t>(rowId) : 0; }

// The count of the statement's first row.
int32_t Count(Statement& s) {
  const int32_t n = s.Step() == SQLITE_ROW ? s.Int(0) : 0;
  // Only one row was stepped to, and the statement is kept in the transaction's cache, so it is
  // started afresh instead of being left standing on that row.
  s.Start();
  return n;
}

std::vector<int32_t> Ids(Statement& s) {
  std::vector<int32_t> ids;
  while (s.Step() == SQLITE_ROW) ids.push_back(s.Int(0));
  return ids;
}

// Serves both hero tables: the SQL must take the owning skill or offer first and the hero second.
// Both tables have the two columns as their key, so a hero listed twice makes the insert fail. An
// empty list succeeds.
bool AddSamsaraHeroes(Transaction& tx, const char* sql, int32_t owner, const std::vector<int32_t>& heroes) {
  for (int32_t hero : heroes)
    if (!tx.Sql(sql).Bind(owner).Bind(hero).Run()) return false;
  return true;
}

}  // namespace

// Gives the columns as stored. The hero_get statement of the database shows a hero at work on a
// territory with state 1 and the territory as corps, so the two can differ for one hero.
std::optional<HeroRow> FindHero(Transaction& tx, int32_t player, int32_t heroId) {
  Statement& s = tx.Sql("SELECT hero, state, corps, work FROM hero WHERE player = ? AND hero = ?").Bind(player).Bind(heroId);
  std::optional<HeroRow> row;
  if (s.Step() == SQLITE_ROW) row = HeroRow{s.Int(0), s.Int(1), s.Int(2), s.Int(3)};
  s.Start();
  return row;
}

bool HasCorps(Transaction& tx, int32_t player, int32_t corpsId) {
  return Count(tx.Sql("SELECT COUNT(*) FROM corps WHERE player = ? AND corps = ?").Bind(player).Bind(corpsId)) == 1;
}

// The key of corps_hero holds the position and not the hero, so the table itself does not limit a
// hero to one row; hence the test for more than 0.
bool IsCorpsHero(Transaction& tx, int32_t player, int32_t corpsId, int32_t heroId) {
  return Count(tx.Sql("SELECT COUNT(*) FROM corps_hero WHERE player = ? AND corps = ? AND hero = ?")
                   .Bind(player)
                   .Bind(corpsId)
                   .Bind(heroId)) > 0;
}

// An empty result means there is no such corps, which differs from a corps at level 0.
std::optional<int32_t> FundsLevel(Transaction& tx, int32_t player, int32_t corpsId) {
  Statement& s = tx.Sql("SELECT funds_level FROM corps WHERE player = ? AND corps = ?").Bind(player).Bind(corpsId);
  std::optional<int32_t> level;
  if (s.Step() == SQLITE_ROW) level = s.Int(0);
  s.Start();
  return level;
}

bool SetFundsLevel(Transaction& tx, int32_t player, int32_t corpsId, int32_t level) {
  // An UPDATE that matches no row still succeeds, so the count is what shows a missing corps.
  // SQLite counts matched rows, so writing the level the corps already has gives 1 as well.
  return tx.Sql("UPDATE corps SET funds_level = ? WHERE player = ? AND corps = ?").Bind(level).Bind(player).Bind(corpsId).Run() &&
         tx.Changes() == 1;
}

std::optional<TreasureRow> FindTreasure(Transaction& tx, int32_t player, int32_t treasureId) {
  Statement& s =
      tx.Sql("SELECT id, class_treasure, hero FROM treasure WHERE player = ? AND id = ?").Bind(player).Bind(treasureId);
  std::optional<TreasureRow> row;
  if (s.Step() == SQLITE_ROW) row = TreasureRow{s.Int(0), s.Int(1), s.Int(2)};
  s.Start();
  return row;
}

// Clearing the hero first keeps him to one treasure. If hero 7 carries treasure 3 and gets 5, then
// 3 is set to hero 0 and 5 to hero 7; a hero who carried 5 before loses it by the same update.
// When the treasure is not the player's, the result is false but treasure 3 is already off, so the
// caller must abandon the transaction.
bool GiveTreasure(Transaction& tx, int32_t player, int32_t treasureId, int32_t heroId) {
  return TakeOffHero(tx, player, heroId) &&
         tx.Sql("UPDATE treasure SET hero = ? WHERE player = ? AND id = ?").Bind(heroId).Bind(player).Bind(treasureId).Run() &&
         tx.Changes() == 1;
}

// Hero 0 marks a treasure in the store. A hero who carries nothing is no failure, so the changed
// rows are not counted.
bool TakeOffHero(Transaction& tx, int32_t player, int32_t heroId) {
  return tx.Sql("UPDATE treasure SET hero = 0 WHERE player = ? AND hero = ?").Bind(player).Bind(heroId).Run();
}

bool TakeOffAll(Transaction& tx, int32_t player) {
  return tx.Sql("UPDATE treasure SET hero = 0 WHERE player = ? AND hero <> 0").Bind(player).Run();
}

bool DeleteTreasure(Transaction& tx, int32_t player, int32_t treasureId) {
  return tx.Sql("DELETE FROM treasure WHERE player = ? AND id = ?").Bind(player).Bind(treasureId).Run() && tx.Changes() == 1;
}

std::optional<SamsaraRow> FindSamsara(Transaction& tx, int32_t player, int32_t samsaraId) {
  Statement& s = tx.Sql("SELECT id, skill, quality, level, corps FROM samsara WHERE player = ? AND id = ?")
                     .Bind(player)
                     .Bind(samsaraId);
  std::optional<SamsaraRow> row;
  if (s.Step() == SQLITE_ROW) {
    row.emplace();
    row->id = s.Int(0);
    row->skillId = s.Int(1);
    row->quality = s.Text(2);
    row->level = s.Int(3);
    row->corpsId = s.Int(4);
  }
  s.Start();
  // This query asks by skill id alone; the row found above is what proves that the skill is the
  // player's.
  if (row) row->heroes = Ids(tx.Sql("SELECT hero FROM samsara_hero WHERE samsara = ? ORDER BY hero").Bind(samsaraId));
  return row;
}

// A skill on offer has no row in samsara, so the sum counts it once: 4 in the list and 2 on offer
// make 6. Ended offers count until ReturnEndedOffers moves them, which leaves the sum as it was.
int32_t SamsaraHeld(Transaction& tx, int32_t player) {
  return Count(tx.Sql("SELECT (SELECT COUNT(*) FROM samsara WHERE player = ?) + "
                      "(SELECT COUNT(*) FROM samsara_offer WHERE seller = ?)")
                   .Bind(player)
                   .Bind(player));
}

// The corps is emptied first, so it holds one skill at most. A skill bound to another corps moves,
// since its row has room for one corps.
bool BindSamsara(Transaction& tx, int32_t player, int32_t samsaraId, int32_t corpsId) {
  return UnbindCorps(tx, player, corpsId) &&
         tx.Sql("UPDATE samsara SET corps = ? WHERE player = ? AND id = ?").Bind(corpsId).Bind(player).Bind(samsaraId).Run() &&
         tx.Changes() == 1;
}

bool UnbindCorps(Transaction& tx, int32_t player, int32_t corpsId) {
  return tx.Sql("UPDATE samsara SET corps = 0 WHERE player = ? AND corps = ?").Bind(player).Bind(corpsId).Run();
}

bool UnbindAll(Transaction& tx, int32_t player) {
  return tx.Sql("UPDATE samsara SET corps = 0 WHERE player = ? AND corps <> 0").Bind(player).Run();
}

// Takes the skill id, quality, level and heroes from the row given; its own id and corps are
// ignored.
int32_t AddSamsara(Transaction& tx, int32_t player, const SamsaraRow& skill) {
  if (!tx.Sql("INSERT INTO samsara(player, skill, quality, level, corps) VALUES(?, ?, ?, ?, 0)")
           .Bind(player)
           .Bind(skill.skillId)
           .Bind(skill.quality)
           .Bind(skill.level)
           .Run())
    return 0;
  // Must be read before the heroes go in, because their inserts change the last row id too.
  const int32_t id = ToId(tx.LastInsertId());
  return id && AddSamsaraHeroes(tx, "INSERT INTO samsara_hero(samsara, hero) VALUES(?, ?)", id, skill.heroes) ? id : 0;
}

bool DeleteSamsara(Transaction& tx, int32_t player, int32_t samsaraId) {
  // The heroes first: they refer to the skill.
  return tx.Sql("DELETE FROM samsara_hero WHERE samsara IN (SELECT id FROM samsara WHERE player = ? AND id = ?)")
             .Bind(player)
             .Bind(samsaraId)
             .Run() &&
         tx.Sql("DELETE FROM samsara WHERE player = ? AND id = ?").Bind(player).Bind(samsaraId).Run() &&
         tx.Changes() == 1;
}

std::vector<int32_t> Candidates(Transaction& tx, int32_t player) {
  return Ids(tx.Sql("SELECT hero FROM samsara_candidate WHERE player = ? ORDER BY hero").Bind(player));
}

// The new list replaces the old one; a hero named twice is stored once, and an empty list leaves
// no candidates.
bool SetCandidates(Transaction& tx, int32_t player, const std::vector<int32_t>& heroes) {
  if (!tx.Sql("DELETE FROM samsara_candidate WHERE player = ?").Bind(player).Run()) return false;
  for (int32_t hero : heroes)
    if (!tx.Sql("INSERT OR IGNORE INTO samsara_candidate(player, hero) VALUES(?, ?)").Bind(player).Bind(hero).Run())
      return false;
  return true;
}

// Only writes the offer. The seller's own row stays until DeleteSamsara is called, which belongs
// in the same transaction.
int32_t AddOffer(Transaction& tx, int32_t seller, const SamsaraRow& skill, int32_t endTime) {
  if (!tx.Sql("INSERT INTO samsara_offer(seller, skill, quality, level, end_time) VALUES(?, ?, ?, ?, ?)")
           .Bind(seller)
           .Bind(skill.skillId)
           .Bind(skill.quality)
           .Bind(skill.level)
           .Bind(endTime)
           .Run())
    return 0;
  const int32_t id = ToId(tx.LastInsertId());
  return id && AddSamsaraHeroes(tx, "INSERT INTO samsara_offer_hero(offer, hero) VALUES(?, ?)", id, skill.heroes) ? id : 0;
}

// Finds an offer whether or not it has ended; the caller compares the end time.
std::optional<SamsaraOfferRow> FindOffer(Transaction& tx, int32_t offerId) {
  Statement& s = tx.Sql("SELECT id, seller, skill, level, end_time, quality FROM samsara_offer WHERE id = ?").Bind(offerId);
  std::optional<SamsaraOfferRow> row;
  if (s.Step() == SQLITE_ROW) {
    row.emplace();
    row->id = s.Int(0);
    row->seller = s.Int(1);
    row->skillId = s.Int(2);
    row->level = s.Int(3);
    row->endTime = s.Int(4);
    row->quality = s.Text(5);
  }
  s.Start();
  if (row) row->heroes = Ids(tx.Sql("SELECT hero FROM samsara_offer_hero WHERE offer = ? ORDER BY hero").Bind(offerId));
  return row;
}

bool DeleteOffer(Transaction& tx, int32_t offerId) {
  // The heroes first: they refer to the offer.
  return tx.Sql("DELETE FROM samsara_offer_hero WHERE offer = ?").Bind(offerId).Run() &&
         tx.Sql("DELETE FROM samsara_offer WHERE id = ?").Bind(offerId).Run() && tx.Changes() == 1;
}

// An offer ending exactly at `now` is returned, and the shop's list asks for a later end, so the
// two agree on each offer. An empty list means nothing had ended; no list at all means a step
// failed and the transaction must be given up.
std::optional<std::vector<int32_t>> ReturnEndedOffers(Transaction& tx, int32_t now) {
  const std::vector<int32_t> ended = Ids(tx.Sql("SELECT id FROM samsara_offer WHERE end_time <= ? ORDER BY id").Bind(now));
  // The set names a seller with three ended offers once and puts the sellers in ascending order.
  std::set<int32_t> sellers;
  for (int32_t id : ended) {
    const std::optional<SamsaraOfferRow> offer = FindOffer(tx, id);
    if (!offer) return std::nullopt;
    SamsaraRow skill;
    skill.skillId = offer->skillId;
    skill.quality = offer->quality;
    skill.level = offer->level;
    skill.heroes = offer->heroes;
    if (!AddSamsara(tx, offer->seller, skill) || !DeleteOffer(tx, id)) return std::nullopt;
    sellers.insert(offer->seller);
  }
  return std::vector<int32_t>(sellers.begin(), sellers.end());
}

}  // namespace mfserver::corps_store
