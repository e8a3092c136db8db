// Route search on the largest map (42 x 112): a fully joined road mesh, the
// worst case for the search, and a realistic network of roads between cities.
// The literal whole-path search of the rules is measured beside it.
#include <benchmark/benchmark.h>

#include <random>

#include "../../tests/war/ReferenceRoute.h"
#include "data/XmlManager.h"
#include "data/XmlMapRecords.h"
#include "war/CommonGame.h"

namespace {

struct Map {
    xmlPattern pattern;
    BattlefieldInfo info;
    // Only the roads are used: the tables stay empty and there are no records.
    WarTables tables{*XmlManager::Instance()};
    CommonGame presets;
    WarObject war{WarContext{&tables, &presets, nullptr}};
    explicit Map(bool mesh) {
        pattern.width = 42;
        pattern.height = 112;
        info.pattern = &pattern;
        war.patternInfo = &info;
        if (mesh) {
            for (int32_t x = 0; x < pattern.width; ++x)
                for (int32_t y = 0; y < pattern.height; ++y)
                    for (int32_t dir : {1, 2}) {
                        int32_t nx = 0, ny = 0;
                        if (war.GetXY(x, y, dir, nx, ny)) war.AddLine(x, y, nx, ny);
                    }
            return;
        }
        std::mt19937 random(7);
        std::vector<XY> cities;
        for (int i = 0; i < 54; ++i)
            cities.push_back({static_cast<int32_t>(2 + random() % 38), static_cast<int32_t>(2 + random() % 108)});
        for (size_t i = 0; i + 1 < cities.size(); ++i)
            for (size_t j = i + 1; j < std::min(cities.size(), i + 4); ++j)
                war.CreateLine(cities[i].x, cities[i].y, cities[j].x, cities[j].y);
    }
    // The first and the last road cell (ascending x, then y).
    std::pair<WarLine, WarLine> Ends() const {
        std::pair<WarLine, WarLine> ends;
        bool any = false;
        war.Lines().ForEach([&](int32_t, int32_t, const WarLine& line) {
            if (!any) ends.first = line;
            ends.second = line;
            any = true;
        });
        return ends;
    }
};

void BM_SelectLine(benchmark::State& state) {
    Map map(state.range(0) == 1);
    const auto [first, last] = map.Ends();
    size_t cells = 0;
    for (auto _ : state) {
        XYList route;
        map.war.SelectLine(route, first.x, first.y, last.x, last.y);
        cells = route.size();
        benchmark::DoNotOptimize(route.data());
    }
    const size_t roadCells = map.war.Lines().size();
    state.counters["routeCells"] = static_cast<double>(cells);
    state.counters["roadCells"] = static_cast<double>(roadCells);
}
BENCHMARK(BM_SelectLine)->Arg(1)->Arg(0)->ArgName("mesh");

void BM_ReferenceSearch(benchmark::State& state) {
    Map map(state.range(0) == 1);
    const auto [first, last] = map.Ends();
    for (auto _ : state) {
        XYList route = ReferenceRoute(map.war, {first.x, first.y}, {{last.x, last.y}});
        benchmark::DoNotOptimize(route.data());
    }
}
BENCHMARK(BM_ReferenceSearch)->Arg(1)->Arg(0)->ArgName("mesh")->Unit(benchmark::kMillisecond);

}  // namespace
