// The world model: random draws, grid geometry, roads, ids, lookups,
// creation and removal, hostility and sight.
#include "WarFixture.h"

#include <cmath>
#include <cstring>
#include <random>
#include <tuple>

#include "app/ExternGeometry.h"
#include "data/XmlManager.h"
#include "war/WarArith.h"
#include "war/WarRecords.h"

namespace {

using WorldTest = WarTest;

// Each draw moves the index on before it reads, so a fresh table gives its second entry first and
// reaches entry 0 only after wrapping. That is why other tests put a filler value at the front of
// their tables.
TEST_F(WorldTest, WarRandStartsAtTheSecondEntryAndWraps) {
    SetRand({7, 8, 9});
    std::vector<int32_t> drawn;
    for (int i = 0; i < 5; ++i) drawn.push_back(war->WarRand());
    EXPECT_EQ(drawn, (std::vector<int32_t>{8, 9, 7, 8, 9}));
}

// With no entries there is nothing to wrap around, so the draw must return before it touches the
// index. The index is set to 3 by hand so that either a step forward or a reset to 0 would show.
TEST_F(WorldTest, WarRandOnAnEmptyTableGivesZeroAndKeepsItsIndex) {
    SetRand({});
    war->randIndex = 3;
    EXPECT_EQ(war->WarRand(), 0);
    EXPECT_EQ(war->randIndex, 3);
}

TEST_F(WorldTest, PixelToCellExamples) {
    struct Case {
        double px, py;
        XY cell;
    };
    // In block (0,0) the border between two cells runs from (54,0) to (0,27), so at x = 27 it lies
    // at y = 13.5: pixel row 13 belongs to cell (0,0) and row 14 to (0,1). The points (0,0),
    // (54,27) and (108,0) are exact cell centres. At (-40,-40) the row truncates to -1, whose
    // remainder by 2 is -1, so neither parity rule applies.
    const Case cases[] = {
        {27, 13, {0, 0}}, {27, 14, {0, 1}}, {81, 6, {1, 0}}, {53.9, 13.4, {0, 1}},
        {0, 0, {0, 0}},   {54, 27, {0, 1}}, {108, 0, {1, 0}}, {-40, -40, {0, -1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WarObject::GetGeXY(c.px, c.py), c.cell) << c.px << "," << c.py;
    }
}

// The cell under a pixel as the rules work it out, test by test.
XY ReferencePixelCell(double px, double py) {
    // The triangle test must count its own border as inside: the centre of an even-row cell falls
    // on the corner (0,0) of a triangle, and would otherwise go to the row below.
    auto inside = [](float ax, float ay, float bx, float by, float cx, float cy, float x, float y) {
        return externPointinTriangle(PointVector3{ax, ay, 0.0f}, PointVector3{bx, by, 0.0f},
                                     PointVector3{cx, cy, 0.0f}, PointVector3{x, y, 0.0f});
    };
    // Truncation is toward zero, so pixels from -26 to 26 all share block row 0 and the blocks
    // next to the origin are wider than the rest.
    const int32_t gx = war::TruncD(px / 108.0), gy = war::TruncD(py / 27.0);
    // The fraction is dropped before the remainder is taken, so (53.9, 13.4) is judged as the
    // whole pixel (53, 13).
    const float rx = static_cast<float>(war::TruncD(px) % 108), ry = static_cast<float>(war::TruncD(py) % 27);
    // In an even row the cell centres sit on the top corners of the block and the next row's
    // centre is in the middle of its lower edge, so each half is cut by one diagonal and what lies
    // below it belongs to row gy + 1.
    if (gy % 2 == 0) {
        if (rx <= 54.0f) return inside(0, 0, 54, 0, 0, 27, rx, ry) ? XY{gx, gy} : XY{gx, gy + 1};
        return inside(54, 0, 108, 27, 54, 27, rx, ry) ? XY{gx, gy + 1} : XY{gx + 1, gy};
    }
    // In an odd row the diagonals are mirrored: the row's own centre is in the middle of the upper
    // edge, and the two lower corners are the centres of cells gx and gx + 1 in the next row.
    if (gy % 2 == 1) {
        if (rx <= 54.0f) return inside(0, 0, 54, 27, 0, 27, rx, ry) ? XY{gx, gy + 1} : XY{gx, gy};
        return inside(54, 27, 108, 0, 54, 0, rx, ry) ? XY{gx, gy} : XY{gx + 1, gy + 1};
    }
    // Reached only for negative odd rows, where gy % 2 is -1; there the block itself is taken as
    // the cell without looking at the triangles.
    return XY{gx, gy};
}

TEST_F(WorldTest, PixelToCellAgreesWithTheTrianglesEverywhere) {
    // Every whole pixel of two blocks in each row parity, points just off each
    // whole pixel, and the blocks left of and above the origin.
    const float offsets[] = {0.0f, 0.25f, 0.5f, 0.999f};
    // The ranges cover two blocks on each side of x = 0, and two block rows above and four below y
    // = 0. With the offsets that makes about 560,000 points, so the check stops the test at the
    // first mismatch.
    for (int32_t x = -216; x < 216; ++x) {
        for (int32_t y = -54; y < 108; ++y) {
            for (float dx : offsets) {
                for (float dy : {0.0f, 0.5f}) {
                    const float px = static_cast<float>(x) + dx, py = static_cast<float>(y) + dy;
                    ASSERT_EQ(WarObject::GetGeXY(px, py), ReferencePixelCell(px, py)) << px << "," << py;
                }
            }
        }
    }
}

TEST_F(WorldTest, PixelToCellAgreesWithTheTrianglesOnBlockEdgesFarAndNear) {
    // Single-precision positions on, just below and just above every block
    // edge far beyond any map, and near the end of int32.
    auto check = [](float px, float py) {
        ASSERT_EQ(WarObject::GetGeXY(px, py), ReferencePixelCell(px, py)) << px << "," << py;
    };
    // The largest edge is 108 * 39999 = 4,319,892, well under 2^24, so each edge is an exact float
    // and its two neighbours really lie on either side of it.
    for (int32_t k = 0; k < 40000; ++k) {
        for (float edge : {static_cast<float>(108 * k), static_cast<float>(27 * k)}) {
            for (float p : {edge, std::nextafter(edge, 0.0f), std::nextafter(edge, 1e30f)}) {
                check(p, 13.0f);
                check(40.0f, p);
            }
        }
    }
    // 2147483520 is the largest float below 2^31. The last two values no longer fit an int32, so
    // both calculations must also agree on how they convert a number out of range.
    for (float p : {2147483520.0f, std::nextafter(2147483648.0f, 0.0f), 2147483648.0f, 3e9f})
        for (float q : {0.0f, 26.99f, p}) {
            check(p, q);
            check(q, p);
        }
}

// Going from cell to pixel and back must give the same cell. Centres fall exactly on block edges,
// where a wrong choice on a tie shows at once: cell (6,7) has its centre at (702,189), which
// leaves rx = 54 and ry = 0.
TEST_F(WorldTest, TheCentreOfEveryCellIsInThatCell) {
    for (int32_t x = 0; x < war->Width(); ++x) {
        for (int32_t y = 0; y < war->Height(); ++y) {
            auto [px, py] = WarObject::GetXYB(x, y);
            EXPECT_EQ(WarObject::GetGeXY(px, py), (XY{x, y})) << x << "," << y;
        }
    }
}

TEST_F(WorldTest, NeighboursByDirectionOnEvenAndOddRows) {
    struct Case {
        int32_t x, y, dir;
        XY expected;
    };
    // The directions are the bits 1 down-left, 2 down-right, 4 up-left and 8 up-right. Odd rows
    // are shifted right by half a cell, so the same direction changes x differently: down-left
    // from (5,4) is (4,5), but from (5,5) it is (5,6).
    const Case cases[] = {{5, 4, 1, {4, 5}}, {5, 4, 2, {5, 5}}, {5, 4, 4, {4, 3}}, {5, 4, 8, {5, 3}},
                          {5, 5, 1, {5, 6}}, {5, 5, 2, {6, 6}}, {5, 5, 4, {5, 4}}, {5, 5, 8, {6, 4}}};
    for (const Case& c : cases) {
        int32_t nx = -1, ny = -1;
        ASSERT_EQ(war->GetXY(c.x, c.y, c.dir, nx, ny), 1);
        EXPECT_EQ((XY{nx, ny}), c.expected);
        // GetPosition undoes GetXY: given the two cells it must return the direction that led from
        // one to the other.
        EXPECT_EQ(war->GetPosition(c.x, c.y, nx, ny), c.dir);
        auto [ax, ay] = WarObject::GetXYB(c.x, c.y);
        auto [bx, by] = WarObject::GetXYB(nx, ny);
        EXPECT_EQ(std::abs(bx - ax), 54.0f);
        EXPECT_EQ(std::abs(by - ay), 27.0f);
    }
    int32_t nx = 99, ny = 99;
    EXPECT_EQ(war->GetXY(0, 0, 4, nx, ny), 0);  // off the map: unchanged
    EXPECT_EQ(nx, 99);
    EXPECT_EQ(war->GetXY(3, 3, 3, nx, ny), 1);  // not a direction: the cell itself
    EXPECT_EQ((XY{nx, ny}), (XY{3, 3}));
    // Two cells of the same row never touch by an edge, so there is no direction between them.
    EXPECT_EQ(war->GetPosition(3, 3, 5, 3), 0);
}

TEST_F(WorldTest, SpaceSizesAndCorners) {
    struct Case {
        int32_t x, y, r;
        size_t cells;
    };
    // Away from the map edge a radius r covers (r+1)^2 + r^2 cells: r = 4 gives 25 + 16 = 41. At
    // (0,0) only the cell itself and (0,1) remain of the five. With INT32_MAX, adding the radius
    // to a coordinate would overflow, so it has to be limited first.
    const Case cases[] = {{10, 10, 0, 1}, {10, 10, 1, 5}, {10, 10, 2, 13}, {10, 11, 4, 41},
                          {0, 0, 1, 2},   {0, 0, 0, 1},   {19, 23, 1, 2},  {10, 10, -1, 0},
                          {10, 10, INT32_MAX, 20 * 24}};  // a huge sight radius: the whole map
    for (const Case& c : cases) {
        WarCellMap space;
        war->GetSpace(c.x, c.y, c.r, space);
        size_t count = 0;
        for (const auto& [x, column] : space) count += column.size();
        EXPECT_EQ(count, c.cells) << c.x << "," << c.y << " r" << c.r;
    }
    WarCellMap corner;
    war->GetSpace(0, 0, 1, corner);
    // The size is checked before corner[0] is used, because operator[] would add a missing column.
    // A single column shows that GetSpace leaves no empty entries for x values off the map.
    EXPECT_EQ(corner.size(), 1u);
    EXPECT_TRUE(corner[0].count(0) && corner[0].count(1));
}

TEST_F(WorldTest, SpaceMatchesTheCentreDistanceRule) {
    for (int32_t r = 0; r <= 5; ++r) {
        WarCellMap space;
        war->GetSpace(9, 12, r, space);
        auto [cx, cy] = WarObject::GetXYB(9, 12);
        for (int32_t x = 0; x < war->Width(); ++x) {
            for (int32_t y = 0; y < war->Height(); ++y) {
                auto [px, py] = WarObject::GetXYB(x, y);
                // Half a cell is 54 by 27 pixels, so the radius counts half-cell steps on each
                // axis separately and the area is a rectangle in pixels.
                bool inside = std::abs(px - cx) <= r * 54.0f && std::abs(py - cy) <= r * 27.0f;
                // Asking count(x) first keeps space[x] from adding empty columns to the map under
                // test.
                bool listed = space.count(x) && space[x].count(y);
                EXPECT_EQ(listed, inside) << x << "," << y << " r" << r;
            }
        }
    }
}

TEST_F(WorldTest, RoadsZigzagAndLayingTwiceChangesNothing) {
    war->CreateLine(2, 4, 5, 4);
    // ForEach is expected to go by x and then by y, since the snapshot is compared as an ordered
    // list.
    auto snapshot = [this] {
        std::vector<std::array<int32_t, 3>> cells;
        war->Lines().ForEach([&cells](int32_t, int32_t, const WarLine& line) {
            cells.push_back({line.x, line.y, line.joins});
        });
        return cells;
    };
    auto first = snapshot();
    // (2,4) -2-> (2,5) -8-> (3,4) -2-> (3,5) -8-> (4,4) -2-> (4,5) -8-> (5,4)
    const std::vector<std::array<int32_t, 3>> expected = {{2, 4, 2}, {2, 5, 8 | 4}, {3, 4, 2 | 1}, {3, 5, 8 | 4},
                                                          {4, 4, 2 | 1}, {4, 5, 8 | 4}, {5, 4, 1}};
    EXPECT_EQ(first, expected);
    // The join bits must be set and not added: a second 2 added to the first would make 4, which
    // is another direction.
    war->CreateLine(2, 4, 5, 4);
    EXPECT_EQ(snapshot(), first);
    XYList joined;
    war->GetLineJoinLine(3, 4, joined);
    // Joined cells come in the order of their direction bits, here 1 and then 2.
    EXPECT_EQ(joined, (XYList{{2, 5}, {3, 5}}));
}

TEST_F(WorldTest, RoadsAreUndirected) {
    war->CreateLine(8, 3, 2, 15);
    // Whatever path the road takes over this longer distance, each neighbour a cell names must
    // name that cell in return, or the road could be followed one way only.
    war->Lines().ForEach([this](int32_t x, int32_t y, const WarLine&) {
        XYList joined;
        war->GetLineJoinLine(x, y, joined);
        for (const XY& n : joined) {
            XYList back;
            war->GetLineJoinLine(n.x, n.y, back);
            EXPECT_NE(std::find(back.begin(), back.end(), XY{x, y}), back.end());
        }
    });
    EXPECT_TRUE(war->IsLine(2, 15));
}

TEST_F(WorldTest, IdsAndHeroIds) {
    WarCity& city = MakeCity(5, 5, 0, 1);
    EXPECT_EQ(city.id, 2);
    WarHero& hero = MakeHero(101, 1, city.id);
    // Heroes draw from the same counter as cities and armies, and their record number is put in
    // front: 101 * 1000 + 3. The army that follows therefore gets 4.
    EXPECT_EQ(hero.id, 101003);
    EXPECT_EQ(hero.unit, city.id);
    EXPECT_TRUE(city.IsHero(hero.id));
    EXPECT_TRUE(p1->heroIds.count(hero.id));
    int32_t army = war->AddArmy(p1, 5, 5, {}, {});
    EXPECT_EQ(army, 4);
    // A hero without a record is skipped and costs no id.
    EXPECT_EQ(war->AddHero(999, {1, 2, 3, 4}, p1, city.id), nullptr);
    // The counter holds the last id given out, so it still reads 4 after the refused hero.
    EXPECT_EQ(war->nextId, 4);
}

TEST_F(WorldTest, BattlefieldPairKeyIsSymmetric) {
    EXPECT_EQ(WarObject::GetPairKey(3, 4, 3, 5), WarObject::GetPairKey(3, 5, 3, 4));
    // A cell is numbered y * 256 + x, and here the lower number goes into the upper 16 bits: 1027
    // * 65536 + 1283, whichever end is named first.
    EXPECT_EQ(WarObject::GetPairKey(3, 4, 3, 5), (4 * 256 + 3) * 65536 + (5 * 256 + 3));
    MakeCity(3, 4, 0, 1);
    MakeCity(3, 5, 1, 2);
    int32_t first = war->AddBattlefield(3, 4, 3, 5);
    // Naming the ends the other way round finds the battlefield already there, and the first
    // call's order of ends stays.
    int32_t second = war->AddBattlefield(3, 5, 3, 4);
    EXPECT_EQ(first, second);
    EXPECT_EQ(war->battlefields.size(), 1u);
    const WarBattlefield& battlefield = war->battlefields.at(first);
    EXPECT_EQ(battlefield.pointCount, 4);  // the second cell's map city grade wins
    EXPECT_EQ((XY{battlefield.end1X, battlefield.end1Y}), (XY{3, 4}));
    // Each side faces the other: from (3,4) the enemy is down-right, from (3,5) it is up-left.
    EXPECT_EQ(battlefield.groups[0].direction, 2);
    EXPECT_EQ(battlefield.groups[1].direction, 4);
}

TEST_F(WorldTest, OpeningABattlefieldPostsTheAttackNewsAndTheEvent) {
    WarCity& a = MakeFounded(3, 5, 2);
    WarCity& b = MakeCity(3, 4, 0, 1);
    // Creating cities may post records of its own, so the queue is emptied before the call under
    // test.
    DrainRecords();
    int32_t id = war->AddBattlefield(a.x, a.y, b.x, b.y);
    WarRecordList records = DrainRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0][0], static_cast<int32_t>(war::kBusWorldInfo));
    // The first entry names the bus and the rest is the message, 280 bytes or 70 integers. The
    // second number of a message is its length in bytes, counting itself: the three-integer event
    // below says 12.
    EXPECT_EQ(records[0].size(), 1u + 280 / 4);
    EXPECT_EQ(std::vector<int32_t>(records[0].begin() + 1, records[0].begin() + 7),
              (std::vector<int32_t>{3, 280, 1, 1, 0, 0}));
    // Six integers precede the name, so it starts at entry 7 and is read in place up to its zero
    // byte.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&records[0][7])), b.name);
    EXPECT_EQ(records[1], (std::vector<int32_t>{static_cast<int32_t>(war::kBusFrameEvent), 400, 12, id}));
    EXPECT_EQ(war->battlefields.at(id).pointCount, 6);
}

