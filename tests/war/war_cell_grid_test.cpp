// The dense cell grid behind the roads, the city cells, the army index and
// the sight: values survive the box growing in every direction, and walks
// stay in ascending x, then y, whatever order the cells came in.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "war/WarCellGrid.h"

namespace {

using Cells = std::vector<std::array<int32_t, 3>>;

Cells Walk(const WarCellGrid<int32_t>& grid) {
    Cells cells;
    grid.ForEach([&cells](int32_t x, int32_t y, int32_t value) { cells.push_back({x, y, value}); });
    return cells;
}

TEST(WarCellGrid, GrowingKeepsEveryValueAndTheWalkOrder) {
    struct Case {
        const char* name;
        Cells inserts;  // x, y, value in insertion order
    };
    const std::vector<Case> cases = {
        {"inside the first box", {{3, 5, 1}, {0, 0, 2}, {15, 31, 3}}},
        {"past the right and the bottom", {{1, 1, 1}, {40, 2, 2}, {2, 200, 3}, {41, 111, 4}}},
        {"before the origin", {{5, 5, 1}, {-3, 7, 2}, {6, -9, 3}, {-100, -100, 4}}},
        {"one far cell each way", {{0, 0, 1}, {1000, 0, 2}, {0, 1000, 3}, {-1000, 0, 4}, {0, -1000, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WarCellGrid<int32_t> grid;
        for (const auto& [x, y, value] : c.inserts) grid.At(x, y) = value;
        Cells expected = c.inserts;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Walk(grid), expected);
        EXPECT_EQ(grid.size(), c.inserts.size());
        for (const auto& [x, y, value] : c.inserts) {
            ASSERT_NE(grid.Find(x, y), nullptr);
            EXPECT_EQ(*grid.Find(x, y), value);
        }
    }
}

TEST(WarCellGrid, AbsentErasedAndClearedCellsHaveNoValue) {
    WarCellGrid<int32_t> grid;
    EXPECT_EQ(grid.Find(0, 0), nullptr);
    EXPECT_FALSE(grid.Erase(0, 0));
    grid.At(2, 3) = 7;
    grid.At(4, 5);  // created with the value 0, which is still a value
    EXPECT_EQ(grid.Find(2, 4), nullptr);
    EXPECT_TRUE(grid.Contains(4, 5));
    EXPECT_TRUE(grid.Erase(2, 3));
    EXPECT_FALSE(grid.Erase(2, 3));
    EXPECT_EQ(grid.Find(2, 3), nullptr);
    EXPECT_EQ(Walk(grid), (Cells{{4, 5, 0}}));
    grid.At(2, 3) += 1;  // a value erased does not come back
    EXPECT_EQ(*grid.Find(2, 3), 1);
    grid.clear();
    EXPECT_TRUE(grid.empty());
    EXPECT_EQ(Walk(grid), Cells{});
    EXPECT_EQ(grid.At(4, 5), 0);
}

}  // namespace
