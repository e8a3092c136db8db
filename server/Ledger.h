// The money ledger: the one place where a player's money changes. Every
// change runs inside a transaction (Database::Atomically), so that a charge
// and what it pays for are committed together or not at all:
//
//   db.Atomically([&](Transaction& tx) {
//     return ledger::Debit(tx, player, kind, price) && GrantTheGoods(tx, player);
//   });
//
// A debit is conditional: one statement takes the amount only where the
// balance covers it, and succeeds only when it changed exactly one row. A
// credit that would pass the largest amount is refused, never cut short.
// Both report the player's changed figures to the rankings.
#pragma once

#include <cstdint>

#include "Database.h"

namespace mfserver::ledger {

// The largest amount of one money kind a player may hold.
inline constexpr int64_t kMaxBalance = 2147483647;

// Takes amount of the kind from the player. True when it was taken; false,
// with nothing changed, when the balance does not cover it or the amount is
// negative. Nothing to take (0) succeeds without a change.
bool Debit(Transaction& tx, int32_t player, int32_t kind, int64_t amount);
// Adds amount of the kind. False, with nothing changed, for a negative
// amount, an unknown player or a balance that would pass kMaxBalance.
bool Credit(Transaction& tx, int32_t player, int32_t kind, int64_t amount);
// The player's balance of the kind (0 when he has none).
int64_t Balance(Transaction& tx, int32_t player, int32_t kind);

}  // namespace mfserver::ledger