TEST_F(WorldTest, DeleteCityRemovesOnlyFoundedCities) {
    WarCity& map = MakeCity(4, 4, 0, 1);
    WarCity& founded = MakeFounded(4, 6, 1);
    // The ids are copied because the reference to the founded city cannot be used once that city
    // is deleted.
    int32_t mapId = map.id, foundedId = founded.id;
    DrainRecords();
    war->DeleteCity(mapId);
    EXPECT_NE(war->GetCity(mapId), nullptr);
    EXPECT_TRUE(DrainRecords().empty());
    war->DeleteCity(foundedId);
    EXPECT_EQ(war->GetCity(foundedId), nullptr);
    EXPECT_FALSE(war->IsCity(4, 6));
    EXPECT_EQ(RecordsOf(DrainRecords(), war::kBusFrameEvent, 301), (std::vector<std::vector<int32_t>>{{foundedId}}));
}

TEST_F(WorldTest, FriendshipGoesByTeam) {
    struct Case {
        const WarPower* a;
        const WarPower* b;
        bool friends;
    };
    // Powers 1 and 3 share a team and power 2 is on another. A missing power is no friend even to
    // another missing one.
    const Case cases[] = {{p1, p1, true},      {p1, p3, true},        {p1, p2, false},
                          {p1, nullptr, false}, {nullptr, nullptr, false}, {neutral, p1, false}};
    for (const Case& c : cases) EXPECT_EQ(war->IsPowerFF(c.a, c.b), c.friends);
}

TEST_F(WorldTest, HostilityOfCitiesAndArmiesOnJoinedCells) {
    Road(5, 5, 5, 6);
    Road(5, 5, 4, 4);
    MakeCity(5, 6, 0, 2);
    EXPECT_TRUE(war->IsHostile(5, 6, p1));
    EXPECT_FALSE(war->IsHostile(5, 6, p2));
    EXPECT_TRUE(war->AroundIsHostile(5, 5, p1));
    XYList dangerous;
    war->GetDangerous(p1, 5, 5, dangerous);
    EXPECT_EQ(dangerous, (XYList{{5, 6}}));
    // An army counts for hostility but not as a danger.
    war->AddArmy(p2, 4, 4, {}, {});
    EXPECT_TRUE(war->IsHostile(4, 4, p1));
    EXPECT_TRUE(war->IsHostile(4, 4, p3));
    // The list is emptied so that the (5,6) found earlier cannot make up the expected count.
    dangerous.clear();
    war->GetDangerous(p1, 5, 5, dangerous);
    EXPECT_EQ(dangerous.size(), 1u);
    std::vector<int32_t> armies;
    war->GetArmy(4, 4, armies);
    EXPECT_EQ(armies.size(), 1u);
}

TEST_F(WorldTest, ACitysJoinedCitiesFollowTheCitiesAndRoadsNextDoor) {
    // (5,5) is in an odd row: its neighbours are (5,6), (6,6), (5,4) and (6,4).
    WarCity& hub = MakeCity(5, 5, 0, 1);
    Road(5, 5, 5, 6);
    Road(5, 5, 5, 4);
    // The cities on the joined cells, looked up afresh.
    auto expected = [&] {
        XYList cells;
        war->GetLineJoinLine(hub.x, hub.y, cells);
        std::vector<int32_t> ids;
        for (const XY& cell : cells)
            if (const WarCity* city = war->GetCity(cell.x, cell.y)) ids.push_back(city->id);
        return ids;
    };
    // JoinedCities returns pointers, so the ids are read out at once and nothing is held across
    // the next change.
    auto cached = [&] {
        std::vector<int32_t> ids;
        for (const WarCity* city : war->JoinedCities(hub)) ids.push_back(city->id);
        return ids;
    };
    EXPECT_TRUE(cached().empty());
    const int32_t below = MakeFounded(5, 6, 2, {{100, 5}}).id;
    EXPECT_EQ(cached(), expected());
    const int32_t above = MakeCity(5, 4, 1, 2).id;
    // The order is checked against fixed ids here: below lies in direction 1 and above in
    // direction 4.
    EXPECT_EQ(cached(), (std::vector<int32_t>{below, above}));
    MakeCity(6, 4, 1, 2);  // a neighbour without a road
    EXPECT_EQ(cached(), expected());
    // Only a road is added and no city changes, yet the list must now include the city at (6,4).
    Road(5, 5, 6, 4);
    EXPECT_EQ(cached(), expected());
    // The fixed sizes guard against both lookups missing the same city and still agreeing.
    EXPECT_EQ(cached().size(), 3u);
    war->DeleteCity(below);
    EXPECT_EQ(cached(), expected());
    EXPECT_EQ(cached().size(), 2u);
    MakeFounded(5, 6, 1, {{100, 5}});
    EXPECT_EQ(cached(), expected());
}

