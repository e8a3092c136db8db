// An army leaves a city: the player's order 120, and the standing orders and
// march orders that the cities and the computer powers give the same way.
#include <algorithm>

#include "war/WarArith.h"
#include "war/WarObject.h"
#include "war/WarOrders.h"
#include "war/WarRecords.h"

void WarObject::RunFrame_CityOutArmy(const std::vector<int32_t>& order, WarPower* power) {
    war::CityOutArmyFields fields;
    if (!war::ReadCityOutArmy(order, fields)) return;
    // Going through a set makes a hero listed twice count once.
    WarIdSet heroSet;
    for (int32_t heroId : fields.heroes) heroSet[heroId] = 0;
    WarAmounts& percentages = fields.percentages;
    WarCity* city = GetCity(fields.cityId);
    if (!city || !IsPowerFF(city->power, power)) return;
    // From a friend's city a power may lead out its own heroes but take no resources.
    if (power != city->power) percentages.clear();
    for (const auto& [heroId, unused] : heroSet) {
        const WarHero* hero = GetHero(heroId);
        // One unfit hero rejects the whole order, and nothing has been taken from the city yet.
        if (!city->IsHero(heroId) || !hero || hero->power != power) return;
    }
    WarAmounts amounts;
    int32_t sum = 0;
    for (const auto& [resourceKind, percentage] : percentages) {
        int32_t amount = war::Percent(city->Amount(resourceKind), percentage);
        amounts[resourceKind] = amount;
        sum = war::WrapAdd(sum, amount);
    }
    // Without a hero the goods of all kinds together must reach 2000: 1999 stays, 2000 leaves.
    if (heroSet.empty() && sum < 2000) return;
    // The city gives up heroes and goods before the army receives them, so they are never held
    // twice.
    city->reduceHM(heroSet, amounts);
    int32_t armyId = AddArmy(power, city->x, city->y, heroSet, amounts);
    SetArmyMove(armyId, fields.x, fields.y, fields.mode);
    PostFrameEvent(war::FE_CityUpdate, {city->id});
}

// Founded and ownerless cities do not count. Team 0 is tested first, so if neither team has a map
// city, team 1 wins; -1 means undecided.
int32_t WarObject::GoIsCityWinLost() {
    std::map<int32_t, int32_t> mapCities;  // team to number of map cities
    for (const auto& [id, city] : cities_) {
        if (city.founded == 0 && city.power) mapCities[city.power->team] += 1;
    }
    int32_t winner = -1;
    if (mapCities[0] == 0) winner = 1;
    else if (mapCities[1] == 0) winner = 0;
    if (winner >= 0 && winLostSender) winLostSender(winner);
    return winner;
}
