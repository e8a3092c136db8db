// An army: heroes and resources moving along the roads from cell centre to
// cell centre, settling into a city when it halts or meets an enemy.
#pragma once

#include <cstdint>
#include <deque>

#include "war/WarUnitBasis.h"

class WarArmy : public WarUnitBasis {
public:
    static constexpr double kSpeed = 4.0;  // map pixels per frame

    int32_t moving = 0;
    float px = 0.0f;
    float py = 0.0f;
    std::deque<XY> path;  // cells still to reach, the first one next
    int32_t moveMode = 0;  // 1: settle as soon as halted

    // The cell under the pixel position, stored in x and y.
    XY GetXY();
    bool RunFrame(bool monthFlag);

    // Whether the war's army index holds this army, and under which cell
    // (kept by WarObject::IndexArmy).
    bool indexed = false;
    XY indexedCell;

private:
    // The cell last computed and the position it was computed for: the cell
    // is asked for far more often than the army moves.
    bool cellKnown_ = false;
    float cellPx_ = 0.0f;
    float cellPy_ = 0.0f;
    XY cell_;
};
