// The players' VIP grades, inside a transaction (Database::Atomically).
#pragma once

#include <cstdint>

#include "Database.h"

namespace mfserver::vip {

// Extends the player's grade by `seconds` from the later of now and its
// current expiry. False, with nothing changed, when the expiry would pass
// the 32-bit clock or the player is unknown.
bool Extend(Transaction& tx, int32_t player, int32_t grade, int64_t seconds, int32_t now);

}  // namespace mfserver::vip
