// Generates test and benchmark streams: the set-up messages, a random table,
// the powers, and a run of frame ticks with player orders between them. The
// generator plays the war alongside (through its own WarManager), so that most
// orders are plausible ones (own cities, own heroes, reachable targets); a
// share of the orders is deliberately invalid (foreign or missing objects,
// cut data, unknown kinds, out-of-range values), which every client ignores.
#pragma once

#include <cstdint>
#include <vector>

#include "WarStreamWriter.h"

struct WarScenario {
    int32_t warId = 1;
    int32_t patternId = 1;
    int32_t framePeriod = 300;
    int32_t warKind = 0;
    int32_t userId = 0;  // the viewer; decides the own power and its sight
    std::vector<int16_t> randTable;
    std::vector<WarStreamPower> powers;
    int32_t frames = 0;
    uint32_t seed = 1;                 // the generator's own choices, not the war's
    int32_t ordersPerMille = 300;      // chance per frame and human power of a plausible order
    int32_t invalidPerMille = 30;      // chance per frame of an invalid order
    // Chance per frame and human power of a small party sent to settle on a
    // free road cell: camps (founded cities) pile up over the war.
    int32_t campPerMille = 0;
    bool extras = true;                // holds, keep-alives and messages the war ignores
};

// A random table of `size` values spread over the whole int16 range.
std::vector<int16_t> GenerateRandTable(uint32_t seed, size_t size);

std::vector<char> GenerateWarStream(const WarScenario& scenario);

// The benchmarks' war: the largest shipped map (pattern 7), four against
// four, humans in the slots `humans` lists (the others computers), seen by
// the human of power 1 (user 1001); `frames` frames of 300 ms.
inline constexpr int32_t kBenchmarkViewer = 1001;
WarStreamPower BenchmarkPower(int32_t id, bool human);
WarScenario BenchmarkWar(int32_t frames, const std::vector<int32_t>& humans = {1, 5});
