// Whole wars through the screens only, against the reference server program:
// one player with a computer ally against two computer powers, and two
// players (this process and the client program) with a computer power. The
// players sign in, set up the room, start, send armies from the war map's
// dialogs and play to the end screen and back to the world menu; the server
// ticks every 2 ms and draws the war's random table from a fixed seed, so a
// war of some thousand frames takes seconds. Every recorded war replays with
// the replay tool to the live client's final state, and the two players'
// recordings are the same bytes.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <list>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "DumpFields.h"
#include "ServerProcess.h"
#include "war/session/WarDump.h"
#include "account/UserManager.h"
#include "account/WorldScene.h"
#include "app/ClientFolders.h"
#include "app/MainEvent.h"
#include "app/MainScene.h"
#include "app/ScreenTable.h"
#include "app/ScriptRunner.h"
#include "app/TransmitterNews.h"
#include "data/XmlManager.h"
#include "ClientProgram.h"
#include "engine/testing/test_driver.h"
#include "net/workRunSys.h"
#include "rooms/RoomManager.h"
#include "war/WarObject.h"
#include "war/session/WarManager.h"

namespace {

namespace fs = std::filesystem;

using mftest::ClientProgram;

std::string Slurp(const fs::path& path) { return mftest::Slurp(path.string()); }

// The one recording of a profile: its .stream file (empty when there is not exactly one).
fs::path RecordingOf(const fs::path& profile) {
    fs::path found;
    int count = 0;
    if (fs::exists(profile / "replays"))
        for (const auto& e : fs::directory_iterator(profile / "replays"))
            if (e.path().extension() == ".stream") found = e.path(), ++count;
    return count == 1 ? found : fs::path();
}


class WholeWarTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("mf-whole-war-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        accountPort_ = mftest::FreeLoopbackPort();
        server_ = std::make_unique<mftest::ServerProcess>(
            MARCHFOLD_SERVER_PATH, folder_.string(), accountPort_, mftest::FreeLoopbackPort(),
            std::vector<std::string>{"--frame-ms", "2", "--war-seed", "5"});
        ASSERT_TRUE(server_->Started());
        ASSERT_TRUE(mftest::WaitUntilListening(accountPort_)) << "the server does not listen";
        ResetClient();
        std::string error;
        ASSERT_TRUE(ClientFolders::UseProfile((folder_ / "a").string(), error)) << error;
        MainScene::Services& services = MainScene::GetServices();
        RegisterScreens(services);
        services.afterFrame = [this] { script_.RunFrame(); };
        NetSettings settings;
        settings.accountServerPort = accountPort_;
        workRunSys::Instance()->SetSettings(settings);
        driver_.run(MainScene::createScene());
    }
    void TearDown() override {
        driver_.run();
        ResetClient();
        WorldScene::Sons().Clear();
        server_.reset();
        fs::remove_all(folder_);
    }
    static void ResetClient() {
        std::list<TransmitterNews> drop;
        MainEvent::Instance()->CreateReadList(drop);
        workRunSys::Instance()->Reset();
        UserManager::Instance()->Reset();
        WarManager::Instance()->Delete();
        RoomManager::Instance()->Reset();
        XmlManager::Instance()->Reset();
        MainScene::GetServices() = MainScene::Services{};
    }
    // This process's player plays the script file `name` of tests/e2e/scripts
    // (or the text itself) until it is done, at most `seconds` of wall time.
    bool Play(const std::string& text, double seconds, ClientProgram* other = nullptr) {
        std::string error;
        EXPECT_TRUE(script_.Parse("a.script", text, error)) << error;
        if (!error.empty()) return false;
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end && !script_.Done()) {
            driver_.frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (other && other->Poll() > 0) break;
        }
        EXPECT_FALSE(script_.Failed());
        return script_.Done() && !script_.Failed();
    }
    static std::string ScriptText(const std::string& name) {
        return Slurp(fs::path(MARCHFOLD_SOURCE_DIR) / "tests/e2e/scripts" / name);
    }
    // Frames until the recording's description holds the server's result:
    // the war is decided and the client's war has run its last frame.
    bool UntilRecordingClosed(const fs::path& profile, double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            const fs::path stream = RecordingOf(profile);
            // The description says "result":[] until the server's result came.
            if (!stream.empty() && Slurp(fs::path(stream).replace_extension(".json")).find("\"result\":[[") !=
                                       std::string::npos)
                return true;
            driver_.frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // The replay tool's last dump line of a recording.
    std::string ReplayedLastLine(const fs::path& stream) {
        const fs::path dump = folder_ / "replay.dump";
        const std::string command = std::string("'") + MARCHFOLD_REPLAY_PATH + "' --res '" + MARCHFOLD_SOURCE_DIR +
                                    "/res' --in '" + stream.string() + "' --out '" + dump.string() + "'";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        return mftest::LastLine(Slurp(dump));
    }
    // The live war's state against the replay of its recording, field by
    // field. The replay's last line is the state after the last frame; the
    // server's result came after it and set each power's state (won 4, lost
    // 5), so the powers' states are compared with the recorded result instead.
    void ExpectReplayEndsOnTheLiveState(const fs::path& stream) {
        WarObject* live = WarManager::Instance()->Get();
        ASSERT_NE(live, nullptr);
        std::string liveLine;
        AppendWarDumpLine(*live, WarDumpInput{}, liveLine);
        const auto expected = mftest::Fields(liveLine), actual = mftest::Fields(ReplayedLastLine(stream));
        ASSERT_GT(expected.size(), 10u);
        for (const auto& [key, value] : expected) {
            if (key == "at" || key == "events" || key == "sent") continue; // what happened since the line before
            const std::string replayed = actual.count(key) ? actual.at(key) : "(missing)";
            if (key == "powers") EXPECT_EQ(WithoutStates(replayed), WithoutStates(value));
            else EXPECT_EQ(replayed, value) << key;
        }
        std::string result = "\"result\":[";
        for (const auto& [id, power] : live->powers)
            if (power.kind != 2) result += "[" + std::to_string(id) + "," + std::to_string(power.state) + "],";
        result.back() = ']';
        EXPECT_NE(Slurp(fs::path(stream).replace_extension(".json")).find(result), std::string::npos) << result;
    }
    static std::string WithoutStates(std::string powers) {
        static const std::regex state("\"state\":[0-9]+");
        return std::regex_replace(powers, state, "\"state\":?");
    }

    engine::TestDriver driver_;
    ScriptRunner script_;
    fs::path folder_;
    int accountPort_ = 0;
    std::unique_ptr<mftest::ServerProcess> server_;
};

