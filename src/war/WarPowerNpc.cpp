#include "war/WarPowerNpc.h"

#include "war/WarArith.h"
#include "war/WarData.h"
#include "war/WarObject.h"

namespace {

// In a hero map, skipping the hero with the smallest id, the next hero whose
// home is `from` moves its home to `to`.
void MoveOneHome(std::map<int32_t, WarPowerNpc::_AiHero>& heroMap, int32_t from, int32_t to) {
    if (heroMap.empty()) return;
    for (auto entry = std::next(heroMap.begin()); entry != heroMap.end(); ++entry) {
        if (entry->second.homeCity == from) {
            entry->second.homeCity = to;
            return;
        }
    }
}

}  // namespace

void WarPowerNpc::AddCity(int32_t cityId) {
    const WarCity* city = world ? world->GetCity(cityId) : nullptr;
    if (cities.empty()) {
        mainCity = cityId;
        for (auto& heroMap : heroes)
            for (auto& [heroId, hero] : heroMap) hero.homeCity = cityId;
    }
    cities[cityId] = _AiCity{cityId, kFirstCountdown, city ? city->kind : nullptr};
    int32_t kind = city ? city->KindId() : -1;
    if (kind == 0 || kind == 1) {
        MoveOneHome(heroes[2], mainCity, cityId);
        MoveOneHome(heroes[3], mainCity, cityId);
    }
}

void WarPowerNpc::DeleteCity(int32_t cityId) {
    if (cities.erase(cityId) == 0) return;
    if (cityId == mainCity) {
        if (cities.empty()) {
            mainCity = -1;
            return;
        }
        mainCity = cities.begin()->first;
    }
    for (auto& heroMap : heroes)
        for (auto& [heroId, hero] : heroMap)
            if (hero.homeCity == cityId) hero.homeCity = mainCity;
}

void WarPowerNpc::AddHero(int32_t heroId, int32_t cityId, const xmlHero* record) {
    int32_t type = record ? record->type : -1;
    if (type < 0 || type > 3) return;
    heroes[type][heroId] = _AiHero{heroId, cityId, record};
}

void WarPowerNpc::CityGoAciton(const WarUnitBasis& origin, WarPower* orderPower, int32_t x, int32_t y,
                               const WarIdSet& heroMap, const WarAmounts& resourceMap) {
    if (!world) return;
    WarAmounts percentages;
    for (const auto& [kind, amount] : resourceMap) {
        int32_t stock = origin.Amount(kind);
        if (amount >= stock) percentages[kind] = 100;
        else if (stock > 0)
            percentages[kind] = war::TruncD(static_cast<double>(amount) / static_cast<double>(stock) * 100.0);
    }
    std::vector<int32_t> order = {120, origin.id, x, y, 1, static_cast<int32_t>(heroMap.size())};
    for (const auto& [heroId, unused] : heroMap) order.push_back(heroId);
    order.push_back(static_cast<int32_t>(2 * percentages.size()));
    for (const auto& [kind, percentage] : percentages) {
        order.push_back(kind);
        order.push_back(percentage);
    }
    world->RunFrame_CityOutArmy(order, orderPower);
}