TEST_F(WorldTest, RecentlyCitySkipsFoundedExcludedAndForeignCities) {
    WarCity& near = MakeCity(5, 5, 0, 1);
    WarCity& far = MakeCity(15, 20, 0, 3);
    MakeCity(6, 6, 0, 2);
    MakeFounded(5, 7, 1);
    EXPECT_EQ(war->GetRecentlyCity(p1, 5, 6, 0), &near);
    // With the nearest city excluded the answer is the ally's far city, although the enemy at
    // (6,6) and the founded city at (5,7) are much closer. An excluded id of 0 rules out nothing.
    EXPECT_EQ(war->GetRecentlyCity(p1, 5, 6, near.id), &far);
    EXPECT_EQ(war->GetRecentlyCity(neutral, 5, 6, 0), nullptr);
}

TEST_F(WorldTest, CityNamesOfMapKindsAreNotDrawnTwice) {
    war->cityNamePool[0] = {0, 1};
    war->cityNamePool[3] = {0};
    // The draws are 1, 1, 5 and then 0 after wrapping. The first 1 picks position 1 of two names;
    // that name leaves the pool, so the second 1 can only mean position 0.
    SetRand({0, 1, 1, 5});
    std::string first = war->GetRandCityName(0);   // draw 1: position 1
    std::string second = war->GetRandCityName(0);  // draw 1: position 0 of the rest
    EXPECT_EQ(first, "Brisk");
    EXPECT_EQ(second, "Ardenne");
    EXPECT_EQ(war->GetRandCityName(3), "Camp");
    EXPECT_EQ(war->GetRandCityName(3), "Camp");  // founded-city names repeat
    EXPECT_EQ(war->cityNamePool[3].size(), 1u);
}

