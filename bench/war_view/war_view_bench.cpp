// The war screen on the largest map, offscreen, with the real map view and
// HUD: four against four (two humans, six computers) in a war played 3 000
// frames on, so that armies march and battles are fought, seen by one of the
// humans (fog_share: the part of the map under fog).
//
//   BM_MapConstruction   building the map view (ground, fog, scenery, roads,
//                        cities, the armies and battles on the map, the HUD)
//   BM_ClientFrame       one client frame (update and draw), the war's frame
//                        events handled every 9th frame as its ticks come
//                        (0.3 s at 30 frames a second); still and scrolling
//   BM_WarFrameEvents    handling one war frame's events by the map and HUD
//
// Each reports the median, 90th percentile and mean in milliseconds as
// counters (the Google Benchmark time is the mean). MARCHFOLD_BENCH_SHOT=
// folder saves the last frame of the client frame cases there.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "FrameTimes.h"
#include "WarStream.h"
#include "WarStreamGen.h"
#include "app/CommonBasisScene.h"
#include "app/MainScene.h"
#include "app/TransmitterNews.h"
#include "data/XmlManager.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/sprite.h"
#include "net/MessageNumber.h"
#include "net/Sm_r.h"
#include "net/TCP_MSG_BASE.h"
#include "war/WarObject.h"
#include "war/session/WarManager.h"
#include "war_view/BackgroundScene.h"
#include "war_view/GameScene.h"

namespace {

constexpr int kFramesBefore = 3000;
constexpr int kFramesPlayed = 3000;
constexpr int kClientFramesPerTick = 9;

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

// The stream's messages, each as a whole frame.
struct Message {
    const TCP_MSG_BASE* frame;
    bool tick;
};

// One war and its recorded messages: fed to the war manager, frame by
// frame, with the records each frame posts kept as bus events.
class BenchWar {
public:
    static BenchWar& Get() {
        static BenchWar war;
        return war;
    }
    bool ok = false;

    // Runs the war to its next frame; the frame's records go to `events`.
    void NextFrame(std::vector<TransmitterNews>& events) {
        events.clear();
        WarManager::Instance()->SetRecordHandler([&events](const WarRecords& records) {
            records.ForEach([&events](uint32_t busCode, const int32_t* words, size_t count) {
                events.emplace_back(busCode, reinterpret_cast<const char*>(words),
                                    static_cast<unsigned>(count * sizeof(int32_t)));
            });
        });
        while (next_ < messages_.size()) {
            const Message& m = messages_[next_++];
            Feed(m);
            if (m.tick) break;
        }
        WarManager::Instance()->SetRecordHandler([](const WarRecords&) {});
    }
    bool Exhausted() const { return next_ >= messages_.size(); }

private:
    BenchWar() {
        engine::Director& d = engine::Director::Instance();
        d.setDesignResolution(1280, 720);
        if (!d.initOffscreen()) return;
        engine::FileUtils::Instance().addSearchPath(MARCHFOLD_RES_DIR);
        // The game's start-up: the data files and the sprite frames.
        if (!MainScene::create()) return;
        stream_ = GenerateWarStream(BenchmarkWar(kFramesBefore + kFramesPlayed));
        VisitWarStream(stream_.data(), stream_.size(), [this](const TCP_MSG_BASE& frame) {
            const bool tick = frame.GetType() == net::ToClient::kWarFrame ||
                              (frame.GetType() == net::ToClient::kWarFrameHold &&
                               frame.GetLength() > TCP_MSG_BASE::kHeaderSize && frame.Bytes()[4] == 0);
            messages_.push_back({&frame, tick});
        });
        WarManager::Instance()->SetUserId(kBenchmarkViewer);
        WarManager::Instance()->SetRecordHandler([](const WarRecords&) {});
        int frames = 0;
        while (next_ < messages_.size() && frames < kFramesBefore) {
            const Message& m = messages_[next_++];
            Feed(m);
            frames += m.tick;
        }
        ok = WarManager::Instance()->Get() && WarManager::Instance()->Get()->Started();
    }
    static void Feed(const Message& m) {
        Sm_r body(m.frame);
        body.SetReadPosition(TCP_MSG_BASE::kHeaderSize);
        WarManager::Instance()->News(m.frame->GetType(), body);
    }

