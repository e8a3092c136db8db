// The neighbourhood walk behind the space queries (cells within r diagonal
// steps), for the war's own hot paths that visit the cells in place instead
// of collecting them into a list first.
#pragma once

#include <algorithm>
#include <cstdint>

namespace war {

// Odd rows sit half a cell to the right of even ones.
inline bool IsOddRow(int32_t y) { return y % 2 != 0; }

// The neighbour of (x, y) in direction dir (1, 2: the row below, 4, 8: the
// row above; 1 and 4 lean left) on a map of width x height cells; false when
// it lies off the map.
inline bool NeighbourCell(int32_t x, int32_t y, int32_t dir, int32_t width, int32_t height, int32_t& nx,
                          int32_t& ny) {
    const bool even = !IsOddRow(y);
    int32_t cx = x;
    int32_t cy = y;
    switch (dir) {
        case 1: cx = even ? x - 1 : x, cy = y + 1; break;
        case 2: cx = even ? x : x + 1, cy = y + 1; break;
        case 4: cx = even ? x - 1 : x, cy = y - 1; break;
        case 8: cx = even ? x : x + 1, cy = y - 1; break;
        default: break;
    }
    if (cx < 0 || cx >= width || cy < 0 || cy >= height) return false;
    nx = cx;
    ny = cy;
    return true;
}

// Visits the legal cells within r diagonal steps of (x, y) in ascending x,
// then y: the centre of a cell differs from that of (x, y) by at most r half
// cells (54 pixels) across and r rows down or up.
template <typename Visit>
void VisitSpace(int32_t x, int32_t y, int32_t r, int32_t width, int32_t height, Visit visit) {
    if (r < 0) return;
    const int64_t centre = 2 * static_cast<int64_t>(x) + (IsOddRow(y) ? 1 : 0);
    const int64_t firstRow = std::max<int64_t>(static_cast<int64_t>(y) - r, 0);
    const int64_t lastRow = std::min<int64_t>(static_cast<int64_t>(y) + r, static_cast<int64_t>(height) - 1);
    const int64_t firstColumn = std::max<int64_t>((centre - r - 1) >> 1, 0);
    const int64_t lastColumn = std::min<int64_t>((centre + r) >> 1, static_cast<int64_t>(width) - 1);
    for (int64_t column = firstColumn; column <= lastColumn; ++column) {
        for (int64_t row = firstRow; row <= lastRow; ++row) {
            const int64_t across = 2 * column + (IsOddRow(static_cast<int32_t>(row)) ? 1 : 0) - centre;
            if (across >= -r && across <= r) visit(static_cast<int32_t>(column), static_cast<int32_t>(row));
        }
    }
}

}  // namespace war
