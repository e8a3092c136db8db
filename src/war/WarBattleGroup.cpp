// One side of a battlefield: placing heroes, resupplying them from their city,
// sending them back, and the outcome of the battle.
#include <algorithm>

#include "war/WarArith.h"
#include "war/WarBattlefield.h"
#include "war/WarObject.h"
#include "war/WarRecords.h"

using war::TruncD;
using war::TruncF;
using war::WrapMul;

using Group = WarBattlefield::CoordinateFightGroup;
using HeroInfo = WarBattlefield::HeroInfo;

bool Group::IsHeroInfo() const {
    return std::any_of(points.begin(), points.end(), [](const HeroInfo& p) { return p.heroId > 0; });
}

// Pays the point's soldiers back to the city as the resource their kind is made from. The point
// itself is left unchanged, so the caller must empty or refill it afterwards, or the same soldiers
// would be paid back twice.
void Group::CityRecoverySoldier(HeroInfo& point) {
    if (!city || point.soldierKind == 0 || point.soldiers <= 0) return;
    const xmlSoldier* soldier = world->Tables().XmlSoldier(point.soldierKind);
    if (soldier) city->increaseM({{soldier->resource, point.soldiers}});
}

// Used when the heroes can't go back to this group's city. Each goes to a city of his own power,
// searched for from the middle of the map, or ends up with unit 0 if there is none. The soldiers
// on the points are not paid back.
void Group::HeroInfoForceClean() {
    for (HeroInfo& point : points) {
        WarHero* hero = world->GetHero(point.heroId);
        if (!hero) continue;
        WarCity* refuge = world->GetRecentlyCity(hero->power, TruncD(world->Width() * 0.5),
                                                 TruncD(world->Height() * 0.5), 0);
        if (refuge) refuge->increaseH({{hero->id, 0}});
        else hero->unit = 0;
        point.Empty(*world);
    }
}

// The heroes are gathered first and handed over in one call; the points are emptied last because
// Empty clears the ids and soldiers read here.
void Group::HeroInfoNormalToCity() {
    WarIdSet returning;
    for (HeroInfo& point : points) {
        CityRecoverySoldier(point);
        if (point.heroId > 0) returning[point.heroId] = 0;
    }
    if (city) city->increaseH(returning);
    for (HeroInfo& point : points) point.Empty(*world);
}

// Sends the fallen hero back to the city in the resting state. Empty must come last, as the steps
// before it read heroId and soldiers.
void Group::PointDeath(HeroInfo& point) {
    if (point.heroId <= 0) return;
    CityRecoverySoldier(point);
    if (WarHero* hero = world->GetHero(point.heroId)) hero->SetWorkType(WarHero::WT_Rest, 0);
    if (city) city->increaseH({{point.heroId, 0}});
    point.Empty(*world);
}

// Tells whether a resource that one of the hero's soldier kinds uses exceeds the threshold. For a
// maximum of 1000 and an empty point, the threshold is 700, so a city amount of 701 is enough and
// 700 is not. More soldiers on the point raise the threshold. stock is taken by value because the
// city's amounts are added to it.
bool Group::IsCitySupplementSoldier(WarAmounts stock, const WarHero& hero) const {
    const int32_t most = hero.GetSoldierMax();
    int32_t threshold = TruncD(static_cast<double>(most) * 0.7);
    if (!stock.empty()) threshold = std::max(threshold, stock.begin()->second);
    if (city) {
        for (const auto& [kind, amount] : city->resources)
            if (world->Tables().IsSoldierKind(kind)) stock[kind] = war::WrapAdd(stock[kind], amount);
    }
    if (!hero.record) return false;
    for (int32_t soldierKind : hero.record->soldierKinds) {
        const xmlSoldier* soldier = world->Tables().XmlSoldier(soldierKind);
        if (!soldier) continue;
        auto found = stock.find(soldier->resource);
        if (found != stock.end() && found->second > threshold) return true;
    }
    return false;
}

void Group::SetCTDefault(HeroInfo& point) {
    const WarHero* hero = world->GetHero(point.heroId);
    bool resupply = false;
    if (city && hero) {
        const xmlSoldier* soldier = world->Tables().XmlSoldier(point.soldierKind);
        const int32_t rate = soldier ? soldier->resupplyRate : 0;
        // With a maximum of 1000 and a rate of 30, a point with 300 soldiers or fewer asks for
        // supply. An unknown soldier kind has rate 0, so it asks once it has none left.
        const float bound = static_cast<float>(WrapMul(hero->GetSoldierMax(), rate)) * 0.01f;
        resupply = static_cast<float>(point.soldiers) <= bound &&
                   IsCitySupplementSoldier({{point.soldierKind, point.soldiers}}, *hero);
    }
    point.SetCT(*world, resupply ? HeroInfo::CT_Supplement : HeroInfo::CT_RandAttack, 0, 0);
}

