// Map generation: city placement and its draws, roads, the mirrored half,
// the link cities and the garrisons.
#include <set>

#include "SessionFixture.h"
#include "war/session/WarDump.h"
#include "WarStreamGen.h"
#include "data/XmlManager.h"
#include "war/CommonGame.h"

namespace {

// Renders the war as its start line, the form that also prints the roads, so that two maps can be
// compared as plain strings.
std::string Dump(const WarObject& war) {
    std::string line;
    AppendWarDumpLine(war, WarDumpInput{"start", true, nullptr, nullptr}, line);
    return line;
}

// The smallest opposing pair: a human power with id 1 on team 0 and a computer power with id 2 on
// team 1.
std::vector<WarStreamPower> Duel() { return {HumanPower(1, SessionTest::kUserId, 0), ComputerPower(2, 1)}; }

class MapCreateTest : public SessionTest {};

TEST_F(MapCreateTest, SamePatternPowersAndTableGiveTheSameMap) {
    std::vector<std::string> maps;
    // Seed 5 runs twice and must give equal dumps; seed 6 must give another one, which shows that
    // the table really shapes the map.
    for (uint32_t seed : {5u, 5u, 6u}) {
        Restart();
        StartWar(1, {HumanPower(1, kUserId, 0), HumanPower(2, 9002, 1), ComputerPower(3, 0), ComputerPower(4, 1)},
                 GenerateRandTable(seed, 400));
        maps.push_back(Dump(War()));
        // Negative table values still place every city inside the map.
        for (const auto& [id, city] : War().Cities()) {
            EXPECT_TRUE(city.x >= 2 && city.x < 22 && city.y >= 2 && city.y < 22) << city.x << "," << city.y;
        }
        EXPECT_EQ(War().Cities().size(), 10u);
    }
    EXPECT_EQ(maps[0], maps[1]);
    EXPECT_NE(maps[0], maps[2]);
}

TEST_F(MapCreateTest, EveryCityIsReachableFromEveryOther) {
    StartWar(6, {HumanPower(1, kUserId, 0), ComputerPower(2, 0), ComputerPower(3, 1), ComputerPower(4, 1)},
             GenerateRandTable(11, 500));
    WarObject& war = War();
    ASSERT_GE(war.Cities().size(), 3u);
    const WarCity& first = war.Cities().begin()->second;
    // The first city is also asked for a route to itself, so a route of no steps must still come
    // back non-empty.
    for (const auto& [id, city] : war.Cities()) {
        XYList route;
        war.SelectLine(route, first.x, first.y, city.x, city.y);
        EXPECT_FALSE(route.empty()) << "city " << id;
    }
}

TEST_F(MapCreateTest, SpecialBuildingsGoToTheFirstCitiesUntilThePairsRunOut) {
    StartWar(1, Duel(), GenerateRandTable(3, 400));
    std::map<int32_t, int32_t> special;  // building kind to cities
    int32_t plain = 0;
    for (const auto& [id, city] : War().Cities()) {
        if (city.buildings.size() == 1) ++plain;
        for (const auto& [kind, level] : city.buildings) {
            EXPECT_EQ(level, 0);
            // Kind 0 is left out so that the map counts just the kinds that are dealt out in
            // pairs.
            if (kind != 0) ++special[kind];
        }
    }
    EXPECT_EQ(special, (std::map<int32_t, int32_t>{{10, 2}, {11, 2}}));
    // Two cities with kind 10 and two with kind 11 make four. Had one city taken both kinds, fewer
    // cities would hold more than one building and the plain count would come out too high.
    EXPECT_EQ(plain, static_cast<int32_t>(War().Cities().size()) - 4);
}

TEST_F(MapCreateTest, RecruitKindsFollowTheCityKind) {
    StartWar(1, Duel(), GenerateRandTable(3, 400));
    for (const auto& [id, city] : War().Cities()) {
        const WarIdSet expected = city.KindId() == 2 ? WarIdSet{{100, 0}} : WarIdSet{{99, 0}, {100, 0}};
        EXPECT_EQ(city.recruitKinds, expected) << "kind " << city.KindId();
        EXPECT_GE(city.grade, city.kind->baseGrade);
        EXPECT_LE(city.grade, city.kind->baseGrade + 2);
    }
}

TEST_F(MapCreateTest, OneValueTableStopsAGroupAtItsFirstMiss) {
    StartWar(4, Duel(), {5});
    // Every draw is 5: the first city stands at (7, 7); the next attempt misses
    // and the one after stops the group.
    ASSERT_EQ(War().Cities().size(), 1u);
    // Reading begin() relies on the assertion above, which ends the test when there is no city.
    EXPECT_EQ(War().Cities().begin()->second.x, 7);
    EXPECT_EQ(War().Cities().begin()->second.y, 7);
}

TEST_F(MapCreateTest, SmallMapsEndWithoutLoopingForever) {
    struct Case {
        int32_t pattern;
        size_t cities;
    };
    // 3: too narrow to place anything; 4: two cities; 5: one city.
    for (const Case& c : {Case{3, 0}, Case{4, 2}, Case{5, 1}}) {
        Restart();
        StartWar(c.pattern, Duel(), GenerateRandTable(9, 200));
        ASSERT_EQ(War().Cities().size(), c.cities) << "pattern " << c.pattern;
        // Only pattern 4 has a second city for std::next to reach, so only there is a road
        // checked.
        if (c.cities == 2) {
            const WarCity& a = War().Cities().begin()->second;
            const WarCity& b = std::next(War().Cities().begin())->second;
            XYList route;
            War().SelectLine(route, a.x, a.y, b.x, b.y);
            EXPECT_FALSE(route.empty());
        }
        // Even a war without a single city must get through a frame: the one tick fed here moves
        // frameNum to 1.
        stream.Tick();
        Feed();
        EXPECT_EQ(War().frameNum, 1);
    }
}

TEST_F(MapCreateTest, MirroredPatternBuildsThePointMirror) {
    StartWar(2, Duel(), GenerateRandTable(21, 300));
    WarObject& war = War();
    // The mirror of (x, y) is (20 - x, 19 - y), so (3, 4) goes to (17, 15) and back. Columns use
    // the full width, rows one less than the height.
    const int32_t width = 20, height = 20;
    // Every city of the generated half has its mirror, with the same kind,
    // grade and buildings, and the next ordinal of its group.
    std::vector<const WarCity*> all;
    // The order of iteration matters: with six cities, entry 0 is paired with entry 3, entry 1
    // with entry 4 and entry 2 with entry 5.
    for (const auto& [id, city] : war.Cities()) all.push_back(&city);
    ASSERT_EQ(all.size() % 2, 0u);
    const size_t half = all.size() / 2;
    for (size_t i = 0; i < half; ++i) {
        const WarCity& city = *all[i];
        const WarCity* mirror = war.GetCity(width - city.x, height - 1 - city.y);
        ASSERT_NE(mirror, nullptr);
        EXPECT_EQ(mirror->id, all[half + i]->id);
        EXPECT_EQ(mirror->KindId(), city.KindId());
        EXPECT_EQ(mirror->grade, city.grade);
        EXPECT_EQ(mirror->buildings, city.buildings);
    }
    // The computer power of team 1 holds the mirror of the player's city.
    std::vector<int32_t> own, enemy;
    war.GetPower(1)->GetCityTotal(own);
    war.GetPower(2)->GetCityTotal(enemy);
    ASSERT_EQ(own.size(), 1u);
    ASSERT_EQ(enemy.size(), 1u);
    const WarCity& home = *war.GetCity(own[0]);
    // Compares pointers, so both lookups, one by id and one by cell, must find the very same city
    // object.
    EXPECT_EQ(war.GetCity(enemy[0]), war.GetCity(width - home.x, height - 1 - home.y));
    // Both halves are joined through the link cities.
    XYList route;
    war.SelectLine(route, home.x, home.y, width - home.x, height - 1 - home.y);
    EXPECT_FALSE(route.empty());
}

// A war on the mirrored pattern built by hand, cell by cell.
class MirrorTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadSessionData();
        war.patternInfo = &CommonGame::Instance()->Find(2);
        // With 0 as the only table value, nothing in the hand-made war depends on varying draws.
        war.randTable = {0};
        WarPower& neutral = war.AddPower(10);
        neutral.kind = 2;
        neutral.team = 2;
    }
    // Gives the city to power 10, so SetUp must have added that power first.
    WarCity& City(int32_t x, int32_t y) { return *war.GetCity(war.AddCity(x, y, 0, war.GetPower(10))); }

    HandMadeWar made;
    // Must stay below made, since members are initialised in the order they are declared and this
    // reference is taken from it.
    WarObject& war = made.War();
};

