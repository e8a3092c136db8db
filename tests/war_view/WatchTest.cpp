// Watching a recorded war: the recording played through the real root layer
// and war scene, with no server, ends where the replay tool ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "ScreenHarness.h"


#include "war/session/WarDump.h"
#include "WarReplay.h"
#include "WarStreamGen.h"
#include "app/EventCode.h"
#include "app/MainScene.h"
#include "engine/testing/test_driver.h"
#include "war/WarObject.h"
#include "war/WarRecords.h"
#include "war/session/WarManager.h"
#include "war_view/BackgroundScene.h"
#include "war_view/GameScene.h"
#include "war_view/WarWatch.h"

namespace {

// The user id that Power gives to power 1, which is 1000 + 1.
constexpr int32_t kViewer = 1001;

// Odd ids are on team 0 and even ids on team 1. Each human brings four heroes of its own: power 1
// has heroes 5 to 8, power 2 has 9 to 12.
WarStreamPower Power(int32_t id, bool human) {
    WarStreamPower power;
    power.id = id;
    power.kind = human ? 0 : 1;
    power.team = (id - 1) % 2;
    power.userId = human ? 1000 + id : 0;
    power.powerType = human ? 0 : 3;
    power.levelId = 20;
    power.name = (human ? "Player" : "Computer") + std::to_string(id);
    if (human)
        for (int32_t hero = 1; hero <= 4; ++hero) power.heroes.push_back({hero + 4 * id, {50, 40, 30, 20}});
    return power;
}

// Two humans, one on each team, and two computers. The 420 frames of 0.3 s make 126 s of war, long
// enough for a jump to minute 1.
std::vector<char> RecordedWar() {
    WarScenario scenario;
    scenario.patternId = 3;
    scenario.userId = kViewer;
    scenario.randTable = GenerateRandTable(9, 5000);
    scenario.frames = 420;
    scenario.seed = 4;
    for (int32_t id = 1; id <= 4; ++id) scenario.powers.push_back(Power(id, id <= 2));
    return GenerateWarStream(scenario);
}

// The state part of a dump line: without the frame's events and requests.
std::string StateOf(std::string line) {
    // WatchedState writes its line with empty events and requests, while the replay's line may
    // carry real ones, so only the part before them can be compared. A line without events is kept
    // whole.
    const std::size_t events = line.find(",\"events\":");
    return events == std::string::npos ? line : line.substr(0, events);
}

// Each line overwrites the one before, so what remains is the state after the last frame. This is
// the yardstick for the watched war, reached from the same bytes without any screen.
std::string ReplayedState(const std::vector<char>& stream) {
    WarReplayOptions options;
    options.userId = kViewer;
    std::string last;
    WarReplay replay(options, [&last](const std::string& line) { last = line; });
    EXPECT_TRUE(replay.Run(stream.data(), stream.size()).ok);
    return StateOf(last);
}

// Plays a recording in the real scene. A test calls Watch first, then steers the WarWatch and runs
// driver frames; the war itself is read from WarManager.
class WatchTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override {
        // The driver is run without the watched scene before the reset, since that scene shows the
        // war held by the singletons.
        driver.run();
        Reset();
    }
    // Runs before and after each test, because the war and the user id live in singletons that
    // would carry over to the next one.
    static void Reset() {
        ScreenHarness::ResetSingletons();
        WarManager::Instance()->SetUserId(0);
    }
    // The order matters: the viewer is set before Install, and Install fills the services before
    // the main scene is created. The three frames then give the root layer time to open the war
    // scene.
    void Watch(const std::vector<char>& stream, bool fog) {
        std::string error;
        ASSERT_TRUE(watch.LoadBytes(stream, error)) << error;
        watch.SetViewer(kViewer);
        watch.Install(MainScene::GetServices(), fog);
        driver.run(MainScene::createScene());
        driver.frames(3);
    }
    // The root layer is the first child of the running scene. The result is null as long as its
    // current scene is not the war scene.
    BackgroundScene* Map() {
        auto* root = dynamic_cast<MainScene*>(driver.scene()->getChildren().at(0).get());
        auto* scene = root ? dynamic_cast<GameScene*>(root->GetCurrentScene()) : nullptr;
        return scene ? scene->GetMap() : nullptr;
    }
    std::string WatchedState() {
        const WarRecords events;
        const std::vector<WarDumpSent> sent;
        std::string line;
        AppendWarDumpLine(*WarManager::Instance()->Get(), {"frame", false, &events, &sent}, line);
        return StateOf(line);
    }
    // Frames until the recording is played out; false after `limit` frames.
    bool PlayOut(int limit) {
        // Stops at the end of the recording or at the limit, whichever comes first. The two frames
        // after it let the last events reach the map.
        for (int i = 0; i < limit && !watch.Finished(); ++i) driver.frames(1);
        driver.frames(2);
        return watch.Finished();
    }
    void ExpectTheMapShowsTheWar() {
        ASSERT_NE(Map(), nullptr);
        const WarObject& war = *WarManager::Instance()->Get();
        for (const auto& [id, army] : war.Armies()) {
            ArmyLayout* layout = Map()->GetArmyLayout(id);
            ASSERT_NE(layout, nullptr) << "army " << id;
            // Ten frames of 1/30 s are 0.33 s, a little more than one war frame of 0.3 s, so a
            // widget still on its way arrives before it is compared.
            driver.frames(10); // the last marches end
            EXPECT_FLOAT_EQ(layout->widget->getPositionX(), army.px);
        }
        for (const auto& [id, city] : war.Cities()) EXPECT_NE(Map()->GetCityLayout(id), nullptr) << "city " << id;
    }