    std::vector<char> stream_;
    std::vector<Message> messages_;
    std::size_t next_ = 0;
};

WarViewOptions Watching() {
    WarViewOptions options;
    options.commands = false;
    options.scenerySeed = 7;
    return options;
}

// The war scene under a running scene, its parent standing in for the
// root layer.
class Host : public CommonBasisScene {
public:
    static std::shared_ptr<Host> Run() {
        auto scene = engine::Scene::create();
        auto host = std::make_shared<Host>();
        scene->addChild(host);
        engine::Director::Instance().runWithScene(scene);
        host->game_ = static_cast<GameScene*>(
            host->OpenSonWith(4, {}, [] { return GameScene::create(Watching()); }));
        return host;
    }
    void OpenInit() override {}
    BackgroundScene* Map() const { return game_->GetMap(); }

private:
    GameScene* game_ = nullptr;
};

double FogShare(BackgroundScene& map) {
    std::size_t covered = 0;
    for (const engine::NodePtr& fog : map.GetMapRoot()->getChildren())
        if (fog->getLocalZOrder() == BackgroundScene::kZFog)
            for (const engine::NodePtr& cell : fog->getChildren()) covered += cell->isVisible();
    return map.FogCount() ? double(covered) / double(map.FogCount()) : 0;
}

void BM_MapConstruction(benchmark::State& state) {
    BenchWar& war = BenchWar::Get();
    if (!war.ok) return state.SkipWithError("no war");
    std::vector<double> ms;
    double first = -1;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto map = BackgroundScene::create(Watching());
        const double took = Ms(start);
        benchmark::DoNotOptimize(map.get());
        if (first < 0) first = took;
        ms.push_back(took);
        state.PauseTiming();
        state.counters["armies"] = double(WarManager::Instance()->Get()->Armies().size());
        state.counters["cells"] = double(map->GroundCount());
        map.reset();
        state.ResumeTiming();
    }
    ReportMilliseconds(state, ms);
    state.counters["first_ms"] = first;
}

void ClientFrames(benchmark::State& state, bool scrolling) {
    BenchWar& war = BenchWar::Get();
    if (!war.ok) return state.SkipWithError("no war");
    engine::Director& d = engine::Director::Instance();
    auto host = Host::Run();
    BackgroundScene* map = host->Map();
    d.step(1.f / 30.f); // first frame: sorting, texture upload
    d.step(1.f / 30.f);
    std::vector<TransmitterNews> events;
    std::vector<double> ms;
    const engine::Vec2 start = map->GetMapRoot()->getPosition();
    long frame = 0;
    for (auto _ : state) {
        if (war.Exhausted()) {
            state.SkipWithError("the war ran out of frames");
            break;
        }
        if (frame % kClientFramesPerTick == 0) {
            // The war's tick itself is not the client's drawing: run it aside.
            state.PauseTiming();
            war.NextFrame(events);
            state.ResumeTiming();
        }
        const auto begin = Clock::now();
        if (frame % kClientFramesPerTick == 0)
            for (TransmitterNews& news : events) host->FEventWork(&news);
        if (scrolling) {
            const float phase = float(frame % 240) / 240.f;
            map->SetView(start.x - 1200.f * phase, start.y - 400.f * phase);
        }
        d.step(1.f / 30.f);
        ms.push_back(Ms(begin));
        ++frame;
    }
    ReportMilliseconds(state, ms);
    state.counters["fog_share"] = FogShare(*map);
    state.counters["armies"] = double(WarManager::Instance()->Get()->Armies().size());
    if (const char* folder = std::getenv("MARCHFOLD_BENCH_SHOT"))
        d.saveScreenshot(std::string(folder) + (scrolling ? "/war_view_scrolling.png" : "/war_view_still.png"));
    d.runWithScene(engine::Scene::create());
}

void BM_ClientFrameStill(benchmark::State& state) { ClientFrames(state, false); }
void BM_ClientFrameScrolling(benchmark::State& state) { ClientFrames(state, true); }

void BM_WarFrameEvents(benchmark::State& state) {
    BenchWar& war = BenchWar::Get();
    if (!war.ok) return state.SkipWithError("no war");
    engine::Director& d = engine::Director::Instance();
    auto host = Host::Run();
    d.step(1.f / 30.f);
    std::vector<TransmitterNews> events;
    std::vector<double> ms;
    double records = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (war.Exhausted()) {
            state.ResumeTiming();
            state.SkipWithError("the war ran out of frames");
            break;
        }
        war.NextFrame(events);
        records += double(events.size());
        state.ResumeTiming();
        const auto begin = Clock::now();
        for (TransmitterNews& news : events) host->FEventWork(&news);
        ms.push_back(Ms(begin));
    }
    ReportMilliseconds(state, ms);
    state.counters["records_per_frame"] = ms.empty() ? 0 : records / double(ms.size());
    d.runWithScene(engine::Scene::create());
}

BENCHMARK(BM_MapConstruction)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ClientFrameStill)->Unit(benchmark::kMillisecond)->Iterations(900);
BENCHMARK(BM_ClientFrameScrolling)->Unit(benchmark::kMillisecond)->Iterations(900);
BENCHMARK(BM_WarFrameEvents)->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace
