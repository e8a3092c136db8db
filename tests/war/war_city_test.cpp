// Cities and units: the hero bonus, yields and prices, queues and refunds,
// stores, attrition, the city frame with its month income and disasters,
// standing orders and armies sent out of a city.
#include "WarFixture.h"

#include "data/XmlManager.h"
#include "war/WarArith.h"
#include "war/WarRecords.h"

namespace {

using CityTest = WarTest;

// The value at 50 lies below the midpoint of the other two (1.31125 against 1.3725), so the bonus
// grows faster at high attributes. A linear replacement would pass at 0 and 100 and fail here.
TEST(HeroBonus, MatchesTheWorkedValues) {
    EXPECT_EQ(war::HeroBonus(0), 1.0f);
    EXPECT_EQ(war::HeroBonus(100), 1.745f);
    EXPECT_NEAR(war::HeroBonus(50), 1.31125f, 1e-6f);
}

TEST(WarArithmetic, WrapsAndTruncatesWithoutUndefinedBehaviour) {
    EXPECT_EQ(war::WrapAdd(INT32_MAX, 1), INT32_MIN);
    // 100000 x 100000 is 10000000000; taking away 2 x 2^32 leaves 1410065408, which is the low 32
    // bits.
    EXPECT_EQ(war::WrapMul(100000, 100000), static_cast<int32_t>(1410065408));
    EXPECT_EQ(war::TruncD(-2.9), -2);
    // A value outside the int32 range, and NaN below, yields INT32_MIN. A plain cast of either
    // would be undefined in C++, so callers can rely on one fixed result.
    EXPECT_EQ(war::TruncD(3e10), INT32_MIN);
    EXPECT_EQ(war::TruncF(std::nanf("")), INT32_MIN);
    // 12345 x 37 is 456765, and a hundredth of that is 4567.65; the fraction is cut off, not
    // rounded.
    EXPECT_EQ(war::Percent(12345, 37), 4567);
    // The multiplication comes first and wraps: 5000000000 becomes 705032704, so 100 % of 50000000
    // comes out near 7050327 and not as the amount itself. Dividing before multiplying would
    // change this result.
    EXPECT_EQ(war::Percent(50000000, 100), war::TruncF(static_cast<float>(war::WrapMul(50000000, 100)) * 0.01f));
}

// The attribute that counts is the one at index 2. It goes through HeroBonus and scales a base of
// 1000: 100 gives 1745, and 50 gives 1311.25, cut to 1311. Without a hero the base stands alone.
TEST_F(CityTest, SelfRecruitFollowsTheBestSecondAttribute) {
    struct Case {
        std::vector<int16_t> attributes;  // empty: no hero
        int32_t selfRecruit;
    };
    const Case cases[] = {{{}, 1000}, {{1, 1, 100, 1}, 1745}, {{1, 1, 50, 1}, 1311}};
    int32_t x = 2;
    for (const Case& c : cases) {
        WarCity& city = MakeCity(x, 4, 0, 1);
        x += 4;
        if (!c.attributes.empty()) {
            // A weaker hero with 10 at index 2 enters first. The expected values hold only if the
            // best hero counts, not the first one and not a sum over both.
            MakeHero(105, 1, city.id, {1, 1, 10, 1});
            MakeHero(101, 1, city.id, c.attributes);
        }
        EXPECT_EQ(city.GetSelfRecruit(), c.selfRecruit);
    }
}

// The third argument of MakeCity is the city kind (0, 1 or 2), and it changes both what a city
// yields and what it pays. The kind-0 city gives the full 1000 for resource 100 where the kind-2
// city gives 800.
TEST_F(CityTest, YieldsAndPricesByCityKind) {
    WarCity& capital = MakeCity(4, 4, 0, 1);
    WarCity& town = MakeCity(10, 4, 1, 1);
    WarCity& village = MakeCity(16, 4, 2, 1);
    EXPECT_EQ(capital.GetRecruitYield(100), 1000);
    EXPECT_EQ(town.GetRecruitYield(99), 480);  // 600 x 100 %, then x 80 %
    EXPECT_EQ(village.GetRecruitYield(100), 800);
    WarAmounts price;
    village.GetRecruitMoney(100, price);
    EXPECT_EQ(price, (WarAmounts{{0, 80}}));
    // The map is emptied between calls, so each comparison sees the amounts of one call only.
    price.clear();
    town.GetBuildingBuyMoney(1, price);  // product 100: buildRate1 120 %
    EXPECT_EQ(price, (WarAmounts{{0, 720}}));
    price.clear();
    town.GetBuildingBuyMoney(0, price);  // product 0: buildRate0 100 %
    EXPECT_EQ(price, (WarAmounts{{0, 1000}}));
    EXPECT_EQ(capital.GetBuildingYield(0), 1000);
    capital.buildings[0] = 10;
    // Level 10 raises the yield by half, from 1000 to 1500.
    EXPECT_EQ(capital.GetBuildingYield(0), 1500);
    EXPECT_EQ(capital.GetBuildingCharacteristic(), -1);
    // Owning the building is what counts: an entry at level 0 is enough to turn the answer from -1
    // into 11.
    capital.buildings[11] = 0;
    EXPECT_EQ(capital.GetBuildingCharacteristic(), 11);
}

TEST_F(CityTest, BuildingQueueLimitsAndLevels) {
    WarCity& city = MakeCity(4, 4, 0, 1, {{0, 100000}});
    // Six requests, five accepted. Each accepted one is paid on queueing, so 5 x 1000 leaves
    // 95000, and the refused sixth costs nothing.
    for (int i = 0; i < 6; ++i) city.AddBuildingProduce(0);
    EXPECT_EQ(city.buildQueue.size(), 5u);
    EXPECT_EQ(city.Amount(0), 95000);
    EXPECT_EQ(city.buildTimer, 200);

    WarCity& top = MakeCity(10, 4, 0, 1, {{0, 100000}});
    // Level 15 is the ceiling: a request there is neither queued nor charged, while the same
    // request at level 14 goes through.
    top.buildings[0] = 15;
    top.AddBuildingProduce(0);
    EXPECT_TRUE(top.buildQueue.empty());
    EXPECT_EQ(top.Amount(0), 100000);
    top.buildings[0] = 14;
    top.AddBuildingProduce(0);
    ASSERT_EQ(top.buildQueue.size(), 1u);
    // With one tick left, the next frame finishes the job: the level rises to 15 and the timer is
    // back at its full 200.
    top.buildTimer = 1;
    top.RunFrame(false);
    EXPECT_EQ(top.buildings[0], 15);
    EXPECT_EQ(top.buildTimer, 200);

    // A building the city lacks is added at level 0 even when unaffordable;
    // an unknown building kind leaves no trace.
    WarCity& poor = MakeCity(16, 4, 0, 1);
    poor.AddBuildingProduce(10);
    EXPECT_EQ(poor.buildings.count(10), 1u);
    EXPECT_TRUE(poor.buildQueue.empty());
    poor.AddBuildingProduce(77);
    EXPECT_EQ(poor.buildings.count(77), 0u);
}

// Queue entries are cancelled by position, not by building kind, and the price paid comes back in
// full. The timer belongs to the entry at the head, so removing a later one must leave it running.
TEST_F(CityTest, CancellingRefundsAndRestartsTheTimerOnlyAtTheHead) {
    WarCity& city = MakeCity(4, 4, 0, 1, {{0, 10000}});
    city.AddBuildingProduce(0);
    city.AddBuildingProduce(1);
    city.AddBuildingProduce(0);
    EXPECT_EQ(city.Amount(0), 10000 - 1000 - 600 - 1000);
    city.buildTimer = 37;
    // Position 2 is the second order of building 0. Its 1000 returns and the head keeps its 37
    // remaining ticks.
    city.ReduceBuildingProduce(2);
    EXPECT_EQ(city.buildQueue, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(city.buildTimer, 37);
    EXPECT_EQ(city.Amount(0), 10000 - 1600);
    // Removing the head makes building 1 the entry in progress, and it starts from a full 200
    // instead of inheriting the 37.
    city.ReduceBuildingProduce(0);
    EXPECT_EQ(city.buildQueue, (std::vector<int32_t>{1}));
    EXPECT_EQ(city.buildTimer, 200);
    EXPECT_EQ(city.Amount(0), 10000 - 600);
    // Positions past the end or below zero change nothing.
    city.ReduceBuildingProduce(5);
    city.ReduceBuildingProduce(-1);
    EXPECT_EQ(city.buildQueue.size(), 1u);

    city.AddRecruitProduce(100);
    city.AddRecruitProduce(99);
    EXPECT_EQ(city.recruitQueue, (std::vector<int32_t>{100, 99}));
    EXPECT_EQ(city.recruitTimer, 150);
    // Position 1 is the order for kind 99. Its price is returned, so only the 600 for building 1
    // and the 100 for the recruits of kind 100 remain spent.
    city.ReduceRecruitProduce(1);
    EXPECT_EQ(city.Amount(0), 10000 - 600 - 100);
    city.AddRecruitProduce(12345);  // no such resource: ignored
    EXPECT_EQ(city.recruitQueue.size(), 1u);
}

TEST_F(CityTest, RecruitingCompletesWithSamsaraShares) {
    WarCity& city = MakeCity(4, 4, 0, 1, {{0, 10000}});
    p1->samsara = XmlManager::Instance()->GetxmlSamsaraSkill(7);  // 25 % of kind 100 become kind 99
    city.AddRecruitProduce(100);
    city.recruitTimer = 1;
    // Records left by the setup are thrown away here, so the check at the end sees only what this
    // one frame reports.
    DrainRecords();
    EXPECT_FALSE(city.RunFrame(false));
    EXPECT_EQ(city.Amount(99), 250);
    EXPECT_EQ(city.Amount(100), 750);
    // The count covers both shares, 250 + 750, so turning recruits into another kind does not
    // lower it.
    EXPECT_EQ(p1->soldiersRecruited, 1000);
    EXPECT_TRUE(city.recruitQueue.empty());
    EXPECT_EQ(RecordsOf(DrainRecords(), war::kBusFrameEvent, 102), (std::vector<std::vector<int32_t>>{{city.id}}));
}

// Three rules meet in one call: a store never drops below zero, a request of 0 creates no entry
// and no record, and a request for a kind not in store leaves an entry at 0. The records carry the
// amount asked for, -500, although only 300 was there.
TEST_F(CityTest, ReduceClampsAtZeroAndReportsTheRequest) {
    WarCity& city = MakeCity(4, 4, 0, 1, {{0, 300}});
    DrainRecords();
    city.reduceM({{0, 500}, {10, 0}, {11, 4}});
    EXPECT_EQ(city.Amount(0), 0);
    EXPECT_EQ(city.resources.count(10), 0u);
    EXPECT_EQ(city.resources.at(11), 0);
    auto changes = RecordsOf(DrainRecords(), war::kBusFrameEvent, 103);
    EXPECT_EQ(changes, (std::vector<std::vector<int32_t>>{{city.id, 0, -500}, {city.id, 11, -4}}));
}

// Losses fall on soldier kinds in ascending order, and the return value is the part that found
// nobody. With 300 of kind 99 and 1000 of kind 100, a loss of 800 takes all 300 and then 500.
// Emptied kinds keep an entry at 0, and kind 0 is never touched.
TEST_F(CityTest, Attrition) {
    struct Case {
        WarAmounts before;
        int32_t n;
        WarAmounts after;
        int32_t left;
    };
    const Case cases[] = {
        {{{99, 300}, {100, 1000}}, 800, {{99, 0}, {100, 500}}, 0},
        {{{99, 300}}, 800, {{99, 0}}, 500},
        {{{0, 5000}, {99, 0}, {100, 900}}, 800, {{0, 5000}, {99, 0}, {100, 100}}, 0},
        {{{0, 5000}}, 800, {{0, 5000}}, 800},
    };
    for (const Case& c : cases) {
        WarCity& city = MakeCity(4, 4, 0, 1, c.before);
        EXPECT_EQ(city.AttritionSoldier(c.n), c.left);
        EXPECT_EQ(city.resources, c.after);
        // Each case builds its city on the same cell, so the world is set up anew between them.
        Restart();
    }
}

TEST_F(CityTest, TotalsOfSoldiersAndMoneys) {
    WarCity& city = MakeCity(4, 4, 0, 1, {{0, 5}, {10, 6}, {99, 700}, {100, 300}});
    WarAmounts taken;
    // The limit of 800 applies to the amounts filled in, 700 + 100, while the return value is the
    // unlimited total of 1000.
    EXPECT_EQ(city.GetMoneySoldierTotal(800, taken), 1000);
    EXPECT_EQ(taken, (WarAmounts{{99, 700}, {100, 100}}));
    WarAmounts money;
    EXPECT_EQ(city.GetMoneyMoneyTotal(money), 11);
    EXPECT_EQ(money, (WarAmounts{{0, 5}, {10, 6}}));
    EXPECT_FALSE(city.IsNullNull());
    // The question is about the kind, not the store: 101 counts as a soldier kind although the
    // city holds none of it.
    EXPECT_TRUE(city.IsSoldier({101}));
    EXPECT_FALSE(city.IsSoldier({777}));
}

TEST_F(CityTest, MonthIncomeTakesTheBuildingAtTheMonthsPosition) {
    WarCity& city = MakeCity(4, 4, 0, 1);
    city.buildings[1] = 0;  // barracks, product 100
    war->month = 1;
    // A running agent timer keeps the standing orders out of this frame, so that only income
    // changes the stores.
    city.agentTimer = 100;
    city.RunFrame(true);
    // Position 1: the barracks' yield replaces the self recruit under kind 100.
    EXPECT_EQ(city.resources, (WarAmounts{{100, 1000}}));
    war->month = 2;
    city.RunFrame(true);
    // This month earns kind 0, so the self recruit of 1000 is no longer replaced and joins the
    // 1000 of kind 100 from the month before.
    EXPECT_EQ(city.Amount(0), 1000);
    EXPECT_EQ(city.Amount(100), 2000);
}

TEST_F(CityTest, KindHundredBuildingKeepsItsIncomeUnderSkillSeven) {
    p1->samsara = XmlManager::Instance()->GetxmlSamsaraSkill(7);  // value4 1000: 10 % turned
    WarCity& barracks = MakeCity(4, 4, 0, 1);
    // The whole building map is replaced, so position 0 is the only one the month can pick.
    barracks.buildings = {{1, 0}};
    WarCity& mint = MakeCity(10, 4, 0, 1);
    mint.buildings = {{10, 0}};
    war->month = 0;
    barracks.RunFrame(true);
    mint.RunFrame(true);
    // 1000 of kind 100, of which 25 % become kind 99.
    EXPECT_EQ(barracks.Amount(100) + barracks.Amount(99), 1000);
    EXPECT_EQ(barracks.Amount(99), 250);
    // The mint's 300 of kind 10 become 10 % extra kind-100 soldiers.
    EXPECT_EQ(mint.Amount(10), 0);
    // 1000 self recruits plus 10 % of 300 make 1030. The sum of both kinds is compared, which
    // leaves open how the skill splits them.
    EXPECT_EQ(mint.Amount(100) + mint.Amount(99), 1030);
}

// An army and a city with the same stores must come out the same. Disaster 1 takes 1000 of the
// 10000 in kind 0; disaster 3 takes a fifth of each soldier kind, 100 of 500 and 600 of 3000, and
// leaves the rest alone.
TEST_F(CityTest, DisastersTakeTheirShareOnMonthTicks) {
    struct Case {
        int32_t disaster;
        WarAmounts after;
    };
    const WarAmounts before = {{0, 10000}, {10, 1000}, {11, 2000}, {99, 500}, {100, 3000}};
    const Case cases[] = {
        {0, {{0, 10000}, {10, 1000}, {11, 2000}, {99, 500}, {100, 3000}}},  // index 0, strength 0
        {1, {{0, 9000}, {10, 1000}, {11, 2000}, {99, 500}, {100, 3000}}},   // index 1, 10 % of kind 0
        {3, {{0, 10000}, {10, 1000}, {11, 2000}, {99, 400}, {100, 2400}}},  // index 3, 20 % of soldiers
    };
    for (const Case& c : cases) {
        war->disaster = XmlManager::Instance()->GetxmlDisaster(c.disaster);
        int32_t army = war->AddArmy(p1, 2, 2, {}, before);
        war->GetArmy(army)->RunFrame(true);
        EXPECT_EQ(war->GetArmy(army)->resources, c.after) << c.disaster;
        WarCity& city = MakeCity(8, 8, 2, 1, before);
        city.buildings.clear();  // no income: only the loss shows
        city.agentTimer = 100;
        city.RunFrame(true);
        EXPECT_EQ(city.resources, c.after) << c.disaster;
        Restart();
    }
}

// RunFrame returns true when the city is to be removed. For a founded city, a single soldier, a
// single hero or an open battlefield is each enough to prevent that.
TEST_F(CityTest, FoundedCitiesLiveWhileTheyHoldSomethingOrFight) {
    WarCity& empty = MakeFounded(4, 4, 1);
    EXPECT_TRUE(empty.RunFrame(false));
    WarCity& stocked = MakeFounded(8, 4, 1, {{100, 1}});
    EXPECT_FALSE(stocked.RunFrame(false));
    WarCity& home = MakeCity(12, 4, 0, 1);
    WarCity& manned = MakeFounded(12, 8, 1);
    MakeHero(101, 1, manned.id);
    EXPECT_FALSE(manned.RunFrame(false));
    (void)home;
    // An empty camp is removed before it meets the enemy; one that met it is
    // kept while the battlefield stays open.
    Road(16, 10, 16, 11);
    MakeCity(16, 11, 0, 2);
    // The 5 soldiers carry the camp through the frame that opens the battlefield; they are cleared
    // afterwards to show that the fight alone keeps it.
    WarCity& camp = MakeFounded(16, 10, 1, {{100, 5}});
    EXPECT_FALSE(camp.RunFrame(false));  // opens the battlefield
    EXPECT_TRUE(war->IsXYBattlefield(16, 10));
    camp.resources.clear();
    EXPECT_FALSE(camp.RunFrame(false));
    war->DeletePBattlefield(war->BattlefieldIndex().begin()->first);
    EXPECT_TRUE(camp.RunFrame(false));
}

// Even points are the front, where attribute 0 is compared, and odd points the back, where
// attribute 1 is. Hero type outweighs attributes: at point 0 a type-0 hero with 10 beats another
// type with 90. Resting gives way too, so a fresh hero of the fallback type beats a resting one of
// the preferred type.
TEST_F(CityTest, BestHeroForAPoint) {
    struct HeroSetup {
        int32_t xmlId;
        std::vector<int16_t> attributes;
        bool resting;
    };
    struct Case {
        const char* name;
        std::vector<HeroSetup> heroes;
        int32_t point;
        int32_t winner;  // position in heroes, -1 for none
    };
    const Case cases[] = {
        {"front prefers a type-0 hero", {{102, {90, 90, 1, 1}, false}, {105, {10, 10, 1, 1}, false}}, 0, 1},
        {"front compares attribute 0", {{101, {10, 1, 1, 1}, false}, {105, {20, 1, 1, 1}, false}}, 2, 1},
        {"ties keep the earlier hero", {{101, {20, 1, 1, 1}, false}, {105, {20, 1, 1, 1}, false}}, 0, 0},
        {"a resting type-0 gives way to a fresh type 3",
         {{101, {90, 1, 1, 1}, true}, {104, {1, 1, 1, 1}, false}}, 0, 1},
        {"back prefers a type-1 hero", {{101, {1, 90, 1, 1}, false}, {102, {1, 10, 1, 1}, false}}, 1, 1},
        {"back: a fresh type 1 replaces a resting one",
         {{102, {1, 90, 1, 1}, true}, {102, {1, 10, 1, 1}, false}}, 1, 1},
        {"back: a resting type 1 gives way to a fresh type 2",
         {{102, {1, 90, 1, 1}, true}, {103, {1, 1, 1, 1}, false}}, 1, 1},
        {"a negative odd point keeps the first", {{101, {1, 1, 1, 1}, false}, {105, {90, 90, 1, 1}, false}}, -1, 0},
    };
    int32_t x = 2;
    for (const Case& c : cases) {
        // Both soldier kinds are in store, so no hero drops out for lack of troops and only type,
        // rest and attributes decide.
        WarCity& city = MakeCity(x, 20, 0, 1, {{99, 10}, {100, 10}});
        x += 2;
        std::vector<int32_t> ids;
        for (const HeroSetup& setup : c.heroes) {
            WarHero& hero = MakeHero(setup.xmlId, 1, city.id, setup.attributes);
            if (setup.resting) hero.SetWorkType(WarHero::WT_Rest);
            // The ids are kept in order of creation, since a winner is given as a position and a
            // tie goes to the hero that came first.
            ids.push_back(hero.id);
        }
        EXPECT_EQ(city.GoBattleGoodHero(0, c.point), c.winner < 0 ? 0 : ids[c.winner]) << c.name;
    }
}

TEST_F(CityTest, HeroesWithoutSoldiersToLeadAreNotChosen) {
    WarCity& city = MakeCity(4, 4, 0, 1, {{99, 10}});
    MakeHero(104, 1, city.id);  // leads 200 (resource 100) or 100: none in store
    EXPECT_EQ(city.GoBattleGoodHero(0, 0), 0);
    WarHero& fighter = MakeHero(101, 1, city.id);  // 101 draws on resource 99
    // The type-3 hero is still in the city; the new one wins because the 10 soldiers of kind 99
    // are troops it can lead.
    EXPECT_EQ(city.GoBattleGoodHero(0, 0), fighter.id);
}

TEST_F(CityTest, SackingLowersBuildingsAndClearsOrders) {
    WarCity& city = MakeCity(4, 4, 0, 1);
    city.buildings = {{0, 15}, {1, 3}, {10, 4}};
    city.agent.builds = {0};
    city.agent.targetCity = 9;
    city.CityDestroy();
    // Each building loses more than two thirds of its level: 15 falls to 4, 3 to 0 and 4 to 1. One
    // that reaches 0 keeps its entry, so the city still owns it.
    EXPECT_EQ(city.buildings, (std::map<int32_t, int32_t>{{0, 4}, {1, 0}, {10, 1}}));
    EXPECT_TRUE(city.agent.builds.empty());
    EXPECT_EQ(city.agent.targetCity, 0);
}

// ---- armies sent out of a city ----

struct OutCase {
    const char* name;
    int32_t issuer;
    bool withHero;
    std::vector<int32_t> pairs;  // resource kind, percentage, ...
    bool armyLeaves;
    WarAmounts carried;
};

// Power 1 owns the city, power 3 is its ally and power 2 its enemy. The owner may send soldiers,
// heroes or both; an ally moves its own heroes but none of the host's soldiers. Without a hero, 20
// % of 10000, which is 2000, is enough to leave and 19 % is not. Percentages are held to 0 to 100,
// so 1000 sends the whole store and -50 nothing.
TEST_F(CityTest, SendingAnArmyOut) {
    const OutCase cases[] = {
        {"1999 without heroes stays", 1, false, {100, 19, 99, 0}, false, {}},
        {"2000 without heroes leaves", 1, false, {100, 20}, true, {{100, 2000}}},
        {"a hero alone leaves", 1, true, {}, true, {}},
        {"percentages are clamped", 1, false, {100, 1000, 0, -50}, true, {{100, 10000}}},
        {"an ally leads only its heroes", 3, true, {100, 50}, true, {}},
        {"an ally without heroes does nothing", 3, false, {100, 50}, false, {}},
        {"an enemy does nothing", 2, false, {100, 50}, false, {}},
    };
    for (const OutCase& c : cases) {
        Restart();
        WarCity& city = MakeCity(4, 4, 0, 1, {{0, 100}, {100, 10000}});
        Road(4, 4, 4, 5);
        // An order reads: code 120, city id, target x and y, one more value, the number of heroes,
        // their ids, then the number of values that follow and the pairs of kind and percentage.
        std::vector<int32_t> order = {120, city.id, 4, 5, 0};
        if (c.withHero) {
            WarHero& hero = MakeHero(101, c.issuer, city.id);
            order.insert(order.end(), {1, hero.id});
        } else {
            order.push_back(0);
        }
        // This counts values, not pairs: one pair is announced as 2.
        order.push_back(static_cast<int32_t>(c.pairs.size()));
        order.insert(order.end(), c.pairs.begin(), c.pairs.end());
        war->RunFrame_CityOutArmy(order, war->GetPower(c.issuer));
        ASSERT_EQ(war->Armies().size(), c.armyLeaves ? 1u : 0u) << c.name;
        if (!c.armyLeaves) continue;
        const WarArmy& army = war->Armies().begin()->second;
        // Kinds with an amount of 0 are left out before comparing, so a case lists only what the
        // army really carries.
        WarAmounts carried;
        for (const auto& [kind, amount] : army.resources)
            if (amount) carried[kind] = amount;
        EXPECT_EQ(carried, c.carried) << c.name;
        EXPECT_EQ(army.heroes.size(), c.withHero ? 1u : 0u) << c.name;
        EXPECT_TRUE(city.IsNullHero()) << c.name;
        EXPECT_EQ(army.moving, 1) << c.name;
        EXPECT_EQ(army.path, (std::deque<XY>{{4, 5}})) << c.name;
    }
}

TEST_F(CityTest, OrdersThatAreShortOrNameForeignHeroesAreIgnored) {
    WarCity& city = MakeCity(4, 4, 0, 1, {{100, 10000}});
    WarHero& foreign = MakeHero(101, 3, city.id);
    const std::vector<std::vector<int32_t>> orders = {
        {120, city.id, 4, 5, 0, 1, foreign.id, 0},         // not the issuer's hero
        {120, city.id, 4, 5, 0, 1, 999999, 0},             // not in the city
        {120, city.id, 4, 5, 0, 0, 4, 100, 50},            // pairs cut short
        {120, city.id, 4, 5},                              // cut before the heroes
        {120, city.id + 100, 4, 5, 0, 0, 2, 100, 50},      // no such city
        {120, city.id, 4, 5, 0, 0, -4, 100, 50},           // a negative count reads no pair
    };
    // Every order here must leave the city as it was: one bad hero id or a missing value discards
    // the whole order, not just the part concerned.
    for (const auto& order : orders) war->RunFrame_CityOutArmy(order, p1);
    EXPECT_TRUE(war->Armies().empty());
    EXPECT_EQ(city.Amount(100), 10000);
    // An odd count drops the last value; the rest of a long order is ignored.
    war->RunFrame_CityOutArmy({120, city.id, 4, 5, 0, 0, 3, 100, 50, 7, 1, 2, 3}, p1);
    ASSERT_EQ(war->Armies().size(), 1u);
    // The count of 3 covers 100, 50 and 7. The first two form a pair, 50 % of 10000, and the 7 has
    // no partner.
    EXPECT_EQ(war->Armies().begin()->second.Amount(100), 5000);
}

// A single frame handles all three standing orders and then sets the agent timer to 600. The
// shipment is a percentage of the store, so 50 % of 8000 sends 4000 and keeps 4000, and the target
// may belong to an ally. 4000 soldiers are enough to travel without a hero.
TEST_F(CityTest, StandingOrdersQueueWorkAndShipToAFriendlyCity) {
    WarCity& city = MakeCity(4, 4, 0, 1, {{0, 5000}, {100, 8000}});
    WarCity& target = MakeCity(4, 6, 0, 3);
    Road(4, 4, 4, 5);
    Road(4, 5, 4, 6);
    city.agent.builds = {0};
    city.agent.recruits = {100};
    city.agent.shipments = {{100, 50}};
    city.agent.targetCity = target.id;
    city.RunFrame(false);
    EXPECT_EQ(city.agentTimer, 600);
    EXPECT_EQ(city.buildQueue, (std::vector<int32_t>{0}));
    EXPECT_EQ(city.recruitQueue, (std::vector<int32_t>{100}));
    ASSERT_EQ(war->Armies().size(), 1u);
    const WarArmy& convoy = war->Armies().begin()->second;
    EXPECT_EQ(convoy.Amount(100), 4000);
    EXPECT_EQ(convoy.moveMode, 1);
    EXPECT_EQ(city.Amount(100), 4000);
    WarCity::Agent copy;
    city.CopyAgent(copy);
    EXPECT_EQ(copy.shipments, city.agent.shipments);
    EXPECT_EQ(copy.targetCity, target.id);
}

// The controller exists before its city does and takes that city as its main one, which is where
// its guest heroes are sent. The host's own hero stays behind, so one hero is left in the city.
TEST_F(CityTest, ComputerHeroesInAnAlliesCityMarchHome) {
    WarPowerNpc& npc = MakeNpc(*p3);
    WarCity& home = MakeCity(4, 8, 0, 3);
    WarCity& host = MakeCity(4, 4, 0, 1);
    war->CreateLine(4, 4, 4, 8);
    WarHero& guest = MakeHero(101, 3, host.id);
    MakeHero(102, 1, host.id);
    EXPECT_EQ(npc.mainCity, home.id);
    host.ElseHeroGoHome();
    ASSERT_EQ(war->Armies().size(), 1u);
    const WarArmy& army = war->Armies().begin()->second;
    EXPECT_EQ(army.heroes, (WarIdSet{{guest.id, 0}}));
    EXPECT_EQ(army.path.back(), (XY{4, 8}));
    EXPECT_EQ(host.GetHeroNum(), 1);
}

// The controller's main city passes to the next city it still holds, and becomes -1 once none is
// left. The order matters: the controller is made first, so it learns of each city as it is added.
TEST_F(CityTest, ChangingHandsTellsTheControllers) {
    WarPowerNpc& npc = MakeNpc(*p2);
    WarCity& first = MakeCity(4, 4, 0, 2);
    WarCity& second = MakeCity(8, 4, 1, 2);
    EXPECT_EQ(npc.mainCity, first.id);
    DrainRecords();
    first.PowerChange(p1);
    EXPECT_EQ(first.power, p1);
    EXPECT_EQ(npc.mainCity, second.id);
    EXPECT_EQ(RecordsOf(DrainRecords(), war::kBusFrameEvent, 302), (std::vector<std::vector<int32_t>>{{first.id}}));
    WarHero& keeper = MakeHero(103, 2, second.id);
    // The controller files heroes by type; hero 103 is of type 2, hence the index.
    EXPECT_EQ(npc.heroes[2].at(keeper.id).homeCity, second.id);
    second.PowerChange(p1);
    EXPECT_EQ(npc.mainCity, -1);
    EXPECT_EQ(npc.heroes[2].at(keeper.id).homeCity, second.id);  // homes stay as they were
    // A hero whose type the controller has no role for is not entered.
    xmlHero stranger = *keeper.record;
    // The type is changed on a copy, so the record that keeper points to stays as it is.
    stranger.type = 5;
    npc.AddHero(999001, second.id, &stranger);
    for (const auto& byType : npc.heroes) EXPECT_EQ(byType.count(999001), 0u);
}

}  // namespace

namespace {

// Stores near the int32 limit go through every product and sum of the
// economy; the results wrap as 32-bit two's complement (the sanitizer build
// checks that no step overflows a signed integer).
TEST_F(CityTest, LargeStoresWrapWithoutUndefinedBehaviour) {
    // 2147483642, close enough to the limit that adding 6 already wraps.
    const int32_t big = INT32_MAX - 5;
    WarCity& city = MakeCity(4, 4, 0, 1, {{0, big}, {10, big}, {99, big}, {100, big}});
    WarCity& target = MakeCity(4, 6, 0, 1, {{100, big}});
    war->CreateLine(4, 4, 4, 6);
    city.increaseM({{100, 100}});
    // Additions wrap without a clamp: 2147483742 less 2^32 is -2147483554, so this store is now
    // negative. Only the reducing side stops at zero.
    EXPECT_EQ(city.Amount(100), INT32_MIN + 94);
    city.reduceM({{99, INT32_MIN}});
    EXPECT_EQ(city.Amount(99), 0);  // big - INT32_MIN wraps below zero: clamped
    city.resources[99] = big;
    // amount x percentage wraps before the float step: 100 % of this store
    // is -6, so the order moves nothing; 1 % stays in range.
    EXPECT_EQ(war::Percent(big, 100), -6);
    war->RunFrame_CityOutArmy({120, city.id, 4, 6, 1, 0, 2, 99, 100}, p1);
    EXPECT_TRUE(war->Armies().empty());
    war->RunFrame_CityOutArmy({120, city.id, 4, 6, 1, 0, 2, 99, 1}, p1);
    ASSERT_EQ(war->Armies().size(), 1u);
    EXPECT_EQ(war->Armies().begin()->second.Amount(99), war::Percent(big, 1));
    // The float step is exact to even numbers only at this size; 21474836.42 lands on 21474836.
    EXPECT_EQ(war::Percent(big, 1), 21474836);
    for (int i = 0; i < 5; ++i) city.AddBuildingProduce(0);
    city.buildTimer = 1;
    war->month = 7;
    // Month income and a 20 % soldier loss now run in one frame on these stores, besides the five
    // queued buildings, one of which completes.
    war->disaster = XmlManager::Instance()->GetxmlDisaster(3);
    EXPECT_FALSE(city.RunFrame(true));
    city.AttritionSoldier(INT32_MAX);
    EXPECT_GE(city.Amount(99), 0);
    EXPECT_GE(city.Amount(100), 0);
    EXPECT_EQ(target.GetSoldierNum(), big);
    // The power's soldiers: both cities and the army, summed past INT32_MAX.
    const int64_t soldiers = int64_t{city.Amount(99)} + city.Amount(100) + big + war::Percent(big, 1);
    EXPECT_EQ(p1->GetMoneySoldierTotal(), static_cast<int32_t>(static_cast<uint32_t>(soldiers)));
    city.heroes.clear();
    WarHero& hero = MakeHero(101, 1, city.id, {32767, 32767, 32767, 32767});
    hero.level = 28;
    hero.exp = INT32_MAX - 1;
    // The two amounts add up to 2^32 - 3, which wraps to -3, and the level must not move.
    hero.AddExp(INT32_MAX);
    EXPECT_EQ(hero.level, 28);
    // The attributes are at the int16 maximum, so adding the level's share (84 and 56, three and
    // two times 28) needs a wider type. The total is 890581.
    EXPECT_EQ(hero.GetSoldierMax(), 20 * (32767 + 84) + 7 * (32767 + 56) + 2800 + 1000);
}

}  // namespace
