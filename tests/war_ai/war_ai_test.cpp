// The computer power's controller: its plan of cities and heroes, the turn
// countdowns, the shipping and recruiting rules, the attacks with their
// reserves and reservations, the founded cities, and the loss of every city.
#include <gtest/gtest.h>

#include <vector>

#include "WarFixture.h"
#include "data/XmlManager.h"
#include "war/WarArith.h"
#include "war/WarPowerNpc.h"

namespace {

// Power 2 (team 1) is a computer power; power 1 (team 0) is its human enemy.
class AiTest : public WarTest {
protected:
    void SetUp() override {
        WarTest::SetUp();
        npc = &MakeNpc(*p2);
    }
    WarCity& AiCity(int32_t x, int32_t y, int32_t kind, const WarAmounts& resources = {}) {
        return MakeCity(x, y, kind, 2, resources);
    }
    // Heroes of one record for the computer power, in one city.
    std::vector<int32_t> AiHeroes(int32_t xmlId, int32_t count, const WarCity& city) {
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < count; ++i) ids.push_back(MakeHero(xmlId, 2, city.id).id);
        return ids;
    }
    void Frames(int32_t n) {
        for (int32_t i = 0; i < n; ++i) npc->RunFrame();
    }
    // The armies of the war, in id order.
    std::vector<const WarArmy*> Armies() const {
        std::vector<const WarArmy*> list;
        for (const auto& [id, army] : war->Armies()) list.push_back(&army);
        return list;
    }
    // The home city of a hero the controller knows, 0 for another.
    int32_t Home(int32_t heroId) const {
        for (const auto& heroMap : npc->heroes) {
            auto found = heroMap.find(heroId);
            if (found != heroMap.end()) return found->second.homeCity;
        }
        return 0;
    }
    static XY Destination(const WarArmy& army) { return army.path.empty() ? XY{-1, -1} : army.path.back(); }
    // Keeps the building step of a map city's turn quiet: with two queued
    // buildings no upgrade is queued.
    static void BusyBuilding(WarCity& city) { city.buildQueue = {0, 0}; }

    WarPowerNpc* npc = nullptr;
};

int32_t SoldierMax(int32_t base0, int32_t base1) { return 20 * base0 + 7 * base1 + 1000; }
// The fixture's fighters at level 0: 101 (type 0, 60/40) and 102 (type 1, 50/60).
const int32_t kMax101 = SoldierMax(60, 40);
const int32_t kMax102 = SoldierMax(50, 60);

TEST_F(AiTest, TurnCountdownsByLevel) {
    struct Case {
        int32_t levelId;  // -3 has no level record: it counts as level 0
        int32_t mainPeriod;
        int32_t otherPeriod;
    } cases[] = {{0, 100, 240}, {10, 86, 208}, {-3, 100, 240}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelId);
        SetUp();
        p2->level = XmlManager::Instance()->GetxmlPatternLevel(c.levelId);
        WarCity& main = AiCity(2, 10, 2);
        WarCity& other = AiCity(12, 10, 2);
        BusyBuilding(main);
        BusyBuilding(other);
        EXPECT_EQ(npc->cities.at(main.id).countdown, WarPowerNpc::kFirstCountdown);
        Frames(WarPowerNpc::kFirstCountdown);  // the first turn of both
        EXPECT_EQ(npc->cities.at(main.id).countdown, c.mainPeriod);
        EXPECT_EQ(npc->cities.at(other.id).countdown, c.otherPeriod);
        Frames(c.mainPeriod - 1);
        EXPECT_EQ(npc->cities.at(main.id).countdown, 1);
        Frames(1);
        EXPECT_EQ(npc->cities.at(main.id).countdown, c.mainPeriod);
        Frames(c.otherPeriod - c.mainPeriod);
        EXPECT_EQ(npc->cities.at(other.id).countdown, c.otherPeriod);
        TearDown();
    }
}

TEST_F(AiTest, MoneyIsShippedToTheMainCityAbove3999) {
    struct Case {
        int32_t money;
        bool governor;  // a type-3 hero stands in the city
        int32_t shipped;
        size_t recruits;
    } cases[] = {{4000, false, 4000, 0}, {3999, false, 0, 0}, {4000, true, 0, 5}, {100000, true, 0, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.money << " governor " << c.governor);
        SetUp();
        WarCity& main = AiCity(2, 10, 2);
        WarCity& city = AiCity(6, 10, 2, {{0, c.money}});
        war->CreateLine(6, 10, 2, 10);
        if (c.governor) MakeHero(104, 2, city.id);
        BusyBuilding(city);
        npc->GoAiCity(city);
        const auto armies = Armies();
        ASSERT_EQ(armies.size(), c.shipped ? 1u : 0u);
        if (c.shipped) {
            EXPECT_EQ(armies[0]->resources, (WarAmounts{{0, c.shipped}}));
            EXPECT_TRUE(armies[0]->heroes.empty());
            EXPECT_EQ(Destination(*armies[0]), (XY{main.x, main.y}));
            EXPECT_EQ(city.Amount(0), 0);
        }
        EXPECT_EQ(city.recruitQueue.size(), c.recruits);
        TearDown();
    }
}

TEST_F(AiTest, TheMainCityRecruitsFiveOfEveryKindWhileItsQueueIsShort) {
    struct Case {
        size_t queued;
        size_t after;
    } cases[] = {{0, 5}, {1, 5}, {2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.queued);
        SetUp();
        WarCity& main = AiCity(2, 10, 2, {{0, 100000}});
        BusyBuilding(main);
        main.recruitQueue.assign(c.queued, 100);
        npc->GoAiCity(main);
        // The queue holds five at most: five recruitments are tried, the excess is ignored.
        EXPECT_EQ(main.recruitQueue.size(), c.after);
        TearDown();
    }
}

TEST_F(AiTest, BuildingsAreUpgradedWhileTheQueueHoldsAtMostOne) {
    WarCity& main = AiCity(2, 10, 2, {{0, 100000}});
    main.buildings = {{0, 3}, {1, 0}, {10, 2}};
    npc->GoAiCity(main);
    EXPECT_EQ(main.buildQueue, (std::vector<int32_t>{0, 1, 10}));
    main.buildQueue = {0, 0};
    npc->GoAiCity(main);
    EXPECT_EQ(main.buildQueue, (std::vector<int32_t>{0, 0}));
}

TEST_F(AiTest, SoldiersAreShippedToTheMainCityAbove1999UnlessABattleTouchesTheCity) {
    struct Case {
        int32_t soldiers;
        bool battle;
        bool shipped;
    } cases[] = {{2000, false, true}, {1999, false, false}, {50000, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.soldiers << " battle " << c.battle);
        SetUp();
        WarCity& main = AiCity(2, 10, 2);
        WarCity& city = AiCity(6, 10, 2, {{100, c.soldiers}});
        war->CreateLine(6, 10, 2, 10);
        BusyBuilding(city);
        if (c.battle) {
            MakeCity(6, 11, 2, 1);
            Road(6, 10, 6, 11);
            war->AddBattlefield(6, 10, 6, 11);
        }
        npc->GoAiCity(city);
        const auto armies = Armies();
        ASSERT_EQ(armies.size(), c.shipped ? 1u : 0u);
        if (c.shipped) {
            EXPECT_EQ(armies[0]->resources, (WarAmounts{{100, c.soldiers}}));
            EXPECT_EQ(Destination(*armies[0]), (XY{main.x, main.y}));
        }
        TearDown();
    }
}

// Hero ids per type 0..3, as the grouping steps hand them over.
WarPowerNpc::HeroesByType ByType(std::vector<std::vector<int32_t>> idsByType) {
    WarPowerNpc::HeroesByType groups;
    for (size_t type = 0; type < idsByType.size(); ++type)
        for (int32_t id : idsByType[type]) groups[type][id] = 0;
    return groups;
}

WarIdSet Ids(std::vector<int32_t> ids) {
    WarIdSet set;
    for (int32_t id : ids) set[id] = 0;
    return set;
}

TEST_F(AiTest, ReduceHeroAscriptionChoosesInWholePasses) {
    struct Case {
        std::vector<std::vector<int32_t>> byType;
        int32_t keep;
        std::vector<int32_t> chosen;
    } cases[] = {
        // One hero of each of types 0, 1 and 2, keep 2: one whole pass takes all three.
        {{{10}, {20}, {30}}, 2, {10, 20, 30}},
        // Three of type 0 and one of type 1: the first pass takes two and m reaches 0.
        {{{10, 11, 12}, {20}}, 2, {10, 20}},
        // As many heroes as kept: none.
        {{{10}, {20}}, 2, {}},
        // Two of type 0, keep 0: two passes of one.
        {{{11, 10}}, 0, {10, 11}},
        // One of type 2 and four of type 3, keep 2: the first pass takes two, the second one more.
        {{{}, {}, {20}, {30, 31, 32, 33}}, 2, {20, 30, 31}},
    };
    for (const Case& c : cases) {
        WarIdSet chosen;
        WarPowerNpc::HeroesByType groups = ByType(c.byType);
        WarPowerNpc::ReduceHeroAscription(groups, c.keep, chosen);
        EXPECT_EQ(chosen, Ids(c.chosen));
        // The chosen heroes leave their groups.
        for (const WarIdSet& group : groups)
            for (const auto& [heroId, unused] : group) EXPECT_EQ(chosen.count(heroId), 0u);
    }
}

class MainAttackTest : public AiTest {
protected:
    // The main city at (2,10) with four fighters of each type and soldiers,
    // an enemy city at (8,10), joined by a road unless cut off.
    void Build(int32_t soldiers, bool joined = true) {
        main = &AiCity(2, 10, 2, {{100, soldiers}});
        enemy = &MakeCity(8, 10, 2, 1);
        if (joined) war->CreateLine(2, 10, 8, 10);
        BusyBuilding(*main);
        type0 = AiHeroes(101, 4, *main);
        type1 = AiHeroes(102, 4, *main);
    }
    WarCity* main = nullptr;
    WarCity* enemy = nullptr;
    std::vector<int32_t> type0, type1;
};

TEST_F(MainAttackTest, TheMainCityKeeps30000SoldiersAfterTheAttackLeaves) {
    // Chosen: the third and fourth of each type; f = int(S * 1.7) in single precision.
    const int32_t leadable = war::TruncF(static_cast<float>(2 * kMax101 + 2 * kMax102) * 1.7f);
    ASSERT_EQ(leadable, 16660);
    struct Case {
        int32_t soldiers;
        int32_t carried;  // 0: no attack; else f as a truncated percentage of the stock
    } cases[] = {{46660, 16331 /* 35 % */}, {46659, 0}, {116660, 16332 /* 14 % */}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soldiers);
        SetUp();
        Build(c.soldiers);
        npc->GoAiInitCity_Attack(*main);
        const auto armies = Armies();
        ASSERT_EQ(armies.size(), c.carried ? 1u : 0u);
        if (c.carried) {
            EXPECT_EQ(armies[0]->heroes, (WarIdSet{{type0[2], 0}, {type0[3], 0}, {type1[2], 0}, {type1[3], 0}}));
            EXPECT_EQ(armies[0]->resources, (WarAmounts{{100, c.carried}}));
            EXPECT_EQ(Destination(*armies[0]), (XY{enemy->x, enemy->y}));
            EXPECT_EQ(main->Amount(100), c.soldiers - c.carried);
            // One enemy cell found: reserved for (1 - 10) * 25 + 600 frames.
            EXPECT_EQ(npc->attackCities, (std::map<int32_t, int32_t>{{enemy->id, 375}}));
        } else {
            EXPECT_TRUE(npc->attackCities.empty());
        }
        EXPECT_EQ(war->randIndex, 0);  // a route was found: no draw
        TearDown();
    }
}

TEST_F(MainAttackTest, TheMainCityNeedsTwoMoreFightersOfEachTypeThanItLeads) {
    struct Case {
        int32_t dropType0;
        int32_t dropType1;
        bool attacks;
    } cases[] = {{0, 0, true}, {1, 0, false}, {0, 1, false}};
    for (const Case& c : cases) {
        SetUp();
        Build(200000);
        for (int32_t i = 0; i < c.dropType0; ++i) npc->heroes[0].erase(type0[i]);
        for (int32_t i = 0; i < c.dropType1; ++i) npc->heroes[1].erase(type1[i]);
        npc->GoAiInitCity_Attack(*main);
        EXPECT_EQ(war->Armies().size(), c.attacks ? 1u : 0u);
        TearDown();
    }
}

TEST_F(MainAttackTest, WithoutAnEnemyRouteTheIndexAdvancesOnceAndThreeLeadToAnOwnCity) {
    // The enemy is cut off; the route goes to the first own city, the main city itself.
    Build(300000, false);
    Road(2, 10, 2, 11);
    type0.push_back(MakeHero(101, 2, main->id).id);
    type1.push_back(MakeHero(102, 2, main->id).id);
    SetRand({5, 6, 7});
    npc->GoAiInitCity_Attack(*main);
    EXPECT_EQ(war->randIndex, 1);
    const auto armies = Armies();
    ASSERT_EQ(armies.size(), 1u);
    EXPECT_EQ(armies[0]->heroes, (WarIdSet{{type0[2], 0}, {type0[3], 0}, {type0[4], 0}, {type1[2], 0},
                                           {type1[3], 0}, {type1[4], 0}}));
    // Sent to its own cell, the army has no path and settles back there.
    EXPECT_TRUE(armies[0]->path.empty());
    EXPECT_EQ(std::make_pair(armies[0]->px, armies[0]->py), WarObject::GetXYB(main->x, main->y));
    // One enemy cell was found, though none could be reached.
    EXPECT_EQ(npc->attackCities, (std::map<int32_t, int32_t>{{main->id, 375}}));

    // The main city is reserved now and the own list is empty: no route, the
    // index still advances and nothing leaves.
    npc->GoAiInitCity_Attack(*main);
    EXPECT_EQ(war->randIndex, 2);
    EXPECT_EQ(war->Armies().size(), 1u);
}

TEST_F(AiTest, AttackReservationsLast350To600Frames) {
    struct Case {
        int32_t enemies;
        int32_t frames;
    } cases[] = {{0, 350}, {1, 375}, {4, 450}, {10, 600}, {25, 600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enemies);
        npc->attackCities.clear();
        npc->AddAttackCity(77, c.enemies);
        EXPECT_EQ(npc->attackCities.at(77), c.frames);
        Frames(c.frames - 1);
        EXPECT_TRUE(npc->IsAttackCity(77));
        Frames(1);
        EXPECT_FALSE(npc->IsAttackCity(77));
    }
}

TEST_F(AiTest, ReservedAndFoundedCitiesAreLeftOutOfTheTargetSearch) {
    AiCity(2, 10, 2);
    const int32_t reserved = MakeCity(8, 10, 2, 1).id;
    MakeCity(12, 10, 2, 10);  // neutral: an enemy too
    MakeCity(4, 4, 2, 3);     // an ally of the enemy, no friend of power 2
    MakeFounded(14, 14, 1);
    MakeCity(16, 16, 2, 2);
    XYList ownCells, enemyCells;
    npc->GetRelationCity(ownCells, enemyCells);
    EXPECT_EQ(ownCells, (XYList{{2, 10}, {16, 16}}));
    EXPECT_EQ(enemyCells, (XYList{{8, 10}, {12, 10}, {4, 4}}));

    npc->AddAttackCity(reserved, 2);
    ownCells.clear();
    enemyCells.clear();
    npc->GetRelationCity(ownCells, enemyCells);
    EXPECT_EQ(enemyCells, (XYList{{12, 10}, {4, 4}}));
}

TEST_F(AiTest, AnotherCityAttacksWithAllItsSoldiersOnceTheyReach110PercentOfWhatItsFightersLead) {
    // One type-0 fighter leads 2480: 2728 soldiers are enough, 2727 are not.
    struct Case {
        int32_t soldiers;
        bool attacks;
    } cases[] = {{2728, true}, {2727, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soldiers);
        SetUp();
        AiCity(2, 14, 2);  // the main city, off the roads
        WarCity& city = AiCity(2, 10, 2, {{99, 1000}, {100, c.soldiers - 1000}});
        WarCity& enemy = MakeCity(8, 10, 2, 1);
        war->CreateLine(2, 10, 8, 10);
        const int32_t fighter = MakeHero(101, 2, city.id).id;
        npc->GoAiCity_Attack(city);
        const auto armies = Armies();
        ASSERT_EQ(armies.size(), c.attacks ? 1u : 0u);
        if (c.attacks) {
            EXPECT_EQ(armies[0]->heroes, (WarIdSet{{fighter, 0}}));
            EXPECT_EQ(armies[0]->resources, (WarAmounts{{99, 1000}, {100, c.soldiers - 1000}}));
            EXPECT_EQ(Destination(*armies[0]), (XY{enemy.x, enemy.y}));
            EXPECT_EQ(npc->attackCities.at(enemy.id), 375);
        }
        TearDown();
    }
}

TEST_F(AiTest, CitiesOfKind0And1TakeOneKeeperAndOneGovernorFromTheMainCity) {
    WarCity& main = AiCity(2, 10, 2);
    const auto keepers = AiHeroes(103, 3, main);
    const auto governors = AiHeroes(104, 2, main);
    const int32_t fighter = MakeHero(101, 2, main.id).id;
    WarCity& third = AiCity(6, 10, 2);  // kind 2 takes nobody
    WarCity& second = AiCity(10, 10, 0);
    WarCity& fourth = AiCity(14, 10, 1);
    EXPECT_EQ(Home(keepers[0]), main.id);  // the first keeper never moves
    EXPECT_EQ(Home(keepers[1]), second.id);
    EXPECT_EQ(Home(keepers[2]), fourth.id);
    EXPECT_EQ(Home(governors[0]), main.id);
    EXPECT_EQ(Home(governors[1]), second.id);
    EXPECT_EQ(Home(fighter), main.id);
    (void)third;

    // On the main city's turn the moved heroes march to their homes, one group per home.
    war->CreateLine(2, 10, 14, 10);
    BusyBuilding(main);
    npc->GoAiCity(main);
    const auto armies = Armies();
    ASSERT_EQ(armies.size(), 2u);
    EXPECT_EQ(armies[0]->heroes, (WarIdSet{{keepers[1], 0}, {governors[1], 0}}));
    EXPECT_EQ(Destination(*armies[0]), (XY{second.x, second.y}));
    EXPECT_EQ(armies[1]->heroes, (WarIdSet{{keepers[2], 0}}));
    EXPECT_EQ(Destination(*armies[1]), (XY{fourth.x, fourth.y}));
}

TEST_F(AiTest, TheFirstCityBecomesTheMainCityAndHomeOfEveryKnownHero) {
    // Heroes may be entered before any city exists (their homes are then re-pointed).
    npc->AddHero(101001, 0, XmlManager::Instance()->GetXmlHero(101));
    npc->AddHero(104002, 0, XmlManager::Instance()->GetXmlHero(104));
    WarCity& first = AiCity(2, 10, 2);
    EXPECT_EQ(npc->mainCity, first.id);
    EXPECT_EQ(Home(101001), first.id);
    EXPECT_EQ(Home(104002), first.id);
    AiCity(6, 10, 0);
    EXPECT_EQ(npc->mainCity, first.id);

    // A hero whose type is outside 0..3 has no role: the controller leaves him out.
    xmlHero odd = *XmlManager::Instance()->GetXmlHero(101);
    for (int32_t type : {-1, 4}) {
        odd.type = type;
        npc->AddHero(777000 + type, first.id, &odd);
        EXPECT_EQ(Home(777000 + type), 0);
    }
}

TEST_F(AiTest, LosingCitiesReHomesHeroesAndLosingTheLastLeavesNoMainCity) {
    WarCity& main = AiCity(2, 10, 2);
    WarCity& second = AiCity(6, 10, 0);
    WarCity& third = AiCity(10, 10, 2);
    const auto keepers = AiHeroes(103, 2, main);
    npc->heroes[2].at(keepers[1]).homeCity = third.id;
    const int32_t governor = MakeHero(104, 2, second.id).id;

    third.PowerChange(p1);  // captured: its heroes belong to the main city again
    EXPECT_FALSE(npc->cities.count(third.id));
    EXPECT_EQ(Home(keepers[1]), main.id);

    main.PowerChange(p1);  // the main city lost: the smallest remaining id leads, its heroes move there
    EXPECT_EQ(npc->mainCity, second.id);
    EXPECT_EQ(Home(keepers[0]), second.id);
    EXPECT_EQ(Home(keepers[1]), second.id);

    second.PowerChange(p1);  // the last city: no main city, and the homes stay as they were
    EXPECT_EQ(npc->mainCity, -1);
    EXPECT_TRUE(npc->cities.empty());
    EXPECT_EQ(Home(keepers[0]), second.id);
    EXPECT_EQ(Home(governor), second.id);

    // Nothing goes to a main city any more: the power's heroes left in the
    // captured cities are sent nowhere, and no city takes a turn.
    war->CreateLine(2, 10, 10, 10);
    main.ElseHeroGoHome();
    second.ElseHeroGoHome();
    Frames(300);
    EXPECT_TRUE(war->Armies().empty());

    // A city gained again leads at once and becomes every hero's home.
    const int32_t regained = MakeCity(14, 10, 2, 2).id;
    EXPECT_EQ(npc->mainCity, regained);
    EXPECT_EQ(Home(keepers[0]), regained);
}

TEST_F(AiTest, TheMainCitySuppliesGovernedCitiesAndKeepsItsReserves) {
    // Wanted: 15000 of kind 0 and 6000 of kinds 10 and 11 less the governed
    // city's stock; the main city keeps 25000 and 9000. The march order then
    // carries truncated percentages of the main city's stock.
    struct Case {
        WarAmounts mainStock;
        WarAmounts homeStock;
        WarAmounts carried;  // empty: no convoy (below 2000 in all)
    } cases[] = {
        // 15000 of 40000 is 37 %; 6000 of 15000 is 40 %.
        {{{0, 40000}, {10, 15000}, {11, 15000}}, {}, {{0, 14800}, {10, 6000}, {11, 6000}}},
        // At the reserves: 14999 of 39999 (37 %), 5999 of 14999 (39 %), nothing of 9000.
        {{{0, 39999}, {10, 14999}, {11, 9000}}, {}, {{0, 14799}, {10, 5849}}},
        // Topped up to what is missing: 10000 of 40000 and 5000 of 20000, 25 % each.
        {{{0, 40000}, {10, 15000}, {11, 20000}}, {{0, 5000}, {10, 7000}, {11, 1000}}, {{0, 10000}, {11, 5000}}},
        // Nothing to spare.
        {{{0, 20000}}, {}, {}},
    };
    for (const Case& c : cases) {
        SetUp();
        WarCity& main = AiCity(2, 10, 2, c.mainStock);
        WarCity& home = AiCity(8, 10, 2, c.homeStock);
        war->CreateLine(2, 10, 8, 10);
        const int32_t governor = MakeHero(104, 2, main.id).id;
        npc->heroes[3].at(governor).homeCity = home.id;
        npc->GoAiInitCity_Transport(main);
        const auto armies = Armies();
        ASSERT_EQ(armies.size(), c.carried.empty() ? 0u : 1u);
        if (!c.carried.empty()) {
            EXPECT_EQ(armies[0]->resources, c.carried);
            EXPECT_TRUE(armies[0]->heroes.empty());
            EXPECT_EQ(Destination(*armies[0]), (XY{home.x, home.y}));
        }
        TearDown();
    }
}

TEST_F(AiTest, MarchOrdersTurnAmountsIntoTruncatedPercentages) {
    WarCity& city = AiCity(2, 10, 2, {{0, 10000}, {10, 3000}, {100, 7000}});
    war->CreateLine(2, 10, 6, 10);
    // 3333 of 10000 is 33 %; at least the stock is 100 %; a kind the city lacks goes at 100 % of nothing.
    npc->CityGoAciton(city, p2, 6, 10, {}, {{0, 3333}, {10, 5000}, {100, 6999}, {99, 500}});
    const auto armies = Armies();
    ASSERT_EQ(armies.size(), 1u);
    EXPECT_EQ(armies[0]->resources.at(0), 3300);
    EXPECT_EQ(armies[0]->resources.at(10), 3000);
    EXPECT_EQ(armies[0]->resources.at(100), war::Percent(7000, 99));
    EXPECT_EQ(city.Amount(99), 0);
}

class FoundedCityTest : public AiTest {
protected:
    // A founded city of power 2 at (6,10) with a fighter pair and a keeper,
    // its main city at (2,10), an enemy city at (8,10) beyond it.
    void Build(int32_t soldiers) {
        main = &AiCity(2, 10, 2);
        enemy = &MakeCity(8, 10, 2, 1);
        war->CreateLine(2, 10, 8, 10);
        founded = &MakeFounded(6, 10, 2, {{100, soldiers}, {0, 500}});
        heroes = AiHeroes(101, 2, *founded);
        heroes.push_back(MakeHero(102, 2, founded->id).id);
    }
    WarCity* main = nullptr;
    WarCity* enemy = nullptr;
    WarCity* founded = nullptr;
    std::vector<int32_t> heroes;
};

