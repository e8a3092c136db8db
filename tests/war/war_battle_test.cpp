// Battlefield combat: point distances, target picks, the damage table,
// resupply, commands, the no-target city attack, the decision and the outcome.
#include "WarFixture.h"

#include "data/XmlManager.h"
#include "war/WarRecords.h"

namespace {

using Points = std::vector<WarBattlefield::HeroInfo>;

class BattleTest : public WarTest {
protected:
    // Two neighbouring cities joined by a road: end 1 at (5,10), end 2 at (5,11).
    WarBattlefield& Open(WarCity& end1, WarCity& end2) {
        Road(end1.x, end1.y, end2.x, end2.y);
        int32_t id = war->AddBattlefield(end1.x, end1.y, end2.x, end2.y);
        WarBattlefield& battlefield = war->battlefields.at(id);
        battlefield.groups[0].city = &end1;
        battlefield.groups[1].city = &end2;
        battlefield.groups[0].founded = end1.founded;
        battlefield.groups[1].founded = end2.founded;
        return battlefield;
    }
    // No automatic placement; both sides fought last frame for powers 1 and 2.
    void Manual(WarBattlefield& battlefield) {
        for (int32_t side = 0; side < 2; ++side) {
            battlefield.groups[side].automatic = 0;
            battlefield.groups[side].power = side == 0 ? p1 : p2;
        }
    }
    // Puts a hero straight onto a point with soldiers of a kind.
    WarHero& Place(WarBattlefield& battlefield, int32_t side, int32_t point, int32_t xmlId, int32_t soldiers,
                   int32_t soldierKind, std::vector<int16_t> attributes = {0, 0, 0, 0}) {
        WarCity* city = battlefield.groups[side].city;
        WarHero& hero = MakeHero(xmlId, city->power->id, city->id, attributes);
        city->reduceH({{hero.id, 0}});
        WarBattlefield::HeroInfo& info = battlefield.groups[side].points[point];
        info.heroId = hero.id;
        info.soldiers = soldiers;
        info.soldierKind = soldierKind;
        info.countdown = 35;
        return hero;
    }
    // No hero is listed by two units.
    void ExpectHeroesListedOnce() {
        for (const auto& [heroId, count] : HeroListings()) EXPECT_EQ(count, 1) << heroId;
    }
};

TEST_F(BattleTest, DistancesBetweenPoints) {
    WarBattlefield& b = Open(MakeCity(5, 10, 0, 1), MakeCity(5, 11, 0, 2));
    Points& own = b.groups[0].points;
    Points& enemy = b.groups[1].points;
    EXPECT_EQ(b.RunFrame_GetInterval(0, 1, 1, 0), 1);  // an uncovered back point counts as a front point
    own[0].heroId = 1;
    EXPECT_EQ(b.RunFrame_GetInterval(0, 1, 1, 0), 2);
    enemy[2].heroId = 1;
    EXPECT_EQ(b.RunFrame_GetInterval(0, 1, 1, 3), 3);
    EXPECT_EQ(b.RunFrame_GetInterval(0, 0, 1, 3), 2);
    EXPECT_EQ(b.RunFrame_GetInterval(0, 0, 1, 2), 1);
}

TEST_F(BattleTest, SoldierKind300HitsEveryNearPointOfTheSameParity) {
    struct Case {
        int32_t draw;
        std::vector<int32_t> hit;
    };
    // Enemy points 0 and 2 stand at distance 1, the covered back points 1 and 3 at distance 2.
    const Case cases[] = {{0, {0, 2}}, {1, {1, 3}}, {2, {0, 2}}, {7, {1, 3}}};
    for (const Case& c : cases) {
        Restart();
        WarBattlefield& b = Open(MakeCity(5, 10, 0, 1), MakeCity(5, 11, 0, 2));
        Place(b, 0, 0, 101, 1000, 300);
        for (int32_t point = 0; point < 4; ++point) Place(b, 1, point, 102, 5000, 100);
        SetRand({0, c.draw});
        DrainRecords();
        std::vector<WarBattlefield::GPValue> fallen;
        ASSERT_TRUE(b.RunFrame_CT_RandAttack(0, 0, fallen));
        std::vector<int32_t> hit;
        for (const auto& attack : RecordsOf(DrainRecords(), war::kBusBattle, 411)) hit.push_back(attack[4]);
        EXPECT_EQ(hit, c.hit) << c.draw;
        EXPECT_TRUE(fallen.empty());
    }
}

TEST_F(BattleTest, NearAndFarListsBySoldierKind) {
    struct Case {
        int32_t kind;
        std::vector<int32_t> draws;  // after the unused first entry
        int32_t target;
    };
    // Enemy point 0 at distance 1, point 1 (covered) at distance 2.
    const Case cases[] = {
        {100, {1}, 0},          // only distance 1 is near
        {203, {1}, 1},          // distances up to 2 are near: the draw picks the second
        {201, {50, 10, 0}, 1},  // one draw per enemy point; distance 2 with a draw of at most 50 is near
        {201, {50, 51, 0}, 0},  // nothing near: the far list [0, 1] is drawn from
    };
    for (const Case& c : cases) {
        Restart();
        WarBattlefield& b = Open(MakeCity(5, 10, 0, 1), MakeCity(5, 11, 0, 2));
        Place(b, 0, 0, 101, 1000, c.kind);
        Place(b, 1, 0, 102, 5000, 100);
        Place(b, 1, 1, 102, 5000, 100);
        std::vector<int32_t> table = {0};
        table.insert(table.end(), c.draws.begin(), c.draws.end());
        SetRand(table);
        DrainRecords();
        std::vector<WarBattlefield::GPValue> fallen;
        ASSERT_TRUE(b.RunFrame_CT_RandAttack(0, 0, fallen));
        auto attacks = RecordsOf(DrainRecords(), war::kBusBattle, 411);
        ASSERT_EQ(attacks.size(), 1u) << c.kind;
        EXPECT_EQ(attacks[0][4], c.target) << c.kind;
    }
}

TEST_F(BattleTest, DamageTable) {
    struct Case {
        const char* name;
        int32_t attackKind, defendKind, distance;
        bool defenderFounded, defenderResting;
        int32_t attackerLevel, rand, damage;
    };
    // Equal (zero) attributes: B(0) = 255. Point count 6.
    const Case cases[] = {
        {"100 on 100 in a map city", 100, 100, 1, false, false, 0, 0, 194},
        {"100 at distance 2", 100, 101, 2, true, false, 0, 0, 102},
        {"201 at distance 2", 201, 300, 2, true, false, 0, 0, 378},
        {"203 on 200", 203, 200, 1, true, false, 0, 0, 267},
        {"101 at distance 3 on a resting 100", 101, 100, 3, false, true, 0, 0, 227},
        {"300 on 201", 300, 201, 1, true, false, 0, 0, 143},
        {"202 without its triple", 202, 100, 1, true, false, 0, 50, 238},
        {"202 with its triple", 202, 100, 1, true, false, 0, 100, 714},
        {"level 10 adds 30 %", 100, 100, 1, false, false, 10, 0, 252},
        {"an unknown kind still does 100", 7, 100, 1, false, false, 0, 0, 100},
    };
    for (const Case& c : cases) {
        Restart();
        WarCity& defendCity = c.defenderFounded ? MakeFounded(5, 11, 2) : MakeCity(5, 11, 0, 2);
        WarBattlefield& b = Open(MakeCity(5, 10, 0, 1), defendCity);
        ASSERT_EQ(b.pointCount, 6);
        // Hero 105 has no growth, so its attributes stay 0 at any level.
        WarHero& attacker = Place(b, 0, 0, 105, 1000, c.attackKind);
        attacker.level = c.attackerLevel;
        WarHero& defender = Place(b, 1, 0, 105, 1000, c.defendKind);
        if (c.defenderResting) defender.SetWorkType(WarHero::WT_Rest);
        SetRand({0, c.rand});
        int32_t damage = -1;
        b.RunFrame_ToHurtA(b.groups[0], b.groups[1], b.groups[0].points[0], b.groups[1].points[0], c.distance, 0,
                           damage);
        EXPECT_EQ(damage, c.damage) << c.name;
        EXPECT_EQ(b.groups[1].points[0].soldiers, 1000 - c.damage) << c.name;
        EXPECT_EQ(p2->soldiersLost, c.damage) << c.name;
        p2->soldiersLost = 0;
    }
}

TEST_F(BattleTest, DamageHasAFloorOf100AndNeverExceedsTheDefendersSoldiers) {
    WarBattlefield& b = Open(MakeCity(5, 10, 0, 1), MakeCity(5, 11, 0, 2));
    Place(b, 0, 0, 101, 1000, 100, {1, 1, 0, 0});
    Place(b, 1, 0, 101, 5000, 100, {1000, 1000, 0, 0});
    Place(b, 1, 2, 101, 30, 100, {1000, 1000, 0, 0});
    int32_t damage = 0;
    b.RunFrame_ToHurtA(b.groups[0], b.groups[1], b.groups[0].points[0], b.groups[1].points[0], 1, 0, damage);
    EXPECT_EQ(damage, 100);
    b.RunFrame_ToHurtA(b.groups[0], b.groups[1], b.groups[0].points[0], b.groups[1].points[2], 1, 0, damage);
    EXPECT_EQ(damage, 30);
    EXPECT_EQ(b.groups[1].points[2].soldiers, 0);
}

TEST_F(BattleTest, AnAttackWithoutTargetsStrikesTheCity) {
    WarCity& attackers = MakeCity(5, 10, 0, 1, {{100, 5000}});
    WarCity& defenders = MakeCity(5, 11, 0, 2, {{100, 300}});
    WarBattlefield& b = Open(attackers, defenders);
    Manual(b);
    WarHero& hero = Place(b, 0, 0, 101, 1000, 100);
    b.groups[0].points[0].countdown = 1;
    SetRand({0, 0});
    DrainRecords();
    EXPECT_FALSE(b.RunFrame());
    EXPECT_EQ(b.soldiersLost[1], 300);
    EXPECT_EQ(p2->soldiersLost, 300);
    EXPECT_EQ(hero.exp, 300);
    auto attacks = RecordsOf(DrainRecords(), war::kBusBattle, 411);
    ASSERT_EQ(attacks.size(), 1u);
    EXPECT_EQ(attacks[0], (std::vector<int32_t>{b.id, 0, 0, 1, 9, 800}));
    // The defenders had nothing left: side 0 won and took the city.
    EXPECT_EQ(b.winnerSide, 0);
    EXPECT_EQ(defenders.power, p1);
}

TEST_F(BattleTest, BothSidesEmptyMeansSideOneWins) {
    WarCity& end1 = MakeFounded(5, 10, 1, {{0, 10}});
    WarCity& end2 = MakeCity(5, 11, 0, 2, {{0, 5}});
    int32_t end1Id = end1.id;
    WarBattlefield& b = Open(end1, end2);
    b.groups[0].power = p1;
    b.groups[1].power = p2;
    EXPECT_FALSE(b.RunFrame());
    EXPECT_EQ(b.winnerSide, 1);
    EXPECT_EQ(war->GetCity(end1Id), nullptr);  // the founded loser is absorbed
    EXPECT_EQ(end2.Amount(0), 15);
    DrainRecords();
    EXPECT_TRUE(b.RunFrame());  // one end empty: over
    EXPECT_EQ(RecordsOf(DrainRecords(), war::kBusBattle, 499), (std::vector<std::vector<int32_t>>{{b.id}}));
}

TEST_F(BattleTest, AGroupsPointCountStaysZeroUntilTheFirstFrameThatFights) {
    // Opened with a grade-6 city: the battlefield has 6 points, its groups
    // count none until a frame passes the end check and copies the number.
    for (bool endsAtOnce : {false, true}) {
        SCOPED_TRACE(endsAtOnce ? "friends before the first frame" : "a fight");
        Restart();
        WarCity& end1 = MakeCity(5, 10, 0, 1, {{100, 5000}});
        WarCity& end2 = MakeCity(5, 11, 0, 2, {{100, 5000}});
        end2.grade = 6;
        WarBattlefield& b = war->battlefields.at(war->AddBattlefield(end1.x, end1.y, end2.x, end2.y));
        EXPECT_EQ(b.pointCount, 6);
        EXPECT_EQ(b.groups[0].points.size(), 6u);
        EXPECT_EQ(b.groups[0].pointCount, 0);
        EXPECT_EQ(b.groups[1].pointCount, 0);
        if (endsAtOnce) end2.PowerChange(p3);
        EXPECT_EQ(b.RunFrame(), endsAtOnce);
        EXPECT_EQ(b.groups[0].pointCount, endsAtOnce ? 0 : 6);
        EXPECT_EQ(b.groups[1].pointCount, endsAtOnce ? 0 : 6);
    }
}

TEST_F(BattleTest, ABattlefieldWhoseCitiesBecomeFriendsEnds) {
    WarCity& end1 = MakeCity(5, 10, 0, 1, {{99, 5000}, {100, 5000}});
    WarCity& end2 = MakeCity(5, 11, 0, 2, {{99, 5000}, {100, 5000}});
    MakeCity(15, 20, 0, 2);  // the enemy team's refuge, far away
    WarBattlefield& b = Open(end1, end2);
    MakeHero(101, 1, end1.id);
    WarHero& foe = MakeHero(101, 2, end2.id);
    SetRand({0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_FALSE(b.RunFrame());  // both heroes take the field
    ASSERT_TRUE(b.groups[0].IsHeroInfo());
    ASSERT_TRUE(b.groups[1].IsHeroInfo());
    const int32_t ownSoldiers = end1.GetSoldierNum();
    end2.PowerChange(p3);  // passes to an ally of end 1
    EXPECT_TRUE(b.RunFrame());
    EXPECT_FALSE(b.groups[0].IsHeroInfo());
    EXPECT_FALSE(b.groups[1].IsHeroInfo());
    EXPECT_EQ(end1.GetSoldierNum(), ownSoldiers);  // end 1's heroes came back with their soldiers
    EXPECT_EQ(end1.GetHeroNum(), 1);
    // End 2's group fought for the old owner: its hero goes to his team's city nearest the centre.
    EXPECT_NE(foe.unit, end2.id);
    EXPECT_TRUE(war->GetCity(foe.unit)->IsHero(foe.id));
    ExpectHeroesListedOnce();
}

TEST_F(BattleTest, AHeroWithNoCityOfHisTeamLeft) {
    WarCity& end1 = MakeCity(5, 10, 0, 1);
    WarCity& end2 = MakeCity(5, 11, 0, 2);
    WarBattlefield& b = Open(end1, end2);
    WarHero& foe = Place(b, 1, 0, 101, 500, 100);
    b.groups[0].power = p1;
    b.groups[1].power = p2;
    end2.PowerChange(p1);  // the team of p2 holds no map city now
    EXPECT_TRUE(b.RunFrame());
    EXPECT_EQ(foe.unit, 0);
    ExpectHeroesListedOnce();
    EXPECT_FALSE(end1.IsHero(foe.id) || end2.IsHero(foe.id));
}

struct CaptureCase {
    const char* name;
    bool winnerFounded;
    bool winnerInSecondBattle;
};

TEST_F(BattleTest, CapturingAMapCityMovesTheWinnerWithoutDuplicates) {
    const CaptureCase cases[] = {
        {"map city winner", false, false},
        {"founded winner", true, false},
        {"winner held in a second battle", false, true},
    };
    for (const CaptureCase& c : cases) {
        Restart();
        const WarAmounts stock = {{0, 700}, {99, 3000}, {100, 4000}};
        WarCity& winner = c.winnerFounded ? MakeFounded(5, 10, 1, stock) : MakeCity(5, 10, 0, 1, stock);
        WarCity& loser = MakeCity(5, 11, 0, 2, {{0, 50}});
        const int32_t winnerId = winner.id, loserId = loser.id;
        MakeHero(101, 1, winner.id);
        MakeHero(102, 1, winner.id);
        if (c.winnerInSecondBattle) {
            MakeCity(4, 9, 0, 2, {{100, 10}});
            Road(5, 10, 4, 9);
            war->AddBattlefield(5, 10, 4, 9);
        }
        WarBattlefield& b = Open(winner, loser);
        int64_t before = 0;
        for (const auto& [id, city] : war->Cities())
            for (const auto& [kind, amount] : city.resources) before += amount;
        SetRand({0, 0, 0, 0, 0, 0});
        EXPECT_FALSE(b.RunFrame()) << c.name;
        EXPECT_EQ(b.winnerSide, 0) << c.name;
        WarCity* captured = war->GetCity(loserId);
        ASSERT_NE(captured, nullptr);
        EXPECT_EQ(captured->power, p1) << c.name;
        ExpectHeroesListedOnce();
        int64_t after = 0;
        for (const auto& [id, city] : war->Cities())
            for (const auto& [kind, amount] : city.resources) after += amount;
        EXPECT_EQ(after, before) << c.name;
        WarCity* stillThere = war->GetCity(winnerId);
        if (c.winnerInSecondBattle) {
            ASSERT_NE(stillThere, nullptr);
            EXPECT_EQ(stillThere->GetHeroNum(), 2) << c.name;
            EXPECT_EQ(captured->GetHeroNum(), 0) << c.name;
            EXPECT_EQ(captured->Amount(0), 50) << c.name;
            continue;
        }
        EXPECT_EQ(captured->GetHeroNum(), 2) << c.name;
        EXPECT_EQ(captured->Amount(0), 750) << c.name;
        for (const auto& [heroId, unused] : captured->heroes) EXPECT_EQ(war->GetHero(heroId)->unit, loserId);
        if (c.winnerFounded) {
            EXPECT_EQ(stillThere, nullptr) << c.name;
        } else {
            ASSERT_NE(stillThere, nullptr);
            EXPECT_TRUE(stillThere->IsNullNull()) << c.name;
        }
    }
}

TEST_F(BattleTest, ResupplyChoosesTheSoldierResource) {
    struct Case {
        int32_t xmlId;  // 101: type 0, leads 100 (res 100) or 101 (res 99); 103: type 2, leads 100 or 200 (res 100)
        WarAmounts stock;
        int32_t taken, kind;
    };
    // Level-0 heroes with zero attributes lead at most 1000; 0.7 x 1000 = 700.
    const Case cases[] = {
        {101, {{99, 701}, {100, 5000}}, 701, 101},
        {101, {{99, 700}, {100, 5000}}, 1000, 100},
        {101, {{99, 10}, {100, 5}}, 10, 101},
        {101, {{100, 5}}, 5, 100},
        {101, {}, 0, 100},  // nothing to take: the kind still follows resource 100
        {103, {{99, 5000}, {100, 701}}, 701, 100},
        {103, {{99, 5000}, {100, 7}}, 1000, 0},
    };
    for (const Case& c : cases) {
        Restart();
        WarCity& own = MakeCity(5, 10, 0, 1, c.stock);
        WarBattlefield& b = Open(own, MakeCity(5, 11, 0, 2));
        WarHero& hero = MakeHero(c.xmlId, 1, own.id, {0, 0, 0, 0});
        WarBattlefield::HeroInfo& point = b.groups[0].points[0];
        DrainRecords();
        b.groups[0].ChangeHeroInfo(point, hero.id);
        EXPECT_EQ(point.soldiers, c.taken) << c.xmlId;
        EXPECT_EQ(point.soldierKind, c.kind) << c.xmlId;
        EXPECT_FALSE(own.IsHero(hero.id));
        auto placed = RecordsOf(DrainRecords(), war::kBusBattle, 410);
        ASSERT_EQ(placed.size(), 1u);
        EXPECT_EQ(placed[0], (std::vector<int32_t>{b.id, 0, 0, hero.id, c.taken, c.kind}));
    }
}

TEST_F(BattleTest, PlacementDelayAndDefaultCommand) {
    WarCity& own = MakeCity(5, 10, 0, 1, {{100, 5000}});
    WarBattlefield& b = Open(own, MakeCity(5, 11, 0, 2));
    WarHero& hero = MakeHero(101, 1, own.id, {0, 0, 0, 0});
    SetRand({0, 69});  // 69 mod 35 = 34: half of it delays the first action
    b.groups[0].ChangeHeroInfo(b.groups[0].points[0], hero.id);
    EXPECT_EQ(b.groups[0].points[0].countdown, 35 + 17);
    EXPECT_EQ(b.groups[0].points[0].command, WarBattlefield::HeroInfo::CT_RandAttack);
    // A point at or below its resupply rate asks for soldiers when the city can help.
    b.groups[0].points[0].soldiers = 500;
    b.groups[0].SetCTDefault(b.groups[0].points[0]);
    EXPECT_EQ(b.groups[0].points[0].command, WarBattlefield::HeroInfo::CT_Supplement);
    own.resources.clear();
    b.groups[0].SetCTDefault(b.groups[0].points[0]);
    EXPECT_EQ(b.groups[0].points[0].command, WarBattlefield::HeroInfo::CT_RandAttack);
}

TEST_F(BattleTest, PlayerCommandsForPoints) {
    WarCity& own = MakeCity(5, 10, 0, 1, {{100, 5000}});
    WarBattlefield& b = Open(own, MakeCity(5, 11, 0, 2));
    WarHero& hero = Place(b, 0, 0, 101, 1000, 100);
    WarHero& spare = MakeHero(101, 1, own.id);
    WarHero& idle = MakeHero(104, 1, 0);  // not in the city
    WarBattlefield::HeroInfo& point = b.groups[0].points[0];
    point.countdown = 20;
    b.SetHeroInfo(0, 0, spare.id, 1, 0, 0);  // not the point's hero
    EXPECT_EQ(point.command, 0);
    b.SetHeroInfo(0, 0, hero.id, 2, idle.id, 0);  // cannot be sent
    EXPECT_EQ(point.command, 0);
    b.SetHeroInfo(0, 0, hero.id, 2, spare.id, 0);
    EXPECT_EQ(point.command, 2);
    EXPECT_EQ(point.countdown, 35);
    point.countdown = 20;
    b.SetHeroInfo(0, 0, hero.id, 1, 0, 0);  // between resupply and change: the countdown runs on
    EXPECT_EQ(point.countdown, 20);
    b.SetHeroInfo(0, 0, hero.id, 0, 0, 0);
    EXPECT_EQ(point.countdown, 35);
    b.SetHeroInfo(2, 0, hero.id, 1, 0, 0);   // no such side
    b.SetHeroInfo(0, 99, hero.id, 1, 0, 0);  // no such point
    EXPECT_EQ(point.command, 0);
}

TEST_F(BattleTest, AnUnknownCommandStaysDue) {
    WarCity& own = MakeCity(5, 10, 0, 1, {{100, 5000}});
    WarCity& foe = MakeCity(5, 11, 0, 2, {{100, 5000}});
    WarBattlefield& b = Open(own, foe);
    Manual(b);
    Place(b, 0, 0, 101, 1000, 100);
    WarBattlefield::HeroInfo& point = b.groups[0].points[0];
    point.command = 9;
    point.countdown = 1;
    SetRand({0, 0});
    for (int frame = 0; frame < 3; ++frame) EXPECT_FALSE(b.RunFrame());
    EXPECT_EQ(point.countdown, -2);
    EXPECT_EQ(war->randIndex, 1);  // one pick per frame, from a one-entry set
    EXPECT_EQ(point.command, 9);
}

TEST_F(BattleTest, TakingPartAndOrientation) {
    WarCity& own = MakeCity(5, 10, 0, 1);
    WarBattlefield& b = Open(own, MakeCity(5, 11, 0, 2));
    EXPECT_TRUE(b.IsOpPower(p1));
    EXPECT_TRUE(b.IsOpPower(p2));
    EXPECT_FALSE(b.IsOpPower(p3));
    EXPECT_TRUE(b.GetPosition());  // end 2 lies in direction 2 of end 1
    b.groups[0].power = p1;
    b.SetAutomatic(p1, 0);
    b.SetAutomatic(p3, 0);
    EXPECT_EQ(b.groups[0].automatic, 0);
    EXPECT_EQ(b.groups[1].automatic, 1);
    b.groups[0].points[0].soldierKind = 101;
    b.groups[0].points[0].soldiers = 40;
    b.groups[0].unitId = own.id;
    WarAmounts counted;
    b.GetCityHeroSoldier(own.id, counted);
    EXPECT_EQ(counted, (WarAmounts{{99, 40}}));
    own.resources = {{99, 2}};
    EXPECT_EQ(own.GetSoldierNum(), 42);
}

}  // namespace

namespace {

TEST_F(BattleTest, TheDefendersGuardFactorMultipliesInDoublePrecision) {
    // A blow at the floor of 100 from a level-0 attacker without a skill on a
    // defender whose power has skill 3 (value3 1500): in a founded city the
    // factor is 1 - (-0.15f) and 100 x 1.1499999910593033 is 114 (in single
    // precision the product rounds to 115); in a map city 1 - 0.15f gives 85.
    for (auto [founded, expected] : {std::pair{true, 114}, std::pair{false, 85}}) {
        Restart();
        WarCity& defendCity = founded ? MakeFounded(5, 11, 2) : MakeCity(5, 11, 0, 2);
        WarBattlefield& b = Open(MakeCity(5, 10, 0, 1), defendCity);
        p2->samsara = XmlManager::Instance()->GetxmlSamsaraSkill(3);
        Place(b, 0, 0, 105, 1000, 7);  // an unknown soldier kind: the floor
        Place(b, 1, 0, 105, 1000, 100);
        int32_t damage = 0;
        b.RunFrame_ToHurtA(b.groups[0], b.groups[1], b.groups[0].points[0], b.groups[1].points[0], 1, 0, damage);
        EXPECT_EQ(damage, expected) << (founded ? "founded" : "map city");
    }
}

TEST_F(BattleTest, SamsaraFactorsAreThoseOfTheHeroesPowers) {
    // An ally's hero (power 3, skill 1) fights from power 1's city, which has no skill.
    WarCity& own = MakeCity(5, 10, 0, 1);
    WarBattlefield& b = Open(own, MakeCity(5, 11, 0, 2));
    p3->samsara = XmlManager::Instance()->GetxmlSamsaraSkill(1);  // value3 1000; hero 105 scores -2
    WarHero& guest = *war->AddHero(105, {0, 0, 0, 0}, p3, own.id);
    own.reduceH({{guest.id, 0}});
    b.groups[0].points[0].heroId = guest.id;
    b.groups[0].points[0].soldiers = 1000;
    b.groups[0].points[0].soldierKind = 100;
    Place(b, 1, 0, 105, 1000, 100);
    int32_t damage = 0;
    b.RunFrame_ToHurtA(b.groups[0], b.groups[1], b.groups[0].points[0], b.groups[1].points[0], 1, 0, damage);
    EXPECT_EQ(damage, 155);  // 194 x (1 - 0.2)
}

TEST_F(BattleTest, ReturningASideToItsCityPostsInOrder) {
    WarCity& own = MakeCity(5, 10, 0, 1);
    WarBattlefield& b = Open(own, MakeCity(5, 11, 0, 2));
    WarHero& first = Place(b, 0, 0, 105, 300, 100);
    WarHero& second = Place(b, 0, 3, 105, 200, 101);
    DrainRecords();
    b.groups[0].HeroInfoNormalToCity();
    WarRecordList records = DrainRecords();
    std::vector<std::vector<int32_t>> seen;
    for (const auto& record : records) seen.push_back({record[1], record[3]});
    const std::vector<std::vector<int32_t>> expected = {
        {103, own.id}, {103, own.id}, {104, own.id}, {412, b.id}, {412, b.id}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(own.Amount(100), 300);
    EXPECT_EQ(own.Amount(99), 200);
    EXPECT_TRUE(own.IsHero(first.id) && own.IsHero(second.id));
    EXPECT_FALSE(b.groups[0].IsHeroInfo());
}

TEST_F(BattleTest, AFallenPointRestsItsHeroAndLeavesTheFrame) {
    WarCity& own = MakeCity(5, 10, 0, 1, {{100, 5000}});
    WarCity& foe = MakeCity(5, 11, 0, 2, {{100, 5000}});
    WarBattlefield& b = Open(own, foe);
    Manual(b);
    Place(b, 0, 0, 105, 1000, 100);
    WarHero& victim = Place(b, 1, 0, 105, 50, 100);
    b.groups[0].points[0].countdown = 1;
    b.groups[1].points[0].countdown = 1;
    SetRand({0, 0, 0});  // the first pick is side 0's point; its blow fells side 1's point
    DrainRecords();
    EXPECT_FALSE(b.RunFrame());
    EXPECT_EQ(b.heroesLost[1], 1);
    EXPECT_EQ(b.soldiersLost[1], 50);
    EXPECT_EQ(victim.workType, WarHero::WT_Rest);
    EXPECT_TRUE(foe.IsHero(victim.id));
    EXPECT_EQ(b.groups[1].points[0].heroId, 0);
    WarRecordList records = DrainRecords();
    EXPECT_EQ(RecordsOf(records, war::kBusBattle, 411).size(), 1u);  // the fallen point did not act
    EXPECT_EQ(RecordsOf(records, war::kBusBattle, 412), (std::vector<std::vector<int32_t>>{{b.id, 1, 0}}));
}

TEST_F(BattleTest, MarchOrdersTurnAmountsIntoPercentages) {
    WarPowerNpc& npc = MakeNpc(*p1);
    WarCity& origin = MakeCity(5, 10, 0, 1, {{100, 1000}, {99, 10}});
    war->CreateLine(5, 10, 5, 14);
    WarHero& hero = MakeHero(105, 1, origin.id);
    npc.CityGoAciton(origin, p1, 5, 14, {{hero.id, 0}}, {{100, 333}, {99, 50}, {10, -5}});
    ASSERT_EQ(war->Armies().size(), 1u);
    const WarArmy& army = war->Armies().begin()->second;
    EXPECT_EQ(army.Amount(100), 330);  // 33 %
    EXPECT_EQ(army.Amount(99), 10);    // wanted more than the stock: all of it
    EXPECT_EQ(army.moveMode, 1);
    EXPECT_EQ(army.path.back(), (XY{5, 14}));
}

}  // namespace

namespace {

TEST_F(BattleTest, TripleDamageAgainstADefenderWithoutAMaximumCountsRatioZero) {
    auto blow = [this](int32_t draw) {
        Restart();
        WarBattlefield& b = Open(MakeCity(5, 10, 0, 1), MakeFounded(5, 11, 2));
        Place(b, 0, 0, 105, 1000, 202);
        WarHero& defender = Place(b, 1, 0, 105, 1000, 100, {-50, 0, 0, 0});
        EXPECT_EQ(defender.GetSoldierMax(), 0);
        SetRand({0, draw});
        int32_t damage = 0;
        b.RunFrame_ToHurtA(b.groups[0], b.groups[1], b.groups[0].points[0], b.groups[1].points[0], 1, 0, damage);
        return damage;
    };
    // Chance int(1 x (6 x 0.1 x 130)) = 78: a draw of 78 triples, 79 does not.
    const int32_t plain = blow(79);
    EXPECT_EQ(blow(78), 3 * plain);
    EXPECT_GT(plain, 100);
}

TEST_F(BattleTest, AHeroTypeBelowZeroResuppliesLikeAFighter) {
    WarCity& own = MakeCity(5, 10, 0, 1, {{99, 5000}, {100, 5000}});
    WarBattlefield& b = Open(own, MakeCity(5, 11, 0, 2));
    WarHero& hero = MakeHero(101, 1, own.id, {0, 0, 0, 0});
    xmlHero odd = *hero.record;
    odd.type = -1;
    hero.record = &odd;
    b.groups[0].ChangeHeroInfo(b.groups[0].points[0], hero.id);
    EXPECT_EQ(b.groups[0].points[0].soldierKind, 101);  // drawn from resource 99, as types 0 and 1 do
}

}  // namespace
