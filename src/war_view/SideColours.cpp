/*
 * Picks a display colour by testing for the player's own power first, then for allies.
 */
#include "war_view/SideColours.h"

#include "war/WarObject.h"

namespace sides {

engine::Color3B SideColour(const WarObject& war, const WarPower* power) {
    if (power && power == war.ownPower) return kOwn;
    if (war.IsPowerFF(power, war.ownPower)) return kAlly;
    return kEnemy;
}

} // namespace sides