TEST_F(WholeWarTest, OnePlayerAndAComputerAllyWinAgainstTwoComputersAndTheReplayEndsTheSame) {
    ASSERT_TRUE(Play(ScriptText("one_player_war.script"), 240)) << "the war did not reach its end screen";
    ASSERT_TRUE(UntilRecordingClosed(folder_ / "a", 30));
    const fs::path stream = RecordingOf(folder_ / "a");
    ASSERT_FALSE(stream.empty());
    WarObject* war = WarManager::Instance()->Get();
    ASSERT_NE(war, nullptr);
    ASSERT_NE(war->ownPower, nullptr);
    EXPECT_EQ(war->patternId, 3);
    EXPECT_EQ(war->powers.size(), 5u); // four and the neutral side
    // Every enemy city is taken: the player's team won, as the server says too.
    for (const auto& [id, city] : war->Cities())
        if (city.founded == 0 && city.power) {
            EXPECT_TRUE(city.power->team == war->ownPower->team || city.power->team == WarObject::kNeutralTeam) << id;
        }
    const std::string json = Slurp(fs::path(stream).replace_extension(".json"));
    EXPECT_NE(json.find("\"result\":[[1,4],[2,4],[3,5],[4,5]]"), std::string::npos) << json;
    ExpectReplayEndsOnTheLiveState(stream);

    ASSERT_TRUE(Play("tap **/UiScene_End/Panel_win/Button_back\nwait **/Panel_win/Button_room 30\n", 30));
    EXPECT_EQ(WarManager::Instance()->Get(), nullptr) << "the world menu ends the war";
}

TEST_F(WholeWarTest, TwoPlayersAndAComputerReachTheSameEndAndRecordTheSameBytes) {
    // A creates the room with a computer ally; B (the client program) joins,
    // is ready and plays to the end.
    ASSERT_TRUE(Play(ScriptText("two_players_host.script"), 60)) << "A's room is not set up";
    ClientProgram b({MARCHFOLD_CLIENT_PATH, folder_.string(), (folder_ / "config-b").string(), (folder_ / "b").string(),
                     (fs::path(MARCHFOLD_SOURCE_DIR) / "tests/e2e/scripts/two_players_guest.script").string(),
                     (folder_ / "program.log").string()},
                    accountPort_);
    ASSERT_TRUE(Play(ScriptText("two_players_start.script"), 240, &b)) << b.Output();
    ASSERT_TRUE(UntilRecordingClosed(folder_ / "a", 30));
    const fs::path streamA = RecordingOf(folder_ / "a");
    ExpectReplayEndsOnTheLiveState(streamA);
    ASSERT_TRUE(Play("tap **/UiScene_End/Panel_win/Button_back\nwait **/Panel_win/Button_room 30\n", 30));

    // B reached the end screen and the world menu too; both recordings hold the same war.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (b.Poll() < 0 && std::chrono::steady_clock::now() < end) {
        driver_.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(b.Poll(), 0) << b.Output();
    const fs::path streamB = RecordingOf(folder_ / "b");
    ASSERT_FALSE(streamA.empty());
    ASSERT_FALSE(streamB.empty());
    const std::string bytesA = Slurp(streamA), bytesB = Slurp(streamB);
    EXPECT_GT(bytesA.size(), 1000u);
    EXPECT_TRUE(bytesA == bytesB) << "the recordings differ: " << bytesA.size() << " and " << bytesB.size() << " bytes";
    const std::string resultA = Slurp(fs::path(streamA).replace_extension(".json"));
    const std::string resultB = Slurp(fs::path(streamB).replace_extension(".json"));
    const auto result = [](const std::string& json) { return json.substr(json.find("\"result\":")); };
    EXPECT_EQ(result(resultA), result(resultB));
    EXPECT_NE(resultA.find("\"result\":[[1,4],[2,4],[3,5]]"), std::string::npos) << resultA;
}

} // namespace
