#pragma once
// The colours the war screens show a power in, seen from the player's
// power: the map's selection and marks as the battle screens' names.
#include "engine/types.h"
#include "war_view/WarDialogRows.h"

class WarObject;
class WarPower;

namespace sides {

inline constexpr engine::Color3B kOwn = wardialog::kGreen;
inline constexpr engine::Color3B kAlly = wardialog::kYellow;
inline constexpr engine::Color3B kEnemy = wardialog::kRed;

// Green for the player's own power, yellow for an ally, red otherwise
// (a missing power too).
engine::Color3B SideColour(const WarObject& war, const WarPower* power);

} // namespace sides
