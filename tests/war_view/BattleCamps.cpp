/*
 * Picks a road cell beside a city and founds a camp there for another power. CampSite chooses the
 * cell by the direction between the two cells. RaiseCamp then moves heroes out of the power's
 * first city into the new one.
 */
#include "BattleCamps.h"

std::optional<XY> CampSite(WarObject& war, const WarCity& city, std::optional<bool> position) {
    XYList joins;
    war.GetLineJoinLine(city.x, city.y, joins);
    for (const XY& cell : joins) {
        if (war.IsCity(cell.x, cell.y)) continue;
        // The battle's end 1 is the cell of the smaller key; the view's
        // orientation follows the direction from end 1 to end 2.
        const bool cityFirst = WarObject::PackCell(city.x, city.y) < WarObject::PackCell(cell.x, cell.y);
        const int32_t direction = cityFirst ? war.GetPosition(city.x, city.y, cell.x, cell.y)
                                            : war.GetPosition(cell.x, cell.y, city.x, city.y);
        // An unset position accepts the first cell that holds no city. True needs a direction
        // other than 1 and 8, false needs 1 or 8, so a direction of 8 passes for false and is
        // skipped for true.
        if (!position || *position == (direction != 1 && direction != 8)) return cell;
    }
    return std::nullopt;
}

WarCity* FirstCityOf(WarObject& war, int32_t powerId) {
    for (const auto& [id, city] : war.Cities())
        if (city.power && city.power->id == powerId) return war.GetCity(id);
    return nullptr;
}

int32_t RaiseCamp(WarObject& war, XY cell, const Camp& camp) {
    WarPower* power = war.GetPower(camp.powerId);
    WarCity* source = FirstCityOf(war, camp.powerId);
    // Checked before the source's heroes are read; a power without a city gives 0 and loses no
    // heroes.
    if (!power || !source) return 0;
    WarIdSet heroes;
    for (const auto& [heroId, entry] : source->heroes)
        if (static_cast<int>(heroes.size()) < camp.heroes) heroes[heroId] = entry;
    source->reduceH(heroes);
    return war.AddCityS(power, cell.x, cell.y, heroes, {{99, camp.soldiers}, {100, camp.soldiers}}, XY{-1, -1});
}
