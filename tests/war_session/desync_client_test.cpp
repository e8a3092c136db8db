// The desync check with the real client as the program wires it (its scene
// table, recorder and desync handler) on the engine test driver, against the
// reference server program: the client's war is changed behind the
// lockstep's back, and within the next 20 frames the server tells it in a
// red tip at which frame its game differs, and the client has written its
// shared line of that frame beside its recording of the war, where the
// replay tool's line of the same frame shows what differs.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "ScreenHarness.h"
#include "ServerHarness.h"
#include "ServerProcess.h"
#include "account/UserManager.h"
#include "app/ClientFolders.h"
#include "app/MainScene.h"
#include "app/ScreenTable.h"
#include "engine/testing/test_driver.h"
#include "engine/text.h"
#include "net/MessageNumber.h"
#include "net/workRunSys.h"
#include "rooms/RoomManager.h"
#include "war/WarObject.h"
#include "war/session/WarDigest.h"
#include "war/session/WarManager.h"

namespace {

namespace fs = std::filesystem;
namespace S = net::ToServer;

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class DesyncClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = driver_.tempDir();
        Reset();
        std::string error;
        ASSERT_TRUE(ClientFolders::UseProfile(folder_ + "/profile", error)) << error;
        RegisterScreens(MainScene::GetServices());
        accountPort_ = mftest::FreeLoopbackPort();
        const int gamePort = mftest::FreeLoopbackPort();
        // A level-80 computer against the passive player: the war lasts some
        // 550 frames with this seed.
        server_ = std::make_unique<mftest::ServerProcess>(
            MARCHFOLD_SERVER_PATH, folder_, accountPort_, gamePort,
            std::vector<std::string>{"--frame-ms", "20", "--war-seed", "36", "--content", MARCHFOLD_SOURCE_DIR "/res"});
        ASSERT_TRUE(server_->Started());
        ASSERT_TRUE(mftest::WaitUntilListening(accountPort_));
        NetSettings net;
        net.accountServerPort = accountPort_;
        workRunSys::Instance()->SetSettings(net);
        driver_.run(MainScene::createScene());
        driver_.frames(1);
    }
    void TearDown() override {
        driver_.run();
        Reset();
    }
    static void Reset() {
        ScreenHarness::ResetSingletons();
        WarManager::Instance()->SetDesyncHandler(nullptr);
        RoomManager::Instance()->Reset();
    }
    bool RunUntil(const std::function<bool()>& done, int frames = 1500) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            driver_.frames(1);
            usleep(2000);
        }
        return done();
    }
    void SendWorld(uint16_t type, std::initializer_list<int32_t> values) {
        workRunSys::Instance()->Send_1(mftest::Request(type, values)->GetBuff());
    }
    // The texts of the root layer's tips on screen.
    std::vector<std::string> GlobalTips() {
        std::vector<std::string> tips;
        auto* root = dynamic_cast<MainScene*>(driver_.scene()->getChildren().at(0).get());
        if (!root) return tips;
        for (const auto& child : root->getChildren())
            if (child->getName() == "Panel_tips")
                if (auto* text = engine::FindAs<engine::Text>(child.get(), "Text_tips")) tips.push_back(text->getString());
        return tips;
    }

    engine::TestDriver driver_;
    std::string folder_;
    int accountPort_ = 0;
    std::unique_ptr<mftest::ServerProcess> server_;
};

TEST_F(DesyncClientTest, AClientWhoseWarDiffersIsToldWithinTwentyFramesAndWritesItsStateBesideTheRecording) {
    ASSERT_TRUE(driver_.type("**/TextField_0", "drifter"));
    ASSERT_TRUE(driver_.type("**/TextField_1", "secret-pass"));
    ASSERT_TRUE(driver_.tap("**/Button_0"));
    ASSERT_TRUE(RunUntil([] { return UserManager::Instance()->Get() != nullptr; }));
    ASSERT_TRUE(RunUntil([&] { return driver_.frames(5), true; }, 1));  // the world menu opens
    SendWorld(S::kCreateRoom, {1});
    ASSERT_TRUE(RunUntil([] { return RoomManager::Instance()->IsInRoom(); }, 300));
    SendWorld(S::kRoomSlot, {2, 3, 0});
    SendWorld(S::kRoomSlotLevel, {80, 2});
    ASSERT_TRUE(RunUntil([&] {
        if (!WarManager::Instance()->Get()) SendWorld(S::kStartRoomWar, {});
        return WarManager::Instance()->Get() != nullptr;
    }, 300));
    ASSERT_TRUE(RunUntil([] {
        WarObject* war = WarManager::Instance()->Get();
        return war && war->frameNum >= 25;
    }));

    // Behind the lockstep's back: one city of the war gets a soldier more.
    WarObject& war = *WarManager::Instance()->Get();
    const int32_t changedAt = war.frameNum;
    WarCity* city = war.GetCity(war.Cities().begin()->first);
    ASSERT_NE(city, nullptr);
    city->resources[100] += 1;

    std::smatch match;
    std::string told;
    const std::regex tip("differs from the server's at frame ([0-9]+)");
    ASSERT_TRUE(RunUntil([&] {
        for (const std::string& text : GlobalTips())
            if (std::regex_search(text, match, tip)) {
                told = text;
                return true;
            }
        return false;
    }));
    const int32_t frame = std::stoi(std::regex_search(told, match, tip) ? match[1].str() : "0");
    EXPECT_GT(frame, changedAt);
    EXPECT_LE(frame, changedAt + 20);

    // Beside the recording: the client's shared line of that frame, which
    // differs from the replay tool's only where the war was changed.
    std::string stream, dump;
    for (const auto& entry : fs::directory_iterator(folder_ + "/profile/replays")) {
        const std::string name = entry.path().string();
        if (name.ends_with(".stream")) stream = name;
        if (name.ends_with(".desync-" + std::to_string(frame) + ".dump")) dump = name;
    }
    ASSERT_FALSE(dump.empty()) << "no dump of frame " << frame;
    ASSERT_FALSE(stream.empty());
    const std::string ours = Slurp(dump);
    EXPECT_NE(ours.find("\"frameNum\":" + std::to_string(frame) + ","), std::string::npos);
    const std::string replayed = folder_ + "/server.line";
    const std::string command = std::string("'") + MARCHFOLD_REPLAY_PATH + "' --res '" + MARCHFOLD_SOURCE_DIR +
                                "/res' --in '" + stream + "' --shared --from " + std::to_string(frame) +
                                " --every " + std::to_string(frame) + " --out '" + replayed + "' 2>/dev/null";
    std::system(command.c_str());
    const std::string theirs = Slurp(replayed).substr(0, Slurp(replayed).find('\n') + 1);
    ASSERT_FALSE(theirs.empty());
    EXPECT_NE(WarLineDigest(ours), WarLineDigest(theirs));
    // The lines agree up to the changed city.
    const std::string cityKey = "{\"id\":" + std::to_string(city->id) + ",";
    const size_t at = theirs.find(cityKey, theirs.find("\"cities\":"));
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(ours.substr(0, at), theirs.substr(0, at));
}

}  // namespace