TEST_F(MirrorTest, CityAndRoadAtThreeFourMapToSeventeenFifteen) {
    // The reference is read again after ImageTDUnit has added the mirrored city, so adding cities
    // must not move the ones already stored.
    WarCity& city = City(3, 4);
    city.grade = 7;
    city.buildings = {{0, 2}, {10, 1}};
    int32_t nx = 0, ny = 0;
    ASSERT_EQ(war.GetXY(3, 4, 1, nx, ny), 1);
    war.AddLine(3, 4, nx, ny);
    war.ImageTDUnit();
    const WarCity* mirror = war.GetCity(17, 15);
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(mirror->grade, 7);
    EXPECT_EQ(mirror->buildings, city.buildings);
    ASSERT_NE(war.GetLine(17, 15), nullptr);
    // The road leaves (3, 4) in direction 1, which the point mirror turns into direction 8. It is
    // the only road at the cell, so joins is exactly 8.
    EXPECT_EQ(war.GetLine(17, 15)->joins, 8);
    // The mirrored road leads where direction 8 of the mirror cell points.
    ASSERT_EQ(war.GetXY(17, 15, 8, nx, ny), 1);
    // nx and ny now hold the neighbour of (17, 15), no longer the end of the first road.
    XYList joined;
    war.GetLineJoinLine(17, 15, joined);
    EXPECT_EQ(joined, (XYList{XY{nx, ny}}));
}

