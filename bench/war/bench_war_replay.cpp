// Replays whole wars on the largest shipped map, four against four, over
// 12 000 frames, without printing: frames per second, speed-up over real time
// and peak memory. The benchmark war has one human and three computer powers
// per team; the camp war two of each, whose players keep sending small
// parties to settle on the roads, so that camps (founded cities) pile up.
// With --write-stream FILE (or --write-camp-stream FILE) it writes that
// war's stream instead, for
// `marchfold-replay --res res --user 1001 --in FILE --bench`.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "WarReplay.h"
#include "WarStreamGen.h"
#include "data/XmlManager.h"

namespace {

constexpr int32_t kFrames = 12000;
constexpr int32_t kFramePeriod = 300;
constexpr int32_t kViewer = kBenchmarkViewer;

WarScenario LargestWar() { return BenchmarkWar(kFrames); }

WarScenario CampWar() {
    WarScenario scenario = BenchmarkWar(kFrames, {1, 2, 5, 6});
    scenario.seed = 11;
    scenario.campPerMille = 10;
    return scenario;
}

const std::vector<char>& Stream() {
    static const std::vector<char> stream = GenerateWarStream(LargestWar());
    return stream;
}

const std::vector<char>& CampStream() {
    static const std::vector<char> stream = GenerateWarStream(CampWar());
    return stream;
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void Replay(benchmark::State& state, const std::vector<char>& stream) {
    int64_t frames = 0;
    for (auto _ : state) {
        WarReplayOptions options;
        options.userId = kViewer;
        options.dump = false;
        WarReplay replay(options, [](const std::string&) {});
        WarStreamResult result = replay.Run(stream.data(), stream.size());
        if (!result.ok) state.SkipWithError(result.error.c_str());
        frames += replay.FramesRun();
    }
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    // Simulated milliseconds per wall second / 1000: how many times faster than the war runs live.
    state.counters["speedup"] =
        benchmark::Counter(static_cast<double>(frames) * kFramePeriod / 1000.0, benchmark::Counter::kIsRate);
    state.counters["peak_memory_mb"] = PeakMegabytes();
}
void BM_ReplayLargestWar(benchmark::State& state) { Replay(state, Stream()); }
BENCHMARK(BM_ReplayLargestWar)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ReplayCampWar(benchmark::State& state) { Replay(state, CampStream()); }
BENCHMARK(BM_ReplayCampWar)->Unit(benchmark::kMillisecond)->MinTime(2.0);

bool WriteStream(const char* path, const std::vector<char>& stream) {
    FILE* out = std::fopen(path, "wb");
    if (!out) return false;
    std::fwrite(stream.data(), 1, stream.size(), out);
    return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    XmlManager::Instance()->SetReportSink([](const std::string&) {});
    XmlLoadResult loaded = XmlManager::Instance()->LoadFromFolder(MARCHFOLD_RES_DIR);
    if (!loaded.ok) {
        std::fprintf(stderr, "bench_war_replay: %s\n", loaded.message.c_str());
        return 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--write-stream") == 0) return WriteStream(argv[2], Stream()) ? 0 : 1;
    if (argc == 3 && std::strcmp(argv[1], "--write-camp-stream") == 0)
        return WriteStream(argv[2], CampStream()) ? 0 : 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