TEST_F(FoundedCityTest, InBattleItSendsFightersBeyondTwoAndSoldiersBeyond50000) {
    struct Case {
        int32_t soldiers;
        int32_t sent;
    } cases[] = {{60000, 9600 /* 10000 is 16 % of 60000 */}, {50000, 0}, {20000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soldiers);
        SetUp();
        Build(c.soldiers);
        MakeCity(6, 11, 2, 1);
        Road(6, 10, 6, 11);
        war->AddBattlefield(6, 10, 6, 11);
        npc->GoAiCityS(*founded);
        const auto armies = Armies();
        ASSERT_EQ(armies.size(), 1u);
        // Three heroes keep 2: the pass takes the smaller type-0 and the type-1 hero.
        EXPECT_EQ(armies[0]->heroes, (WarIdSet{{heroes[0], 0}, {heroes[2], 0}}));
        WarAmounts carried;
        if (c.sent) carried[100] = c.sent;
        EXPECT_EQ(armies[0]->resources, carried);
        EXPECT_EQ(founded->Amount(100), c.soldiers - c.sent);
        EXPECT_TRUE(npc->attackCities.empty());
        TearDown();
    }
}

TEST_F(FoundedCityTest, OutOfBattleItEmptiesItselfTowardsItsTarget) {
    struct Case {
        XY target;
        XY expected;
    } cases[] = {{{-1, -1}, {8, 10}}, {{2, 10}, {2, 10}}};
    for (const Case& c : cases) {
        SetUp();
        Build(30000);
        founded->target = c.target;
        npc->GoAiCityS(*founded);
        const auto armies = Armies();
        ASSERT_EQ(armies.size(), 1u);
        EXPECT_EQ(armies[0]->heroes.size(), 3u);
        EXPECT_EQ(armies[0]->resources, (WarAmounts{{0, 500}, {100, 30000}}));
        EXPECT_EQ(Destination(*armies[0]), c.expected);
        EXPECT_TRUE(founded->IsNullNull());
        TearDown();
    }
}

TEST_F(FoundedCityTest, TheFrameRunsTheFoundedTurnForKind3) {
    Build(30000);
    BusyBuilding(*main);
    Frames(WarPowerNpc::kFirstCountdown - 1);
    EXPECT_TRUE(war->Armies().empty());
    Frames(1);
    // The founded city moved on towards the enemy; the main city attacked nobody.
    ASSERT_EQ(war->Armies().size(), 1u);
    EXPECT_EQ(Destination(war->Armies().begin()->second), (XY{8, 10}));
    EXPECT_EQ(npc->cities.at(founded->id).countdown, 240);
}

TEST_F(AiTest, HeroesOfOtherComputerPowersAreSentHomeFromTheCity) {
    WarPower& other = war->AddPower(4);
    other.team = 1;
    MakeNpc(other);
    WarCity& otherHome = MakeCity(8, 10, 2, 4);
    WarCity& main = AiCity(2, 10, 2);
    war->CreateLine(2, 10, 8, 10);
    BusyBuilding(main);
    const int32_t guest = MakeHero(103, 4, main.id).id;
    npc->GoAiCity(main);
    const auto armies = Armies();
    ASSERT_EQ(armies.size(), 1u);
    EXPECT_EQ(armies[0]->power, &other);
    EXPECT_EQ(armies[0]->heroes, (WarIdSet{{guest, 0}}));
    EXPECT_EQ(Destination(*armies[0]), (XY{otherHome.x, otherHome.y}));
}

TEST_F(AiTest, TheOnlyDrawIsTheIndexAdvanceOfAMainAttackWithoutRoute) {
    WarCity& main = AiCity(2, 10, 2, {{0, 50000}, {100, 100000}});
    WarCity& other = AiCity(6, 10, 0, {{0, 9000}, {100, 9000}});
    MakeCity(10, 10, 2, 1);
    war->CreateLine(2, 10, 10, 10);
    AiHeroes(101, 5, main);
    AiHeroes(102, 5, main);
    AiHeroes(103, 2, main);
    MakeHero(101, 2, other.id);
    SetRand({1, 2, 3, 4, 5, 6, 7});
    // The first turns: the main city attacks the one enemy and the other city ships; no draw.
    Frames(WarPowerNpc::kFirstCountdown);
    EXPECT_EQ(war->randIndex, 0);
    EXPECT_EQ(war->Armies().size(), 3u);  // the attack, then the money and the soldiers shipped
    // The next turn of the main city finds its only target reserved: one draw.
    Frames(WarPowerNpc::kMainCityPeriod);
    EXPECT_EQ(war->randIndex, 1);
}

}  // namespace
