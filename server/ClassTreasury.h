// Class treasures and the players' copies of them, inside a transaction
// (Database::Atomically). Prices come from the shared account formulas
// (account/AccountPrices.h) applied to the server's own rows.
#pragma once

#include <cstdint>
#include <optional>

#include "Database.h"

namespace mfserver::treasury {

// The price of a new class treasure of the skill: the base price and one
// step for every class treasure of the skill that exists.
int64_t CreationPrice(Transaction& tx, int32_t skillId);
// The code of the next class treasure of the skill: its number among them, from 1.
int32_t NextCode(Transaction& tx, int32_t skillId);
// Writes a new class treasure (the id of `row` is ignored); its id, or 0.
int32_t Create(Transaction& tx, const ClassTreasureRow& row);
std::optional<ClassTreasureRow> Find(Transaction& tx, int32_t id);
// What a player pays for a copy: the buy price for the grade he sees (one
// higher for the creator), never below 0.
int64_t CopyPrice(const ClassTreasureRow& row, int32_t buyer);
// The treasures the player holds.
int32_t CopiesHeld(Transaction& tx, int32_t player);
// Gives the player a copy of the class treasure, carried by no hero; its id, or 0.
int32_t GiveCopy(Transaction& tx, int32_t player, int32_t classTreasureId);

}  // namespace mfserver::treasury
