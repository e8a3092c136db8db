// The battle view at its fullest, offscreen: a battle of eight points a side,
// every point held by a hero with twelve figures, and 30 attacks in every
// war tick (each one a hit effect and a rising number).
//
//   BM_BattleFrame/9/30   a war tick every 9th client frame (0.3 s at 30
//                         frames a second), as a war runs
//   BM_BattleFrame/1/30   a war tick in every client frame: nine times as
//                         many effects and numbers on screen at once
//   BM_BattleFrame/9/0    the same battle with no attacks: the figures,
//                         bars and panels alone
//
// A client frame is the handling of the tick's records (when one comes) and
// the engine's update and drawing. Each reports the median, 90th percentile
// and mean frame in milliseconds, and the node count of the view after the
// first 100 ticks, after every tick (its largest) and after the last tick:
// the effects and numbers must go as fast as they come.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "BattleCamps.h"
#include "FrameTimes.h"
#include "FrameTimes.h"
#include "WarStream.h"
#include "WarStreamGen.h"
#include "WarStreamWriter.h"
#include "app/CommonBasisScene.h"
#include "app/MainScene.h"
#include "app/TransmitterNews.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "net/Sm_r.h"
#include "net/TCP_MSG_BASE.h"
#include "war/CommonGame.h"
#include "war/WarObject.h"
#include "war/WarRecords.h"
#include "war/session/WarManager.h"
#include "war_view/UiScene_Battlefield.h"

