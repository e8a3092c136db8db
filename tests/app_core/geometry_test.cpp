#include "app/ExternGeometry.h"

#include "case_label.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(GeometryTest, DotSumsInSinglePrecisionInOrder) {
    // (1e8 * 1 + 1 * 1) loses the 1 in single precision, then + (-1e8) gives 0;
    // any other order or a double sum would give 1.
    const PointVector3 v(1e8f, 1.0f, -1e8f);
    const PointVector3 w(1.0f, 1.0f, 1.0f);
    EXPECT_EQ(v.Dot(w), 0.0f);
}

TEST(GeometryTest, DistanceIsEuclidean) {
    EXPECT_DOUBLE_EQ(externTwoPointDistance(0, 0, 3, 4), 5.0);
    EXPECT_DOUBLE_EQ(externTwoPointDistance(-1, -1, -1, -1), 0.0);
    EXPECT_DOUBLE_EQ(externTwoPointDistance(3, 4, 0, 0), 5.0);
}

struct MoveCase {
    const char* name;
    float x1, y1, x2, y2, step;
    float expectX, expectY;
    double expectLeft;
};

void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << CaseLabel(c.name);
}

class TwoPointMoveTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(TwoPointMoveTest, MovesAndReportsTheRest) {
    const MoveCase& c = GetParam();
    float x = -99, y = -99;
    const double left = externTwoPointMove(c.x1, c.y1, c.x2, c.y2, c.step, x, y);
    // Bit-exact: every client of a war must land on the same float.
    EXPECT_EQ(x, c.expectX) << c.name;
    EXPECT_EQ(y, c.expectY) << c.name;
    EXPECT_EQ(left, c.expectLeft) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TwoPointMoveTest,
    ::testing::Values(MoveCase{"part of the way", 0, 0, 3, 4, 2, 1.2f, 1.6f, 0.0},
                      MoveCase{"overshoot stops on target", 0, 0, 3, 4, 7, 3, 4, 2.0},
                      MoveCase{"exactly reaching", 0, 0, 3, 4, 5, 3, 4, 0.0},
                      MoveCase{"already there", 2, 2, 2, 2, 1, 2, 2, 1.0},
                      MoveCase{"backwards along x", 10, 0, 0, 0, 2.5f, 7.5f, 0, 0.0},
                      // The differences x2 - x1 and y2 - y1 are single precision and the
                      // rest double: all-double gives y 0x1.555p+8, all-single 0x1.554ff8p+8.
                      MoveCase{"mixed precision", 0x1.396c96p+9f, 0x1.733408p+7f, 0x1.5a6b9ep+10f,
                               0x1.b631dp+10f, 0x1.5a0214p+7f, 0x1.5f1f4p+9f, 0x1.554ffcp+8f, 0.0},
                      // The leftover is step - distance in double: 0.1f is not 0.1.
                      MoveCase{"leftover in double", 0, 0, 0, 1, 1.1f, 0, 1,
                               static_cast<double>(1.1f) - 1.0}));

TEST(GeometryTest, AtanUsesTheShortPi) {
    // 90 * (pi / 3.1415926), a little above 90.
    EXPECT_EQ(externAtan(0, 0, 1, 0), 0x1.680000670720dp+6);
    EXPECT_GT(externAtan(0, 0, 1, 0), 90.0);
    EXPECT_EQ(externAtan(0, 0, 0, 1), 0.0);
    EXPECT_EQ(externAtan(0, 0, 0, -1), std::atan2(0.0, -1.0) * 180.0 / 3.1415926);
    EXPECT_LT(externAtan(5, 5, 4, 5), -90.0); // c - a < 0, d - b == 0
    // Arguments are (a, b) then (c, d): the angle of (c - a) over (d - b).
    EXPECT_EQ(externAtan(1, 2, 2, 3), externAtan(0, 0, 1, 1));
}

struct TriangleCase {
    const char* name;
    PointVector3 a, b, c, p;
    bool inside;
};

void PrintTo(const TriangleCase& c, std::ostream* os) {
    *os << CaseLabel(c.name);
}

class PointInTriangleTest : public ::testing::TestWithParam<TriangleCase> {};

TEST_P(PointInTriangleTest, Decides) {
    const TriangleCase& c = GetParam();
    EXPECT_EQ(externPointinTriangle(c.a, c.b, c.c, c.p), c.inside) << c.name;
}

const PointVector3 kO(0, 0, 0), kB(0, 1, 0), kC(1, 0, 0);

INSTANTIATE_TEST_SUITE_P(
    Cases, PointInTriangleTest,
    ::testing::Values(TriangleCase{"inside", kO, kB, kC, {0.25f, 0.25f, 0}, true},
                      TriangleCase{"outside beyond the long edge", kO, kB, kC, {1, 1, 0}, false},
                      TriangleCase{"vertex c", kO, kB, kC, {1, 0, 0}, true},
                      TriangleCase{"vertex a", kO, kB, kC, {0, 0, 0}, true},
                      TriangleCase{"on the long edge", kO, kB, kC, {0.5f, 0.5f, 0}, true},
                      TriangleCase{"negative side", kO, kB, kC, {-0.01f, 0.5f, 0}, false},
                      TriangleCase{"beyond c", kO, kB, kC, {1.5f, 0, 0}, false},
                      TriangleCase{"winding does not matter", kO, kC, kB, {0.25f, 0.25f, 0}, true},
                      // Dots in single precision, the rest in double: this point on the
                      // edge b-c is outside, while all-double and all-single say inside.
                      TriangleCase{"mixed precision",
                                   {0x1.f3853p+9f, 0x1.258304p+7f, 0},
                                   {0x1.d82d8ep+7f, 0x1.715ab8p+6f, 0},
                                   {0x1.8c94aap+8f, 0x1.74853ap+7f, 0},
                                   {0x1.2a587p+8f, 0x1.018b28p+7f, 0},
                                   false},
                      // Degenerate (all on one line): for a point on the line both factors
                      // are 0 times infinity, undefined, so the last test u + w <= 1 fails.
                      TriangleCase{"degenerate", kO, {1, 1, 0}, {2, 2, 0}, {1, 1, 0}, false}));

} // namespace