    engine::TestDriver driver;
    WarWatch watch;
};

// The same bytes go through the scene at high speed and through the replay, and both must end in
// the same state. This shows that neither the drawing nor the speed changes the war.
TEST_F(WatchTest, AtSixteenTimesTheWarEndsWhereTheReplayToolEnds) {
    const std::vector<char> stream = RecordedWar();
    Watch(stream, true);
    ASSERT_NE(Map(), nullptr);
    // A watched war takes no orders from the screen, whether fog is on or off.
    EXPECT_FALSE(Map()->Options().commands);
    EXPECT_TRUE(Map()->Options().fog);
    watch.SetSpeed(16);
    // 420 frames of 0.3 s at x16 take 7.9 s, 236 frames of 1/30 s.
    ASSERT_TRUE(PlayOut(300));
    EXPECT_EQ(watch.FramesPlayed(), watch.FramesTotal());
    EXPECT_EQ(WatchedState(), ReplayedState(stream));
    ExpectTheMapShowsTheWar();
}

// A war cannot run backwards, so going to an earlier minute means building it again from the first
// frame. The final comparison shows that the jumps leave no trace in the war.
TEST_F(WatchTest, AJumpReplaysFromTheStartAndTheWarStillEndsTheSame) {
    const std::vector<char> stream = RecordedWar();
    Watch(stream, false);
    watch.SetSpeed(4);
    driver.frames(30);
    const int before = watch.FramesPlayed();
    EXPECT_GT(before, 0);
    // Forward to minute 1 (frame 200 of 0.3 s), then back to minute 0.
    watch.JumpToMinute(1);
    // Two driver frames at x4 are 0.27 s of war, less than one war frame, so the count is still
    // exactly 200.
    driver.frames(2);
    EXPECT_EQ(watch.FramesPlayed(), 200);
    EXPECT_EQ(WarManager::Instance()->Get()->frameNum, 200);
    ExpectTheMapShowsTheWar();
    watch.JumpToMinute(0);
    driver.frames(2);
    // WarManager is asked for the war again after each jump rather than keeping a reference, since
    // a replay from the start may put another object in its place.
    EXPECT_EQ(WarManager::Instance()->Get()->frameNum, 0);
    watch.JumpToMinute(1);
    watch.SetSpeed(16);
    ASSERT_TRUE(PlayOut(300));
    EXPECT_EQ(WatchedState(), ReplayedState(stream));
    ExpectTheMapShowsTheWar();
}

TEST_F(WatchTest, ARecordingCutShortPlaysToItsLastWholeFrame) {
    std::vector<char> stream = RecordedWar();
    // Loaded only to learn the uncut number of frames and that a whole recording reports no cut;
    // it is never installed or played.
    WarWatch whole;
    std::string error;
    ASSERT_TRUE(whole.LoadBytes(stream, error));
    EXPECT_EQ(whole.Cut(), "");
    stream.resize(stream.size() - 3); // the last frame loses its end
    Watch(stream, true);
    // A cut recording still loads. Cut then gives a text instead of an empty string, and the total
    // drops by the one damaged frame, from 420 to 419.
    EXPECT_NE(watch.Cut(), "");
    EXPECT_EQ(watch.FramesTotal(), whole.FramesTotal() - 1);
    watch.SetSpeed(16);
    ASSERT_TRUE(PlayOut(300));
    EXPECT_EQ(WarManager::Instance()->Get()->frameNum, watch.FramesTotal());
}