TEST_F(WorldTest, ExhaustedOrEmptyNamePoolsStillDrawAndFallBack) {
    war->cityNamePool[1] = {};
    SetRand({0, 1, 2});
    EXPECT_EQ(war->GetRandCityName(1), "Corran");  // exhausted: the kind's first name
    // The index moves on even with nothing to choose from, so later draws do not depend on how
    // many names are left.
    EXPECT_EQ(war->randIndex, 1);
    EXPECT_EQ(war->GetRandCityName(2), "");  // a kind without names
    EXPECT_EQ(war->randIndex, 2);
}

TEST_F(WorldTest, SettlingJoinsAFriendOrTheNearestFriendOrFounds) {
    WarCity& own = MakeCity(5, 5, 0, 1);
    WarCity& ally = MakeCity(8, 8, 0, 3);
    WarCity& enemy = MakeCity(12, 12, 0, 2);
    WarHero& hero = MakeHero(101, 1, own.id);
    // The hero leaves his city first, so that he is not listed by two units once AddCityS places
    // him.
    own.reduceH({{hero.id, 0}});
    EXPECT_EQ(war->AddCityS(p1, 8, 8, {{hero.id, 0}}, {{100, 50}}, {-1, -1}), ally.id);
    EXPECT_TRUE(ally.IsHero(hero.id));
    EXPECT_EQ(hero.unit, ally.id);
    EXPECT_EQ(ally.Amount(100), 50);
    // On an enemy city, the nearest friendly map city takes the units.
    EXPECT_EQ(war->AddCityS(p1, 12, 12, {}, {{0, 7}}, {-1, -1}), ally.id);
    EXPECT_EQ(enemy.Amount(0), 0);
    // On an enemy city with no friendly map city, the units are lost.
    EXPECT_EQ(war->AddCityS(neutral, 12, 12, {}, {{0, 7}}, {-1, -1}), 0);
    // A free cell gets a founded city remembering the destination.
    int32_t founded = war->AddCityS(p2, 2, 2, {}, {{100, 3}}, {9, 9});
    const WarCity& camp = *war->GetCity(founded);
    EXPECT_EQ(camp.founded, 1);
    EXPECT_EQ(camp.grade, 8);
    EXPECT_EQ(camp.KindId(), 3);
    EXPECT_EQ(camp.target, (XY{9, 9}));
    EXPECT_EQ(war->GetCity(2, 2), &camp);
}

