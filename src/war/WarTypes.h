// Small value types shared by the war model and its views.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

// A grid cell: column and row of the staggered diamond grid.
struct XY {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const XY&) const = default;
};

// One road cell and the directions (bits 1, 2, 4, 8) in which a road leaves it.
struct WarLine {
    int32_t x = 0;
    int32_t y = 0;
    int32_t joins = 0;
};

// Resource kind (xmlWarMoney id) to amount; hero id to 0; any id set.
using WarAmounts = std::map<int32_t, int32_t>;
using WarIdSet = std::map<int32_t, int32_t>;
using XYList = std::vector<XY>;
// Cells by x, then y (values unused), as the neighbourhood queries deliver them.
using WarCellMap = std::map<int32_t, std::map<int32_t, int32_t>>;

// An RGB colour of 8-bit components, handed to the views.
struct WarRgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    bool operator==(const WarRgb&) const = default;
};
