// The plan of a computer power (main city, cities, heroes and their homes,
// reserved targets), its frame and its march order. The turns the cities
// take are in WarPowerNpcTurn.cpp.
#include "war/WarPowerNpc.h"

#include <algorithm>
#include <vector>

#include "war/WarArith.h"
#include "war/WarObject.h"
#include "war/WarOrders.h"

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
            // The heroes keep their homes; nothing is shipped to a main city any more.
            mainCity = -1;
            return;
        }
        mainCity = cities.begin()->first;
    }
    DeleteHero(cityId, mainCity);
}

void WarPowerNpc::DeleteHero(int32_t from, int32_t to) {
    for (auto& heroMap : heroes)
        for (auto& [heroId, hero] : heroMap)
            if (hero.homeCity == from) hero.homeCity = to;
}

void WarPowerNpc::AddHero(int32_t heroId, int32_t cityId, const xmlHero* record) {
    int32_t type = record ? record->type : -1;
    if (type < 0 || type > 3) return;
    heroes[type][heroId] = _AiHero{heroId, cityId, record};
}

int32_t WarPowerNpc::GetHeroType(int32_t heroId) const {
    for (size_t type = 0; type < heroes.size(); ++type)
        if (heroes[type].count(heroId)) return static_cast<int32_t>(type);
    return -1;
}

int32_t WarPowerNpc::GetCountdown(int32_t cityId) const {
    const float base = cityId == mainCity ? static_cast<float>(kMainCityPeriod) : static_cast<float>(kCityPeriod);
    const int32_t level = power ? power->LevelId() : 0;
    return war::TruncF(base / (static_cast<float>(level) * 0.015f + 1.0f));
}

void WarPowerNpc::RunFrame() {
    for (auto entry = attackCities.begin(); entry != attackCities.end();) {
        entry->second = war::WrapSub(entry->second, 1);
        entry = entry->second <= 0 ? attackCities.erase(entry) : std::next(entry);
    }
    // A turn may add or drop cities of this controller (a founded city that
    // empties itself, a capture); the walk goes on by key.
    for (auto entry = cities.begin(); entry != cities.end();) {
        const int32_t cityId = entry->first;
        entry->second.countdown = war::WrapSub(entry->second.countdown, 1);
        if (entry->second.countdown == 0) {
            if (WarCity* city = world ? world->GetCity(cityId) : nullptr) {
                if (city->KindId() > 2) GoAiCityS(*city);
                else GoAiCity(*city);
            }
            auto still = cities.find(cityId);
            if (still != cities.end()) still->second.countdown = GetCountdown(cityId);
        }
        entry = cities.upper_bound(cityId);
    }
}

bool WarPowerNpc::IsAttackCity(int32_t cityId) const { return attackCities.count(cityId) != 0; }

void WarPowerNpc::AddAttackCity(int32_t cityId, int32_t enemyCount) {
    attackCities[cityId] = (std::min(enemyCount, 10) - 10) * 25 + 600;
}

void WarPowerNpc::GetRelationCity(XYList& own, XYList& enemy) const {
    if (!world) return;
    for (const auto& [cityId, city] : world->Cities()) {
        if (IsAttackCity(cityId) || city.founded != 0) continue;
        if (city.power == power) own.push_back(XY{city.x, city.y});
        else if (!world->IsPowerFF(city.power, power)) enemy.push_back(XY{city.x, city.y});
    }
}

void WarPowerNpc::GetHeroAscription(const WarCity& city, HeroesByType& byType, HeroesByHome& byHome) const {
    for (const auto& [heroId, unused] : city.heroes) {
        const int32_t type = GetHeroType(heroId);
        if (type < 0) continue;
        const int32_t home = heroes[type].at(heroId).homeCity;
        if (home == city.id) byType[type][heroId] = 0;
        else byHome[home][heroId] = 0;
    }
}

void WarPowerNpc::GetHeroAscription(const WarCity& city, HeroesByType& byType) const {
    for (const auto& [heroId, unused] : city.heroes) {
        const int32_t type = GetHeroType(heroId);
        if (type >= 0) byType[type][heroId] = 0;
    }
}

void WarPowerNpc::ReduceHeroAscription(HeroesByType& byType, int32_t keep, WarIdSet& chosen) {
    int32_t count = 0;
    for (const WarIdSet& group : byType) count += static_cast<int32_t>(group.size());
    if (count <= keep) return;
    // Passes are never cut short, so a pass may choose more than asked for.
    for (int32_t wanted = count - keep; wanted > 0;) {
        for (WarIdSet& group : byType) {
            if (group.empty()) continue;
            chosen[group.begin()->first] = 0;
            group.erase(group.begin());
            --wanted;
        }
    }
}

int32_t WarPowerNpc::SoldierMax(const WarIdSet& heroMap) const {
    int32_t sum = 0;
    for (const auto& [heroId, unused] : heroMap)
        if (const WarHero* hero = world->GetHero(heroId)) sum = war::WrapAdd(sum, hero->GetSoldierMax());
    return sum;
}

void WarPowerNpc::CityGoAciton(const WarUnitBasis& origin, WarPower* orderPower, int32_t x, int32_t y,
                               const WarIdSet& heroMap, const WarAmounts& resourceMap) {
    if (!world) return;
    WarAmounts percentages;
    for (const auto& [kind, amount] : resourceMap) {
        int32_t stock = origin.Amount(kind);
        // A wanted amount below a stock of 0 or less has no percentage: the pair is left out.
        if (amount >= stock) percentages[kind] = 100;
        else if (stock > 0)
            percentages[kind] = war::TruncD(static_cast<double>(amount) / static_cast<double>(stock) * 100.0);
    }
    war::ArmyMakeUp makeUp;
    for (const auto& [heroId, unused] : heroMap) makeUp.heroes.push_back(heroId);
    makeUp.resources.assign(percentages.begin(), percentages.end());
    world->RunFrame_CityOutArmy(war::CityOutArmyOrder(origin.id, x, y, 1, makeUp), orderPower);
}

void WarPowerNpc::Ship(const WarUnitBasis& origin, const WarCity& target, const WarAmounts& resourceMap) {
    CityGoAciton(origin, power, target.x, target.y, WarIdSet(), resourceMap);
}