namespace {

constexpr int kTicks = 1000;
constexpr int kWarmUpTicks = 100;
constexpr int kPoints = 8;

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

size_t CountNodes(const engine::Node& node) {
    size_t count = 1;
    for (const engine::NodePtr& child : node.getChildren()) count += CountNodes(*child);
    return count;
}

TransmitterNews Record(uint32_t busCode, std::vector<int32_t> words) {
    return TransmitterNews(busCode, reinterpret_cast<const char*>(words.data()),
                           static_cast<unsigned>(words.size() * sizeof(int32_t)));
}

// A duel of two players with nine heroes each on the shipped data; the
// second raises a camp with eight of them beside the first one's capital,
// made a city of eight battle points. The war runs until every point of
// both sides holds a hero, and then stands still: the bench brings the
// attacks itself.
class FullBattle {
public:
    static FullBattle& Get() {
        static FullBattle battle;
        return battle;
    }
    int32_t id = 0;

private:
    FullBattle() {
        engine::Director& d = engine::Director::Instance();
        d.setDesignResolution(1280, 720);
        if (!d.initOffscreen()) return;
        engine::FileUtils::Instance().addSearchPath(MARCHFOLD_RES_DIR);
        if (!MainScene::create()) return; // the data files and the sprite frames
        CommonGame::Instance()->Init();
        WarManager& manager = *WarManager::Instance();
        manager.SetUserId(5001);
        manager.SetRecordHandler([](const WarRecords&) {});
        WarStreamWriter stream;
        stream.Setup(1, 1, 300, 0);
        stream.RandTable(GenerateRandTable(3, 2000));
        std::vector<WarStreamPower> powers;
        for (int32_t id : {1, 2}) {
            WarStreamPower power;
            power.id = id;
            power.userId = 5000 + id;
            power.team = id - 1;
            power.powerType = 2;
            power.levelId = 10;
            power.name = "Player" + std::to_string(id);
            for (int32_t hero = 1; hero <= 9; ++hero) power.heroes.push_back({hero + 9 * id, {60, 55, 50, 45}});
            powers.push_back(power);
        }
        stream.Powers(powers);
        stream.Start();
        Feed(stream);
        WarObject* war = manager.Get();
        if (!war || !war->Started()) return;
        WarCity* capital = FirstCityOf(*war, 1);
        if (!capital) return;
        capital->grade = kPoints;
        const std::optional<XY> site = CampSite(*war, *capital, std::nullopt);
        if (!site || !RaiseCamp(*war, *site, Camp{2, kPoints, 40000})) return;
        for (int frame = 0; frame < 20 && !id; ++frame) {
            stream.Tick();
            Feed(stream);
            WarBattlefield* battle = war->GetBattlefield(capital->x, capital->y, site->x, site->y);
            if (battle && Full(*battle)) id = battle->id;
        }
    }
    static bool Full(const WarBattlefield& battle) {
        for (const auto& group : battle.groups)
            for (const WarBattlefield::HeroInfo& point : group.points)
                if (point.heroId <= 0) return false;
        return battle.pointCount == kPoints;
    }
    void Feed(const WarStreamWriter& stream) {
        const std::vector<char>& bytes = stream.Bytes();
        VisitWarStream(bytes.data() + fed_, bytes.size() - fed_, [](const TCP_MSG_BASE& frame) {
            Sm_r body(&frame);
            body.SetReadPosition(TCP_MSG_BASE::kHeaderSize);
            WarManager::Instance()->News(frame.GetType(), body);
        });
        fed_ = bytes.size();
    }
    size_t fed_ = 0;
};

// The battle view's parent, as the war map would be.
class Host : public CommonBasisScene {
public:
    void OpenInit() override {}
    UiScene_Battlefield* OpenBattle(int32_t id) {
        return static_cast<UiScene_Battlefield*>(OpenSonWith(5, {id}, [] { return UiScene_Battlefield::create(); }));
    }
};

void BM_BattleFrame(benchmark::State& state) {
    const int framesPerTick = static_cast<int>(state.range(0));
    const int attacksPerTick = static_cast<int>(state.range(1));
    FullBattle& battle = FullBattle::Get();
    if (!battle.id) return state.SkipWithError("no full battle");
    engine::Director& d = engine::Director::Instance();
    auto scene = engine::Scene::create();
    auto host = std::make_shared<Host>();
    scene->addChild(host);
    d.runWithScene(scene);
    UiScene_Battlefield* view = host->OpenBattle(battle.id);
    d.step(1.f / 30.f); // first frame: sorting, texture upload
    std::mt19937 random(11);
    std::uniform_int_distribution<int> side(0, 1);
    std::uniform_int_distribution<int> point(0, kPoints - 1);
    std::uniform_int_distribution<int> damage(100, 999);
    std::vector<TransmitterNews> events;
    std::vector<double> ms;
    size_t warmNodes = 0;
    size_t mostNodes = 0;
    int ticks = 0;
    for (auto _ : state) {
        for (int tick = 0; tick < kTicks; ++tick) {
            events.clear();
            events.push_back(Record(war::kBusFrameEvent, {war::FE_FrameUpdate, 8}));
            for (int i = 0; i < attacksPerTick; ++i) {
                const int attacker = side(random);
                events.push_back(Record(war::kBusBattle, {war::BR_PointHeroAttack, 32, battle.id, attacker,
                                                          point(random), 1 - attacker, point(random), damage(random)}));
            }
            for (int frame = 0; frame < framesPerTick; ++frame) {
                const auto begin = Clock::now();
                if (frame == 0)
                    for (TransmitterNews& news : events) host->FEventWork(&news);
                d.step(1.f / 30.f);
                ms.push_back(Ms(begin));
            }
            ++ticks;
            const size_t nodes = CountNodes(*view);
            if (ticks == kWarmUpTicks) warmNodes = nodes;
            mostNodes = std::max(mostNodes, nodes);
        }
    }
    ReportMilliseconds(state, ms);
    state.counters["nodes_warm"] = double(warmNodes);
    state.counters["nodes_most"] = double(mostNodes);
    state.counters["nodes_last"] = double(CountNodes(*view));
    state.counters["ticks"] = double(ticks);
    if (const char* folder = std::getenv("MARCHFOLD_BENCH_SHOT"))
        d.saveScreenshot(std::string(folder) + "/battle_view_" + std::to_string(framesPerTick) + "_" +
                          std::to_string(attacksPerTick) + ".png");
    d.runWithScene(engine::Scene::create());
}

} // namespace

BENCHMARK(BM_BattleFrame)
    ->Args({9, 30})
    ->Args({1, 30})
    ->Args({9, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