TEST_F(MirrorTest, LinkScanTakesCitiesFromTheTopRowDown) {
    City(2, 2);
    City(5, 3);
    City(2, 6);
    war.CreateTDImageLink(0);
    // Link cities are keyed by column, so (2, 2) and (2, 6) compete for key 2. This scan keeps the
    // upper one; the scan with 1 below keeps (2, 6) and has no entry for column 5.
    EXPECT_EQ(war.linkCities, (std::map<int32_t, XY>{{2, XY{2, 2}}, {5, XY{5, 3}}}));
    // Emptied so that the next comparison shows the second scan alone.
    war.linkCities.clear();
    war.CreateTDImageLink(1);
    EXPECT_EQ(war.linkCities, (std::map<int32_t, XY>{{2, XY{2, 6}}}));
}

TEST_F(MapCreateTest, GarrisonsGiveEveryCityItsFirstHeroes) {
    // Power 3 differs from power 2 in its last argument, 0 instead of 3, and must end up without
    // heroes.
    StartWar(1, {HumanPower(1, kUserId, 0, 10, {101, 104}), ComputerPower(2, 1, 10, 3), ComputerPower(3, 1, 10, 0)},
             GenerateRandTable(3, 400));
    WarObject& war = War();
    auto heroesOf = [&](int32_t powerId) {
        // A multiset keeps duplicates, so a hero created twice from one record fails the
        // comparison.
        std::multiset<int32_t> records;
        for (const auto& [id, hero] : war.heroes) {
            if (hero.power->id != powerId) continue;
            records.insert(hero.record->id);
            // unit holds the id of the city where the hero stands; a player's or computer's heroes
            // all start in the first city of their power.
            EXPECT_EQ(hero.unit, CityIdsOf(powerId).front()) << hero.id;
            EXPECT_EQ(hero.exp, powerId == 10 ? 0 : 500) << hero.id;
        }
        return records;
    };
    EXPECT_EQ(heroesOf(1), (std::multiset<int32_t>{101, 104}));
    // Level 10 fields two heroes from pool row 0 and one from row 1.
    EXPECT_EQ(heroesOf(2), (std::multiset<int32_t>{2001, 2002, 2005}));
    EXPECT_TRUE(heroesOf(3).empty());
    for (const auto& [id, city] : war.Cities()) {
        if (city.power->id != 10) continue;
        const std::vector<int32_t>& expected = war.patternInfo->neutralHeroes.at(city.KindId());
        // Created in list order: by the running part of their ids.
        std::map<int32_t, int32_t> byCreation;
        // Full ids need not sort by creation: 101002 comes before 104001, but their running parts
        // 2 and 1 put 104001 first. Two heroes of one city with the same running part would
        // overwrite each other here and fail the comparison.
        for (const auto& [heroId, unused] : city.heroes) byCreation[heroId % 1000] = war.GetHero(heroId)->record->id;
        std::vector<int32_t> records;
        for (const auto& [running, record] : byCreation) records.push_back(record);
        EXPECT_EQ(records, expected) << "city " << id;
    }
    // The players' starting resources come from their level.
    const WarCity& home = *war.GetCity(CityIdsOf(1).front());
    // at throws when resource 0 has no entry, so a missing resource fails the test just as an
    // amount of zero does.
    EXPECT_GT(home.resources.at(0), 0);
}

}  // namespace
