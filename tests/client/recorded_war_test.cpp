// A war played by the real client through the real server: the client's own
// power is the one the server gave it, the war is recorded as it arrives,
// and the replay tool, fed the recording (the user id taken from the JSON
// beside it), ends on the state the live client holds, field by field.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <list>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "ServerHarness.h"
#include "DumpFields.h"
#include "ServerProcess.h"
#include "war/session/WarDump.h"
#include "account/AccountScreens.h"
#include "account/UserManager.h"
#include "app/ClientFolders.h"
#include "app/EventCode.h"
#include "app/MainEvent.h"
#include "app/MainScene.h"
#include "app/TransmitterNews.h"
#include "app/WarRecorder.h"
#include "data/XmlManager.h"
#include "engine/testing/test_driver.h"
#include "net/FieldReader.h"
#include "net/MessageNumber.h"
#include "net/workRunSys.h"
#include "war/session/WarManager.h"
#include "war/WarObject.h"

namespace {

namespace fs = std::filesystem;
namespace C = net::ToClient;
namespace S = net::ToServer;

class RecordedWarTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = driver_.tempDir();
        Reset();
        std::string error;
        ASSERT_TRUE(ClientFolders::UseProfile(folder_ + "/profile", error)) << error;
        MainScene::Services& services = MainScene::GetServices();
        RegisterAccountScreens(services);
        // As the program does (ScreenTable.cpp): the recorder sees every war
        // message first; a test hook notes the room the client entered.
        recorder_ = std::make_shared<WarRecorder>([] { return ClientFolders::Replays(); },
                                                  [] { return WarManager::Instance()->GetUserId(); });
        services.managers.insert(services.managers.begin(), [this](unsigned short type, Sm_r& reader) {
            recorder_->News(type, reader);
            FieldReader in(reader);
            if (type == C::kRoomEntered) in.Int(room_);
        });
        accountPort_ = mftest::FreeLoopbackPort();
        gamePort_ = mftest::FreeLoopbackPort();
        server_ = std::make_unique<mftest::ServerProcess>(MARCHFOLD_SERVER_PATH, folder_, accountPort_, gamePort_,
                                                          std::vector<std::string>{"--frame-ms", "5", "--war-seed", "36"});
        ASSERT_TRUE(server_->Started());
        NetSettings net;
        net.accountServerPort = accountPort_;
        workRunSys::Instance()->SetSettings(net);
        driver_.run(MainScene::createScene());
        Frames(1);
    }
    void TearDown() override {
        driver_.run();
        Reset();
    }
    static void Reset() {
        std::list<TransmitterNews> drop;
        MainEvent::Instance()->CreateReadList(drop);
        workRunSys::Instance()->Reset();
        UserManager::Instance()->Reset();
        WarManager::Instance()->Delete();
        XmlManager::Instance()->Reset();
        MainScene::GetServices() = MainScene::Services{};
    }
    void Frames(int n) { driver_.frames(n); }
    bool RunUntil(const std::function<bool()>& done, int frames = 300) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Frames(1);
            usleep(2000);
        }
        return done();
    }
    void SendWorld(std::initializer_list<int32_t> values, uint16_t type) {
        workRunSys::Instance()->Send_1(mftest::Request(type, values)->GetBuff());
    }

    engine::TestDriver driver_;
    std::string folder_;
    int accountPort_ = 0, gamePort_ = 0;
    int32_t room_ = 0;
    std::unique_ptr<mftest::ServerProcess> server_;
    std::shared_ptr<WarRecorder> recorder_;
};

