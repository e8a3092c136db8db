#pragma once
// What the battle screens read of a battlefield and its two sides, and the
// colours they show it in. Every lookup goes to the running war afresh:
// the battlefield, its cities and heroes may be gone since the last frame.
#include <cstdint>

#include "engine/types.h"
#include "war/WarTypes.h"
#include "war_view/SideColours.h"

class WarBattlefield;
class WarCity;
class WarHero;
class WarObject;
class WarPower;

namespace battle {

using sides::kAlly;
using sides::kEnemy;
using sides::kOwn;
using sides::SideColour;

// The kind of the neutral power, which the war screens never list.
inline constexpr int32_t kNeutralKind = 2;

// The battlefield of the running war, or null.
WarBattlefield* FindBattlefield(int32_t battlefieldId);
// The city standing at a side's end (side 0 at end 1), or null.
WarCity* SideCity(WarObject& war, const WarBattlefield& battlefield, int side);
// The power a side fights for: the side's recorded power, or, before the
// battlefield's first frame recorded one, the owner of its city.
WarPower* SidePower(WarObject& war, const WarBattlefield& battlefield, int side);
// The hero standing on a battle point (0 to pointCount - 1), or null.
WarHero* PointHero(WarObject& war, const WarBattlefield& battlefield, int side, int point);

engine::Color3B ToColour(WarRgb rgb);
// The whole percent of part in whole, truncated; 0 when whole is not positive.
float WholePercent(int32_t part, int32_t whole);

} // namespace battle
