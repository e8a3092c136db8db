// The turns a computer power's cities take: a map city builds, recruits,
// ships its surplus to the main city, sends heroes home and attacks; the main
// city supplies the governed cities and leads the big attacks; a founded city
// sends fighters back into the battle or moves on.
#include <vector>

#include "war/WarArith.h"
#include "war/WarObject.h"
#include "war/WarPowerNpc.h"

namespace {

constexpr int32_t kShipMoneyAbove = 3999;      // a city ships its money once it holds more
constexpr int32_t kShipSoldiersAbove = 1999;   // ... and its soldiers once it holds more
constexpr int32_t kAllSoldiers = 99999999;
constexpr int32_t kRecruitsPerKind = 5;
constexpr int32_t kFoundedSoldierReserve = 50000;
constexpr int32_t kFoundedHeroesKept = 2;

// What a governed city is topped up to, and what the main city keeps.
struct Supply {
    int32_t kind;
    int32_t wantedStock;
    int32_t mainReserve;
};
constexpr Supply kSupplies[] = {{0, 15000, 25000}, {10, 6000, 9000}, {11, 6000, 9000}};

int32_t AtLeastZero(int32_t value) { return value < 0 ? 0 : value; }

}  // namespace

// The order of the steps matters. March orders apply at once, so the attack works with what the
// earlier steps left in the city, and the soldier shipment at the end takes only what the attack
// did not.
void WarPowerNpc::GoAiCity(WarCity& city) {
    city.ElseHeroGoHome();

    if (city.buildQueue.size() <= 1) {
        // The kinds are copied out first, so the loop below does not walk city.buildings while the
        // city is being changed. The queue length is tested once, so a single turn may ask for
        // every kind.
        std::vector<int32_t> kinds;
        for (const auto& [kind, level] : city.buildings) kinds.push_back(kind);
        for (int32_t kind : kinds) city.AddBuildingProduce(kind);
    }

    const bool isMain = city.id == mainCity;
    WarCity* main = isMain ? &city : world->GetCity(mainCity);
    // A governed city without a type 3 hero does not recruit, even when it has too little money to
    // ship. The main city and cities with such a hero recruit instead and keep their money.
    // Shipping starts at 4000.
    if (!city.IsHeroType(3) && !isMain) {
        WarAmounts money;
        if (city.GetMoneyMoneyTotal(money) > kShipMoneyAbove && main) Ship(city, *main, money);
    } else if (city.recruitQueue.size() <= 1) {
        std::vector<int32_t> kinds;
        for (const auto& [kind, unused] : city.recruitKinds) kinds.push_back(kind);
        for (int32_t kind : kinds)
            for (int32_t i = 0; i < kRecruitsPerKind; ++i) city.AddRecruitProduce(kind);
    }

    if (isMain) {
        GoAiInitCity_Transport(city);
        GoAiInitCity_Attack(city);
    } else {
        GoAiCity_Attack(city);
    }

    // Heroes are grouped only now, after the attack has had its pick. Each home gets one march
    // that carries heroes and no resources, and a group whose home city no longer exists stays
    // where it is.
    HeroesByType atHome;
    HeroesByHome away;
    GetHeroAscription(city, atHome, away);
    for (const auto& [homeId, group] : away) {
        const WarCity* home = world->GetCity(homeId);
        if (home) CityGoAciton(city, power, home->x, home->y, group, WarAmounts());
    }

    // A city on a battlefield keeps its soldiers for the fight. The main city is looked up again
    // because orders have been given since the first lookup.
    if (!isMain && !world->IsXYBattlefield(city.x, city.y)) {
        WarAmounts soldiers;
        main = world->GetCity(mainCity);
        if (city.GetMoneySoldierTotal(kAllSoldiers, soldiers) > kShipSoldiersAbove && main)
            Ship(city, *main, soldiers);
    }
}

// Type 3 heroes are walked in id order, the same on every client, so the homes of lower ids draw
// on the main city's stock first.
void WarPowerNpc::GoAiInitCity_Transport(WarCity& main) {
    for (const auto& [heroId, hero] : heroes[3]) {
        if (hero.homeCity == main.id) continue;
        const WarCity* home = world->GetCity(hero.homeCity);
        if (!home) continue;
        WarAmounts wanted;
        for (const Supply& supply : kSupplies) {
            int32_t amount = AtLeastZero(war::WrapSub(supply.wantedStock, home->Amount(supply.kind)));
            const int32_t stock = main.Amount(supply.kind);
            // The main city's reserve caps the shipment. For kind 0, a home holding 4000 lacks
            // 11000; a main city with 30000 would drop to 19000, below 25000, so only 5000 go.
            // With 20000 in stock nothing goes.
            if (war::WrapSub(stock, amount) <= supply.mainReserve - 1)
                amount = AtLeastZero(war::WrapSub(stock, supply.mainReserve));
            wanted[supply.kind] = amount;
        }
        Ship(main, *home, wanted);
    }
}

