#pragma once
// Scattering of ground marks and decorations over the map's cells. The
// numbers come from the view's own generator, never from the war's shared
// sequence: the scenery may differ between the clients of one war, and it
// has no effect on the game.
#include <cstdint>
#include <random>
#include <vector>

#include "war/WarTypes.h"

struct ScatteredCell {
    XY cell;
    int value = 0;
};

// Picks floor(cells.size() × density) distinct cells uniformly at random,
// gives each a value in [0, values), and returns them in ascending x, then y.
std::vector<ScatteredCell> ScatterCells(const std::vector<XY>& cells, double density, int values,
                                        std::mt19937& random);