// Pausing, resuming and changing speed go through the method, the buttons and the keys in turn,
// and each must act on the same state.
TEST_F(WatchTest, PauseHoldsTheWarAndTheSpeedsStepRound) {
    Watch(RecordedWar(), true);
    driver.frames(30);
    watch.SetPaused(true);
    const int held = watch.FramesPlayed();
    driver.frames(60);
    EXPECT_EQ(watch.FramesPlayed(), held);
    ASSERT_TRUE(driver.tap("**/Button_pause"));
    // One second holds 3.3 war frames, so the count depends on how far into a frame the pause
    // fell.
    driver.frames(30); // one second at x1: three or four frames of 0.3 s
    EXPECT_GE(watch.FramesPlayed(), held + 3);
    EXPECT_LE(watch.FramesPlayed(), held + 4);
    // Starts from x1, so the first tap gives 2, and the fifth comes round from 16 to 1.
    for (int expected : {2, 4, 8, 16, 1}) {
        ASSERT_TRUE(driver.tap("**/Button_speed"));
        driver.frames(1);
        EXPECT_EQ(watch.Speed(), expected);
        EXPECT_EQ(driver.textOf("**/Button_speed"), "x" + std::to_string(expected));
    }
    driver.key(' ');
    EXPECT_TRUE(watch.Paused());
    // The digit is the place in the row 1, 2, 4, 8, 16 and not the speed itself: the fourth is 8.
    driver.key('4');
    EXPECT_EQ(watch.Speed(), 8);
}

TEST_F(WatchTest, TheFogFollowsThePlayerNamedBesideTheRecordingOrIsOffWithoutOneAndTheScenerySeedIsKept) {
    const std::vector<char> stream = RecordedWar();
    const std::string path = driver.tempDir() + "/war-20240101T000000Z-7.stream";
    std::ofstream(path, std::ios::binary).write(stream.data(), static_cast<std::streamsize>(stream.size()));
    struct Case {
        const char* what;
        const char* json; // null: no file beside
        bool showAll;
        std::int32_t viewer;
        bool fog;
        std::optional<std::uint32_t> scenerySeed; // none: the device's own
    };
    // Asking for the whole map turns off the fog but keeps the viewer. Without a user id beside
    // the recording the viewer is 0 and there is no fog. The last case passes seed 0 to show that
    // it is kept apart from no seed.
    const Case cases[] = {
        {"the recording player", "{\"warId\":7,\"userId\":1001,\"pattern\":3}", false, 1001, true, {}},
        {"the whole map asked for", "{\"warId\":7,\"userId\":1001,\"pattern\":3}", true, 1001, false, 11},
        {"no file beside", nullptr, false, 0, false, {}},
        {"no player in it", "{\"warId\":7}", false, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file of the case before must go, or the case without one would find it.
        std::filesystem::remove(driver.tempDir() + "/war-20240101T000000Z-7.json");
        if (c.json) std::ofstream(driver.tempDir() + "/war-20240101T000000Z-7.json") << c.json;
        WarWatch opened;
        MainScene::Services services;
        std::string error;
        ASSERT_TRUE(opened.Open(path, c.showAll, c.scenerySeed, services, error)) << error;
        EXPECT_EQ(opened.Viewer(), c.viewer);
        // The scene is made straight from the registered factory, without a root layer, so the
        // test itself calls OpenInit before it looks at the map.
        auto scene = std::dynamic_pointer_cast<GameScene>(services.scenes[EventCode::SwitchToGameScene]());
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(WarManager::Instance()->GetUserId(), c.viewer);
        scene->OpenInit();
        ASSERT_NE(scene->GetMap(), nullptr);
        EXPECT_EQ(scene->GetMap()->Options().fog, c.fog);
        EXPECT_FALSE(scene->GetMap()->Options().commands);
        EXPECT_EQ(scene->GetMap()->Options().scenerySeed, c.scenerySeed);
    }
    std::string error;
    WarWatch missing;
    MainScene::Services services;
    // A recording that does not exist gives false and an error text.
    EXPECT_FALSE(missing.Open(driver.tempDir() + "/none.stream", false, std::nullopt, services, error));
    EXPECT_FALSE(error.empty());
}

} // namespace