TEST_F(RecordedWarTest, TheReplayOfTheRecordingEndsOnTheLiveWarState) {
    // The live client signs in through its screens, as a player does.
    bool listening = false;
    for (int i = 0; i < 100 && !listening; ++i) {
        mftest::TestClient probe;
        listening = probe.Connect(accountPort_);
        if (!listening) usleep(20000);
    }
    ASSERT_TRUE(listening);
    ASSERT_TRUE(driver_.type("**/TextField_0", "live-player"));
    ASSERT_TRUE(driver_.type("**/TextField_1", "secret-pass"));
    ASSERT_TRUE(driver_.tap("**/Button_0"));
    ASSERT_TRUE(RunUntil([] { return UserManager::Instance()->Get() != nullptr; }));
    const int32_t liveId = UserManager::Instance()->GetOwnUserId();
    ASSERT_NE(liveId, 0);

    // A one-against-one room war (pattern 1 of the shipped data) against a
    // level-80 computer, which takes the passive player's cities soon.
    SendWorld({1}, S::kCreateRoom);
    ASSERT_TRUE(RunUntil([&] { return room_ != 0; }));
    SendWorld({2, 3, 0}, S::kRoomSlot);
    SendWorld({80, 2}, S::kRoomSlotLevel);
    ASSERT_TRUE(RunUntil([&] {
        if (!WarManager::Instance()->Get()) SendWorld({}, S::kStartRoomWar);
        return WarManager::Instance()->Get() != nullptr;
    }));
    workRunSys::Instance()->Send_2(mftest::Request(S::kWarReady)->GetBuff());
    ASSERT_TRUE(RunUntil([] {
        WarObject* war = WarManager::Instance()->Get();
        return war && war->frameNum >= 30;
    }));
    WarObject& live = *WarManager::Instance()->Get();
    // The client's own power is the one the server gave this player.
    ASSERT_NE(live.ownPower, nullptr);
    EXPECT_EQ(live.ownPower->userId, liveId);
    EXPECT_EQ(live.ownPower->kind, 0);

    // The recording holds what the client received so far; the live state
    // is the state after its last frame.
    std::string liveLine;
    AppendWarDumpLine(live, WarDumpInput{}, liveLine);
    const std::string stream = recorder_->StreamPath();
    ASSERT_FALSE(stream.empty());
    EXPECT_EQ(fs::path(stream).parent_path(), fs::path(folder_ + "/profile/replays"));
    std::ifstream json(recorder_->JsonPath());
    const std::string meta((std::istreambuf_iterator<char>(json)), std::istreambuf_iterator<char>());
    EXPECT_NE(meta.find("\"userId\":" + std::to_string(liveId)), std::string::npos) << meta;
    EXPECT_NE(meta.find("\"pattern\":1"), std::string::npos) << meta;
    EXPECT_NE(meta.find("\"name\":"), std::string::npos) << meta;

    const std::string dump = folder_ + "/replay.dump";
    const std::string command = std::string("'") + MARCHFOLD_REPLAY_PATH + "' --res '" + MARCHFOLD_SOURCE_DIR +
                                "/res' --in '" + stream + "' --out '" + dump + "'";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    std::ifstream replayed(dump);
    const std::string replayLine =
        mftest::LastLine(std::string((std::istreambuf_iterator<char>(replayed)), std::istreambuf_iterator<char>()));
    const auto expected = mftest::Fields(liveLine), actual = mftest::Fields(replayLine);
    ASSERT_GT(expected.size(), 10u);
    for (const auto& [key, value] : expected) {
        if (key == "at" || key == "events" || key == "sent") continue; // what happened since the line before
        EXPECT_EQ(actual.count(key) ? actual.at(key) : "(missing)", value) << key;
    }

    // The computer takes the live client's last city: the server's own copy
    // of the war decides it and sends its result, which closes the recording.
    const int32_t ownId = live.ownPower->id;
    std::string closed;
    ASSERT_TRUE(RunUntil(
        [&] {
            std::ifstream in(recorder_->JsonPath());
            closed.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            return closed.find("\"result\":[") != std::string::npos;
        },
        5000));
    EXPECT_NE(closed.find("[" + std::to_string(ownId) + ",5]"), std::string::npos) << closed;

    // A recording cut inside a frame, as a killed client leaves it, still
    // replays up to its last whole frame.
    const std::string cut = folder_ + "/cut.stream";
    fs::copy_file(stream, cut);
    fs::resize_file(cut, fs::file_size(stream) - 3);
    fs::copy_file(recorder_->JsonPath(), folder_ + "/cut.json");
    const std::string cutCommand = std::string("'") + MARCHFOLD_REPLAY_PATH + "' --res '" + MARCHFOLD_SOURCE_DIR +
                                   "/res' --in '" + cut + "' --out '" + dump + "' 2>/dev/null";
    const int cutStatus = std::system(cutCommand.c_str());
    EXPECT_TRUE(WIFEXITED(cutStatus) && WEXITSTATUS(cutStatus) == 1);
    std::ifstream cutDump(dump);
    const std::string cutLast =
        mftest::LastLine(std::string((std::istreambuf_iterator<char>(cutDump)), std::istreambuf_iterator<char>()));
    EXPECT_NE(cutLast.find("\"at\":\"frame\""), std::string::npos);
}

} // namespace
