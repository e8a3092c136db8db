// The corps, treasures and samsara skills of the players, inside a
// transaction (Database::Atomically): each function checks what it may
// change by the owning player in the statement itself, and reports whether
// it changed what it should.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Database.h"

namespace mfserver::corps_store {

// Heroes and corps.
std::optional<HeroRow> FindHero(Transaction& tx, int32_t player, int32_t heroId);
bool HasCorps(Transaction& tx, int32_t player, int32_t corpsId);
bool IsCorpsHero(Transaction& tx, int32_t player, int32_t corpsId, int32_t heroId);
std::optional<int32_t> FundsLevel(Transaction& tx, int32_t player, int32_t corpsId);
bool SetFundsLevel(Transaction& tx, int32_t player, int32_t corpsId, int32_t level);

// Treasures: a hero carries at most one, a treasure is carried by at most one hero.
std::optional<TreasureRow> FindTreasure(Transaction& tx, int32_t player, int32_t treasureId);
// The treasure goes to the hero; what the hero carried goes back to the store.
bool GiveTreasure(Transaction& tx, int32_t player, int32_t treasureId, int32_t heroId);
// What the hero carries (if anything) goes back to the store.
bool TakeOffHero(Transaction& tx, int32_t player, int32_t heroId);
bool TakeOffAll(Transaction& tx, int32_t player);
// Deletes the treasure; false unless it was the player's.
bool DeleteTreasure(Transaction& tx, int32_t player, int32_t treasureId);

// Samsara skills: a corps holds at most one.
std::optional<SamsaraRow> FindSamsara(Transaction& tx, int32_t player, int32_t samsaraId);
// The skills a player holds, those he offers in the shop included.
int32_t SamsaraHeld(Transaction& tx, int32_t player);
// Binds the skill to the corps; the skill the corps held before is unbound.
bool BindSamsara(Transaction& tx, int32_t player, int32_t samsaraId, int32_t corpsId);
bool UnbindCorps(Transaction& tx, int32_t player, int32_t corpsId);
bool UnbindAll(Transaction& tx, int32_t player);
// A new skill of the player, bound to no corps; its id, or 0.
int32_t AddSamsara(Transaction& tx, int32_t player, const SamsaraRow& skill);
// Deletes the skill with its heroes; false unless it was the player's.
bool DeleteSamsara(Transaction& tx, int32_t player, int32_t samsaraId);

// The samsara candidates of a player, ascending; SetCandidates replaces them.
std::vector<int32_t> Candidates(Transaction& tx, int32_t player);
bool SetCandidates(Transaction& tx, int32_t player, const std::vector<int32_t>& heroes);

// The shop. An offer holds the skill (its skill id, quality, level and
// heroes) taken out of its seller's list.
int32_t AddOffer(Transaction& tx, int32_t seller, const SamsaraRow& skill, int32_t endTime);
std::optional<SamsaraOfferRow> FindOffer(Transaction& tx, int32_t offerId);
// Deletes the offer; false when it is gone already.
bool DeleteOffer(Transaction& tx, int32_t offerId);
// The offers that ended at or before `now` go back to their sellers as
// skills bound to no corps; the sellers, ascending.
std::optional<std::vector<int32_t>> ReturnEndedOffers(Transaction& tx, int32_t now);

}  // namespace mfserver::corps_store