TEST_F(WorldTest, ArmyNameAndPlacement) {
    WarCity& city = MakeCity(6, 7, 0, 1);
    WarHero& b = MakeHero(102, 1, city.id);
    MakeHero(101, 1, city.id);
    int32_t convoy = war->AddArmy(p1, 6, 7, {}, {{100, 1}});
    // The city took id 2 and hero 102 id 3, which makes the other hero 101004. He gives the army
    // its name although he is listed second.
    int32_t led = war->AddArmy(p1, 6, 7, {{b.id, 0}, {101004, 0}}, {});
    EXPECT_EQ(war->GetArmy(convoy)->name, "Convoy");
    EXPECT_EQ(war->GetArmy(led)->name, "Army of hero101");
    // Row 7 is odd, so the centre is shifted right by 54 pixels.
    EXPECT_EQ(war->GetArmy(led)->px, 6 * 108.0f + 54.0f);
    EXPECT_EQ(war->GetArmy(led)->py, 7 * 27.0f);
    EXPECT_EQ(war->GetUnitBasis(led), war->GetArmy(led));
    EXPECT_EQ(war->GetUnitBasis(city.id), &city);
}

TEST_F(WorldTest, SightFollowsSeersThatComeGoAndMove) {
    // Friendly armies standing still (their cell when their turn comes is
    // where they were put), moved, removed and added between frames, beside
    // a friendly and an enemy city; after every frame the sight is the cells
    // around every friendly seer, worked out afresh.
    std::mt19937 random(11);
    MakeCity(3, 3, 0, 1);
    MakeCity(15, 20, 0, 2);
    std::vector<int32_t> armies;
    // Values in braces are evaluated from left to right, so x is drawn before y with any compiler.
    auto somewhere = [&] { return XY{static_cast<int32_t>(random() % 20), static_cast<int32_t>(random() % 24)}; };
    for (int frame = 0; frame < 300; ++frame) {
        // Of ten picks, 0 to 2 add an army, 3 and 4 remove one, 5 to 7 move one or leave it, and 8
        // and 9 change nothing.
        const int32_t pick = static_cast<int32_t>(random() % 10);
        if (pick < 3 || armies.empty()) {
            const XY at = somewhere();
            armies.push_back(war->AddArmy(random() % 4 ? p1 : p2, at.x, at.y, {}, {{100, 5}}));
        } else if (pick < 5) {
            // Removed ids stay in the list, so deleting an army twice and looking up one that is
            // gone are both part of the mix.
            war->DeleteArmy(armies[random() % armies.size()]);
        } else if (pick < 8) {
            if (WarArmy* army = war->GetArmy(armies[random() % armies.size()])) {
                const XY to = random() % 2 ? somewhere() : army->GetXY();  // a move or a stay
                // Only the pixel position is set; x and y are left alone, and the expected sight
                // reads them after the frame has run.
                std::tie(army->px, army->py) = WarObject::GetXYB(to.x, to.y);
            }
        }
        // A new radius changes the area of seers that have not moved, so it is not enough to
        // update only those that did.
        if (frame == 150) war->disaster = XmlManager::Instance()->GetxmlDisaster(2);  // fog: a new radius
        if (frame == 200) war->disaster = XmlManager::Instance()->GetxmlDisaster(0);
        war->RunFrame();
        const int32_t radius = war->disaster && war->disaster->index == 2 ? war->disaster->strength : 4;
        WarCellMap expected;
        for (const auto& [id, city] : war->Cities())
            if (war->IsPowerFF(city.power, p1)) war->GetSpace(city.x, city.y, radius, expected);
        for (const auto& [id, army] : war->Armies())
            if (war->IsPowerFF(army.power, p1)) war->GetSpace(army.x, army.y, radius, expected);
        WarCellMap seen;
        // Comparing the maps compares their values as well, so 0 is stored here to match the cells
        // GetSpace fills in.
        war->Sight().ForEach([&seen](int32_t x, int32_t y, uint8_t) { seen[x][y] = 0; });
        ASSERT_EQ(seen, expected) << "frame " << frame;
    }
}