void Group::CitySupplementSoldier(HeroInfo& point) {
    const WarHero* hero = world->GetHero(point.heroId);
    if (!hero || !city) return;
    const int32_t old = point.soldiers;
    // The old soldiers go back first, so they count in the amounts compared below and can be taken
    // out again at once.
    CityRecoverySoldier(point);
    const int32_t most = hero->GetSoldierMax();
    const float plenty = static_cast<float>(most) * 0.7f;
    // Fighters (types 0 and 1) prefer kind 99, the others kind 100.
    const bool fighter = hero->Type() <= 1;
    const int32_t first = fighter ? 99 : 100;
    const int32_t second = fighter ? 100 : 99;
    const int32_t a = city->Amount(first);
    const int32_t b = city->Amount(second);
    // More than 70 percent of the maximum wins over the hero's preference, and the preference
    // decides otherwise. For a maximum of 1000, a fighter facing 300 of kind 99 and 900 of kind
    // 100 takes kind 100; facing 300 and 200 he takes kind 99.
    int32_t c = 100;
    if (static_cast<float>(a) > plenty) c = first;
    else if (static_cast<float>(b) > plenty) c = second;
    else if (a > 0) c = first;
    else if (b > 0) c = second;
    const int32_t take = std::min(most, city->Amount(c));
    city->reduceM({{c, take}});
    // The first of the hero's soldier kinds that uses the chosen resource is taken. If none does,
    // the point keeps its old kind.
    if (hero->record) {
        for (int32_t soldierKind : hero->record->soldierKinds) {
            const xmlSoldier* soldier = world->Tables().XmlSoldier(soldierKind);
            if (soldier && soldier->resource == c) {
                point.soldierKind = soldierKind;
                break;
            }
        }
    }
    point.soldiers = take;
    // Must follow the new soldier count and kind, since both decide the next command.
    SetCTDefault(point);
    world->PostBattleRecord(war::BR_PointHeroChangeSoldier,
                          {battlefieldId, side, point.index, war::WrapSub(take, old), point.soldierKind});
}

// Swaps the hero on a point. The old one goes back with his soldiers before Init overwrites the
// point, and the new one leaves the city before he is supplied.
void Group::ChangeHeroInfo(HeroInfo& point, int32_t heroId) {
    if (!city) return;
    if (point.heroId > 0) {
        CityRecoverySoldier(point);
        city->increaseH({{point.heroId, 0}});
        point.Empty(*world);
    }
    city->reduceH({{heroId, 0}});
    point.Init(heroId);
    CitySupplementSoldier(point);
    const int32_t v = world->WarRand();
    // Spreads the first actions of new heroes by 0 to 17 frames for remainders 0 to 34: a
    // countdown of 20 and a remainder of 7 give 23.5, cut to 23.
    point.countdown = TruncF(static_cast<float>(point.countdown) + static_cast<float>(v % 35) * 0.5f);
    world->PostBattleRecord(war::BR_AddPointHero,
                          {battlefieldId, side, point.index, point.heroId, point.soldiers, point.soldierKind});
}

void WarBattlefield::RunFrame_WinLost(WarCity* winner, WarCity* loser, CoordinateFightGroup& winnerGroup,
                                      CoordinateFightGroup&) {
    // A copy, because reduceH changes the loser's own set and the refuge needs the full list
    // afterwards.
    const WarIdSet beaten = loser->heroes;
    loser->reduceH(beaten);
    // Must run before PowerChange below, since the refuge is searched for by the loser's old
    // power.
    if (WarCity* refuge = world->GetRecentlyCity(loser->power, loser->x, loser->y, loser->id))
        refuge->increaseH(beaten);
    winnerGroup.HeroInfoNormalToCity();

    // A founded loser is dissolved into the winner. The resources must move before DeleteCity, and
    // loser must not be used after it.
    if (loser->founded != 0) {
        winner->increaseM(loser->resources);
        world->PostFrameEvent(war::FE_CityUpdate, {winner->id});
        world->DeleteCity(loser->id);
    } else {
        loser->PowerChange(winner->power);
        loser->CityDestroy();
        std::vector<int32_t> engaged;
        // A winner engaged in a further battlefield stays where it is, so that the other battle
        // keeps its city.
        if (world->GetBattlefield(winner->x, winner->y, engaged) <= 1) {
            // The winner moves into the captured city with everything it holds.
            const WarIdSet movingHeroes = winner->heroes;
            const WarAmounts movingResources = winner->resources;
            loser->increaseHM(movingHeroes, movingResources);
            world->PostFrameEvent(war::FE_CityUpdate, {loser->id});
            if (winner->founded == 1) world->DeleteCity(winner->id);
            else winner->reduceHM(movingHeroes, movingResources);
        }
    }
    world->GoIsCityWinLost();
}
