/*
 * Lookups that answer with null instead of failing, so callers must test each result. A side
 * resolves first to the power recorded in its group and otherwise, through SideCity, to the owner
 * of the city at its end. Side numbers other than 0 and 1 are turned away before they index the
 * groups.
 */
#include "war_view/BattleSides.h"

#include "war/WarObject.h"
#include "war_view/WarDialogCity.h"

namespace battle {

WarBattlefield* FindBattlefield(int32_t battlefieldId) {
    WarObject* war = ::RunningWar();
    return war ? war->GetBattlefield(battlefieldId) : nullptr;
}

WarCity* SideCity(WarObject& war, const WarBattlefield& battlefield, int side) {
    if (side == 0) return war.GetCity(battlefield.end1X, battlefield.end1Y);
    if (side == 1) return war.GetCity(battlefield.end2X, battlefield.end2Y);
    return nullptr;
}

WarPower* SidePower(WarObject& war, const WarBattlefield& battlefield, int side) {
    if (side != 0 && side != 1) return nullptr;
    if (WarPower* recorded = battlefield.groups[side].power) return recorded;
    WarCity* city = SideCity(war, battlefield, side);
    return city ? city->power : nullptr;
}

WarHero* PointHero(WarObject& war, const WarBattlefield& battlefield, int side, int point) {
    if ((side != 0 && side != 1) || point < 0) return nullptr;
    const auto& points = battlefield.groups[side].points;
    // The size is tested before the point is read; a heroId of 0 or less marks a point where
    // nobody stands.
    if (static_cast<size_t>(point) >= points.size() || points[point].heroId <= 0) return nullptr;
    return war.GetHero(points[point].heroId);
}

engine::Color3B ToColour(WarRgb rgb) { return {rgb.r, rgb.g, rgb.b}; }

// 1 of 3 gives 33, not 33.3. The result is not capped: 3 of 2 gives 150.
float WholePercent(int32_t part, int32_t whole) {
    if (whole <= 0) return 0;
    return static_cast<float>(static_cast<int32_t>(static_cast<float>(part) / static_cast<float>(whole) * 100.0f));
}

} // namespace battle
