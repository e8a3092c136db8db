// Per-iteration times of a benchmark reported as counters: the median, the
// 90th percentile and the mean, in milliseconds.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

inline void ReportMilliseconds(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms) sum += v;
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
    state.counters["mean_ms"] = sum / double(ms.size());
}
