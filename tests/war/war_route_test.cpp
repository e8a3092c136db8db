// Road routes and army movement. The route search must keep the frontier
// order of the path-keeping search; a literal implementation of that search
// (whole paths in a list, copied on every branch) is kept here as the
// reference and compared with the fast one on random road networks.
#include "WarFixture.h"

#include <cmath>
#include <random>

#include "ReferenceRoute.h"
#include "war/WarRecords.h"

namespace {

using RouteTest = WarTest;

// Two routes of three steps lead from s to t, through a and d or through b and e. A plain
// first-in, first-out search would expand c, d, e in that order and reach t through d. The
// expected route goes through e, so a's second branch d must wait behind e. Any faster search has
// to keep this order, or clients would disagree on routes of equal length.
TEST_F(RouteTest, FrontierOrderPrefersTheBranchThatClaimsFirst) {
    const XY s{5, 10}, a{4, 11}, b{5, 11}, c{4, 12}, d{5, 12}, e{6, 12}, t{5, 13};
    // The outcome depends on which direction is tried first at each cell, so the direction bits of
    // the layout are asserted before any road is laid.
    ASSERT_EQ(war->GetPosition(s.x, s.y, a.x, a.y), 1);
    ASSERT_EQ(war->GetPosition(s.x, s.y, b.x, b.y), 2);
    ASSERT_EQ(war->GetPosition(a.x, a.y, c.x, c.y), 1);
    ASSERT_EQ(war->GetPosition(a.x, a.y, d.x, d.y), 2);
    ASSERT_EQ(war->GetPosition(b.x, b.y, e.x, e.y), 2);
    ASSERT_EQ(war->GetPosition(d.x, d.y, t.x, t.y), 2);
    ASSERT_EQ(war->GetPosition(e.x, e.y, t.x, t.y), 1);
    for (auto [p, q] : {std::pair{s, a}, {s, b}, {a, c}, {a, d}, {b, e}, {d, t}, {e, t}}) Road(p.x, p.y, q.x, q.y);
    XYList route;
    war->SelectLine(route, s.x, s.y, t.x, t.y);
    EXPECT_EQ(route, (XYList{s, b, e, t}));
    EXPECT_EQ(ReferenceRoute(*war, s, {t}), route);
}

TEST_F(RouteTest, SimpleCases) {
    war->CreateLine(2, 4, 8, 4);
    war->CreateLine(12, 4, 14, 8);
    struct Case {
        const char* name;
        XY from, to;
        size_t cells;
    };
    // The count includes both end cells. Along a row each column takes two steps, so (2,4) to
    // (8,4) is 6 x 2 + 1 = 13 cells. A cell reaches itself even without a road.
    const Case cases[] = {
        {"to itself", {2, 4}, {2, 4}, 1},
        {"along the road", {2, 4}, {8, 4}, 13},
        {"disconnected roads", {2, 4}, {14, 8}, 0},
        {"from off the road", {1, 1}, {8, 4}, 0},
        {"to itself off the road", {1, 1}, {1, 1}, 1},
    };
    for (const Case& c : cases) {
        XYList route = {{99, 99}};  // the route is appended
        war->SelectLine(route, c.from.x, c.from.y, c.to.x, c.to.y);
        // One more than the route itself, for the cell already in the list. When no route exists
        // that cell is alone, which is why route[1] is read only if cells is not zero.
        EXPECT_EQ(route.size(), c.cells + 1) << c.name;
        if (c.cells) {
            EXPECT_EQ(route[1], c.from) << c.name;
            EXPECT_EQ(route.back(), c.to) << c.name;
        }
    }
}

TEST_F(RouteTest, EqualRoutesOnALoopTakeTheLowerDirectionFirst) {
    // A diamond loop: (5,10) -1-> (4,11) -2-> (5,12) and (5,10) -2-> (5,11) -1-> (5,12).
    Road(5, 10, 4, 11);
    Road(4, 11, 5, 12);
    Road(5, 10, 5, 11);
    Road(5, 11, 5, 12);
    XYList route;
    war->SelectLine(route, 5, 10, 5, 12);
    EXPECT_EQ(route, (XYList{{5, 10}, {4, 11}, {5, 12}}));
    route.clear();
    // Going back, the same corner (4,11) wins, so the return retraces the way out.
    war->SelectLine(route, 5, 12, 5, 10);
    EXPECT_EQ(route, (XYList{{5, 12}, {4, 11}, {5, 10}}));
}

TEST_F(RouteTest, NearestOfSeveralTargets) {
    war->CreateLine(2, 4, 12, 4);
    XYList route;
    // At two steps a column, (2,4) is 8 steps away and (12,4) is 12, so the nearer target wins
    // although it is listed second. No road reaches (30,30), and it does not spoil the search.
    war->OriginSelectLine(6, 4, {{12, 4}, {2, 4}, {30, 30}}, route);
    // Both are 8 cells away; the road leaves (6,4) first in direction 1, toward (2,4).
    EXPECT_EQ(route.back(), (XY{2, 4}));
    EXPECT_EQ(route, ReferenceRoute(*war, {6, 4}, {{12, 4}, {2, 4}, {30, 30}}));
    route.clear();
    // With no targets nothing is appended.
    war->OriginSelectLine(6, 4, {}, route);
    EXPECT_TRUE(route.empty());
}

TEST_F(RouteTest, MatchesTheReferenceOnRandomRoadNetworks) {
    // The fixed seed makes a failing network and query come up again on the next run.
    std::mt19937 random(20261223);
    const int32_t width = war->Width(), height = war->Height();
    int routesFound = 0;
    for (int network = 0; network < 40; ++network) {
        Restart();
        const int roads = 20 + static_cast<int>(random() % 300);
        for (int i = 0; i < roads; ++i) {
            int32_t x = static_cast<int32_t>(random() % width), y = static_cast<int32_t>(random() % height);
            // About a quarter of the roads are long lines, which join distant parts of the map;
            // the rest are single links, which make branches and dead ends.
            if (random() % 4 == 0) {
                war->CreateLine(x, y, static_cast<int32_t>(random() % width), static_cast<int32_t>(random() % height));
                continue;
            }
            int32_t nx = 0, ny = 0;
            // One of the four direction bits is picked. GetXY reports whether there is a neighbour
            // that way, and without one the link is skipped.
            if (war->GetXY(x, y, 1 << (random() % 4), nx, ny)) Road(x, y, nx, ny);
        }
        for (int query = 0; query < 30; ++query) {
            XY from{static_cast<int32_t>(random() % width), static_cast<int32_t>(random() % height)};
            XYList targets;
            const int count = 1 + static_cast<int>(random() % 3);
            for (int t = 0; t < count; ++t)
                targets.push_back({static_cast<int32_t>(random() % width), static_cast<int32_t>(random() % height)});
            XYList fast;
            // One target goes through SelectLine and several through OriginSelectLine, so both
            // entry points are held to the same reference.
            if (count == 1) war->SelectLine(fast, from.x, from.y, targets[0].x, targets[0].y);
            else war->OriginSelectLine(from.x, from.y, targets, fast);
            ASSERT_EQ(fast, ReferenceRoute(*war, from, targets)) << "network " << network << " query " << query;
            routesFound += fast.empty() ? 0 : 1;
        }
    }
    EXPECT_GT(routesFound, 100);  // the comparison covered real routes, not only misses
}

TEST_F(RouteTest, ASearchMadeAgainFollowsTheRoadsLaidSinceAndPrefixesNothing) {
    // The same searches, each asked twice, after every road laid: a kept
    // route must never outlive the roads it was found on.
    std::mt19937 random(7);
    const int32_t width = war->Width(), height = war->Height();
    const std::vector<std::pair<XY, XYList>> searches = {
        {{5, 10}, {{9, 20}}}, {{9, 20}, {{5, 10}}}, {{5, 10}, {{12, 4}, {9, 20}}}, {{3, 3}, {{3, 3}}}};
    int changes = 0;
    XYList last;
    for (int road = 0; road < 200; ++road) {
        int32_t x = static_cast<int32_t>(random() % width), y = static_cast<int32_t>(random() % height);
        // The roads end at or near the cells being searched, so new ones often open or shorten the
        // routes under test.
        if (road % 3 == 0) war->CreateLine(x, y, 5 + road % 8, 10 + road % 11);
        else war->CreateLine(x, y, 9, 20);
        for (const auto& [from, targets] : searches) {
            // No road is laid between the two rounds, so the second must repeat the first whether
            // the route is kept or searched again. The cell placed in front would expose a kept
            // route that had stored the caller's earlier contents.
            for (int again = 0; again < 2; ++again) {
                XYList route = {XY{-1, -1}};  // appended to, never replaced
                war->OriginSelectLine(from.x, from.y, targets, route);
                XYList expected = {XY{-1, -1}};
                const XYList found = ReferenceRoute(*war, from, targets);
                expected.insert(expected.end(), found.begin(), found.end());
                ASSERT_EQ(route, expected) << "road " << road;
            }
        }
        XYList now;
        war->SelectLine(now, 5, 10, 9, 20);
        // The previous answer starts out empty, so the first route found already counts as one
        // change.
        changes += now != last ? 1 : 0;
        last = now;
    }
    EXPECT_GT(changes, 2);  // the roads laid did change the answers
}

// ---- armies ----

TEST_F(RouteTest, AnArmyMovesFourPixelsAFrameAndCarriesTheRestOver) {
    Road(5, 10, 5, 11);
    Road(5, 11, 5, 12);
    int32_t id = war->AddArmy(p1, 5, 10, {}, {{100, 1}});
    WarArmy& army = *war->GetArmy(id);
    auto [c1x, c1y] = WarObject::GetXYB(5, 11);
    auto [c2x, c2y] = WarObject::GetXYB(5, 12);
    // One step between neighbouring cells covers 54 pixels across and 27 down, about 60.4 in all.
    // Dividing by this length places the army exactly 10 pixels before the first cell's centre.
    const float length = std::sqrt(54.0f * 54.0f + 27.0f * 27.0f);
    army.px = c1x - 10.0f * 54.0f / length;
    army.py = c1y - 10.0f * 27.0f / length;
    army.path = {{5, 11}, {5, 12}};
    army.moving = 1;
    auto distanceTo = [&army](float x, float y) { return std::hypot(army.px - x, army.py - y); };
    // Clears earlier records so that the count at the end covers just the three frames run here.
    DrainRecords();
    EXPECT_FALSE(army.RunFrame(false));
    EXPECT_NEAR(distanceTo(c1x, c1y), 6.0f, 1e-3f);
    EXPECT_FALSE(army.RunFrame(false));
    EXPECT_NEAR(distanceTo(c1x, c1y), 2.0f, 1e-3f);
    EXPECT_EQ(army.path.size(), 2u);
    // Only 2 pixels are left to the centre, so the frame spends 2 reaching it, drops that cell
    // from the path and spends the other 2 on the next leg.
    EXPECT_FALSE(army.RunFrame(false));
    EXPECT_EQ(army.path, (std::deque<XY>{{5, 12}}));
    EXPECT_NEAR(distanceTo(c1x, c1y), 2.0f, 1e-3f);
    EXPECT_NEAR(distanceTo(c2x, c2y), length - 2.0f, 1e-3f);
    EXPECT_EQ(RecordsOf(DrainRecords(), war::kBusFrameEvent, 203).size(), 3u);
}

TEST_F(RouteTest, AHaltedArmyWaitsOnceOrSettlesInMoveModeOne) {
    war->CreateLine(5, 10, 5, 12);
    for (int32_t mode : {0, 1}) {
        int32_t id = war->AddArmy(p1, 5, 10, {}, {{100, 9}});
        war->SetArmyMove(id, 5, 11, mode);
        WarArmy& army = *war->GetArmy(id);
        // The path leaves out the cell the army stands on, so a neighbouring goal gives a single
        // entry.
        ASSERT_EQ(army.path, (std::deque<XY>{{5, 11}}));
        DrainRecords();
        int frames = 0;
        // A step of about 60.4 pixels at 4 a frame takes 16 frames; the limit of 40 only keeps a
        // stuck army from looping forever.
        while (army.moving == 1 && frames < 40) {
            EXPECT_FALSE(army.RunFrame(false));
            ++frames;
        }
        // The halt is reported by a single 202 record, however many frames the march took.
        EXPECT_EQ(RecordsOf(DrainRecords(), war::kBusFrameEvent, 202), (std::vector<std::vector<int32_t>>{{id}}));
        EXPECT_EQ(army.GetXY(), (XY{5, 11}));
        if (mode == 0) {
            // In mode 0 a halted army with no enemy near stays an army, and further frames post
            // nothing.
            EXPECT_FALSE(army.RunFrame(false));
            EXPECT_FALSE(army.RunFrame(false));
            EXPECT_TRUE(DrainRecords().empty());
            EXPECT_EQ(war->GetCity(5, 11), nullptr);
        } else {
            // In mode 1 the next frame turns the army into a city that takes over its soldiers;
            // RunFrame returns true to say so.
            EXPECT_TRUE(army.RunFrame(false));
            ASSERT_NE(war->GetCity(5, 11), nullptr);
            EXPECT_EQ(war->GetCity(5, 11)->Amount(100), 9);
        }
        // Without this the army left waiting in mode 0 would still stand on (5,11), the goal of
        // the second round.
        war->DeleteArmy(id);
    }
}

TEST_F(RouteTest, AnArmyStopsBeforeAnEnemyArmyAndSettlesRememberingItsGoal) {
    war->CreateLine(5, 10, 5, 16);
    int32_t mine = war->AddArmy(p1, 5, 10, {}, {{100, 9}});
    war->SetArmyMove(mine, 5, 16, 0);
    // The enemy appears after the route was set, so only the check made while marching can notice
    // it.
    war->AddArmy(p2, 5, 11, {}, {{100, 9}});
    EXPECT_TRUE(war->GetArmy(mine)->RunFrame(false));
    const WarCity* camp = war->GetCity(5, 10);
    ASSERT_NE(camp, nullptr);
    EXPECT_EQ(camp->founded, 1);
    // The camp stands where the army stopped, while its target keeps the end of the interrupted
    // march.
    EXPECT_EQ(camp->target, (XY{5, 16}));
    EXPECT_EQ(camp->Amount(100), 9);
}

TEST_F(RouteTest, AHaltedArmyNextToAnEnemySettles) {
    war->CreateLine(5, 10, 5, 12);
    MakeCity(5, 12, 0, 2);
    int32_t id = war->AddArmy(p1, 5, 11, {}, {{100, 9}});
    // The army has no move order. The enemy city on the neighbouring cell alone makes it settle at
    // once, where it would otherwise wait.
    EXPECT_TRUE(war->GetArmy(id)->RunFrame(false));
    EXPECT_NE(war->GetCity(5, 11), nullptr);
}

TEST_F(RouteTest, MoveOrders) {
    war->CreateLine(5, 10, 5, 14);
    int32_t id = war->AddArmy(p1, 5, 10, {}, {{100, 1}});
    WarArmy& army = *war->GetArmy(id);
    war->SetArmyMove(id, 5, 10, 1);  // its own cell: an empty path, the army halts next frame
    EXPECT_TRUE(army.path.empty());
    EXPECT_EQ(army.moving, 1);
    EXPECT_EQ(army.moveMode, 1);
    war->SetArmyMove(id, 5, 14, 0);
    // Four steps lie between (5,10) and (5,14), and the starting cell is not among them.
    EXPECT_EQ(army.path.size(), 4u);
    EXPECT_EQ(army.moveMode, 0);
    // The failed order drops the four cells of the earlier march and its own mode 1 is not taken
    // over.
    war->SetArmyMove(id, 30, 30, 1);  // no route: path cleared, mode kept
    EXPECT_TRUE(army.path.empty());
    EXPECT_EQ(army.moveMode, 0);
    war->SetArmyMove(12345, 5, 14, 0);  // no such army
}

}  // namespace