TEST_F(WorldTest, SightRadiusFollowsTheFogDisaster) {
    war->UnlockSee(10, 10);
    // Both cells lie exactly on the border of radius 4: four rows down is 4 * 27 pixels, and two
    // columns across is 216 = 4 * 54.
    EXPECT_TRUE(war->IsSee(10, 14));
    EXPECT_TRUE(war->IsSee(12, 10));
    // The first call has already opened (10,13), so the world must start afresh before the smaller
    // radius can be seen.
    Restart();
    war->disaster = XmlManager::Instance()->GetxmlDisaster(2);  // fog, strength 2
    war->UnlockSee(10, 10);
    EXPECT_TRUE(war->IsSee(10, 12));
    EXPECT_FALSE(war->IsSee(10, 13));
}

}  // namespace

namespace {

TEST_F(WorldTest, ANegativeGradeGivesABattlefieldNoPoints) {
    WarCity& a = MakeCity(3, 4, 0, 1);
    WarCity& b = MakeCity(3, 5, 0, 2);
    // Both ends are map cities, so the second cell's grade sets the number of points. The
    // battlefield is still created, with two empty sides.
    b.grade = -1;
    int32_t id = war->AddBattlefield(a.x, a.y, b.x, b.y);
    EXPECT_TRUE(war->battlefields.at(id).groups[0].points.empty());
    EXPECT_TRUE(war->battlefields.at(id).groups[1].points.empty());
}

TEST_F(WorldTest, LongCityNamesAreCutInTheNewsRecord) {
    DrainRecords();
    war->PostWorldCity(4, 0, std::string(300, 'n'));
    WarRecordList records = DrainRecords();
    ASSERT_EQ(records.size(), 1u);
    ASSERT_EQ(records[0].size(), 1u + 70);
    const char* name = reinterpret_cast<const char*>(&records[0][7]);
    // A name of 255 characters and its zero byte fill the 256 bytes after the header, so the
    // record keeps its fixed size. strnlen keeps the read inside that space even if the zero byte
    // were missing.
    EXPECT_EQ(std::string(name, strnlen(name, 256)), std::string(255, 'n'));
    war->PostWorldPowerLeft(4);
    EXPECT_EQ(DrainRecords()[0], (std::vector<int32_t>{static_cast<int32_t>(war::kBusWorldInfo), 5, 12, 4}));
}

TEST_F(WorldTest, CountingHeroTypesForTheLocalPlayer) {
    WarCity& city = MakeCity(4, 4, 0, 1);
    MakeHero(101, 1, city.id);
    MakeHero(103, 1, city.id);
    MakeHero(103, 3, city.id);
    std::vector<int32_t> own, other;
    city.GetCountHeroType(own, other);
    // Hero 101 counts at position 0 and hero 103 at position 2, and types without heroes keep a 0.
    // The hero of power 3 goes to the second list, though he is in the same city and on the same
    // team.
    EXPECT_EQ(own, (std::vector<int32_t>{1, 0, 1, 0}));
    EXPECT_EQ(other, (std::vector<int32_t>{0, 0, 1, 0}));
}

}  // namespace