void WarPowerNpc::GoAiInitCity_Attack(WarCity& main) {
    HeroesByType byType;
    GetHeroAscription(main, byType);
    XYList own, enemy, route;
    GetRelationCity(own, enemy);
    // The search appends the cells from the city to the enemy city it reaches first, so the last
    // cell of the route is the target. An empty route means that no enemy city left unreserved can
    // be reached.
    world->OriginSelectLine(main.x, main.y, enemy, route);
    int32_t leaders = 2;
    if (route.empty()) {
        // The one draw of the controller: it keeps every client's index in step.
        world->WarRand();
        if (!own.empty()) world->SelectLine(route, main.x, main.y, own.front().x, own.front().y);
        if (route.empty()) return;
        leaders = 3;
    }
    const XY target = route.back();
    const WarCity* targetCity = world->GetCity(target.x, target.y);
    if (!targetCity) return;
    // The two smallest ids of each type stay behind: of {3, 5, 8, 9}, two leaders are 8 and 9. So
    // 2 leaders need four heroes of type 0 and four of type 1, and 3 leaders need five of each.
    // This also keeps the iterator below inside the set.
    if (static_cast<int32_t>(byType[0].size()) < leaders + 2 || static_cast<int32_t>(byType[1].size()) < leaders + 2)
        return;

    WarIdSet chosen;
    for (int32_t type = 0; type < 2; ++type) {
        auto hero = std::next(byType[type].begin(), 2);
        for (int32_t i = 0; i < leaders; ++i, ++hero) chosen[hero->first] = 0;
    }
    const int32_t soldierMax = SoldierMax(chosen);
    const int32_t taken = war::TruncF(static_cast<float>(soldierMax) * 1.7f);
    WarAmounts soldiers;
    const int32_t total = main.GetMoneySoldierTotal(taken, soldiers);
    // If the leaders can command 10000 soldiers, 17000 are taken and the city must hold at least
    // 47000, otherwise the attack is dropped before anything is reserved.
    if (war::WrapSub(total, taken) <= kMainSoldierReserve - 1) return;
    // The reservation is made before the march, so that GetRelationCity leaves this city out for
    // the turns that follow and they choose other targets.
    AddAttackCity(targetCity->id, static_cast<int32_t>(enemy.size()));
    CityGoAciton(main, power, target.x, target.y, chosen, soldiers);
}

// Unlike the main city, a governed city keeps no reserve: all its type 0 and type 1 heroes march
// with all its soldiers. It waits until it has 1.1 times what they can command; for 10000, a stock
// of 10500 is too few and 12000 is enough.
void WarPowerNpc::GoAiCity_Attack(WarCity& city) {
    HeroesByType byType;
    GetHeroAscription(city, byType);
    WarIdSet chosen = byType[0];
    chosen.insert(byType[1].begin(), byType[1].end());
    if (chosen.empty()) return;
    const int32_t soldierMax = SoldierMax(chosen);
    const int32_t total = city.GetMoneySoldierTotal();
    if (static_cast<double>(total) < static_cast<double>(soldierMax) * 1.1) return;

    WarAmounts soldiers;
    city.GetMoneySoldierTotal(total, soldiers);
    XYList own, enemy, route;
    GetRelationCity(own, enemy);
    world->OriginSelectLine(city.x, city.y, enemy, route);
    if (route.empty()) return;
    const XY target = route.back();
    const WarCity* targetCity = world->GetCity(target.x, target.y);
    if (!targetCity) return;
    AddAttackCity(targetCity->id, static_cast<int32_t>(enemy.size()));
    CityGoAciton(city, power, target.x, target.y, chosen, soldiers);
}

// On a battlefield the city only sends out spare heroes and soldiers, and the turn ends there even
// if none can go. Elsewhere the whole city moves.
void WarPowerNpc::GoAiCityS(WarCity& city) {
    city.ElseHeroGoHome();
    HeroesByType byType;
    GetHeroAscription(city, byType);

    std::vector<int32_t> battlefields;
    if (world->GetBattlefield(city.x, city.y, battlefields) > 0) {
        WarIdSet chosen;
        ReduceHeroAscription(byType, kFoundedHeroesKept, chosen);
        if (chosen.empty()) return;
        // Soldiers above the reserve go along: of 62000, 12000 march. At 50000 or fewer the heroes
        // leave without soldiers.
        const int32_t extra = AtLeastZero(war::WrapSub(city.GetMoneySoldierTotal(), kFoundedSoldierReserve));
        WarAmounts soldiers;
        if (extra > 0) city.GetMoneySoldierTotal(extra, soldiers);
        XYList own, enemy, route;
        GetRelationCity(own, enemy);
        world->OriginSelectLine(city.x, city.y, enemy, route);
        if (!route.empty()) CityGoAciton(city, power, route.back().x, route.back().y, chosen, soldiers);
        return;
    }

    XY target = city.target;
    // An x of -1 means the city has no target of its own, so it heads for the nearest enemy city
    // it can reach, or stays if there is none.
    if (target.x == -1) {
        XYList own, enemy, route;
        GetRelationCity(own, enemy);
        world->OriginSelectLine(city.x, city.y, enemy, route);
        if (route.empty()) return;
        target = route.back();
    }
    // The founded city empties itself and moves on.
    CityGoAciton(city, power, target.x, target.y, city.heroes, city.resources);
}
