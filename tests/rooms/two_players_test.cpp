// From login to a war with the real reference server and two real clients,
// both driven by script mode: player A runs in this process on the test
// driver (so that the war's set-up can be read back), player B is the client
// program. A creates a room, B joins, A puts the computer on a slot and both
// lobbies show it, B is ready and A sees it, A starts, and both receive the
// war's set-up and reach the game scene, each with his own power. Then a server restart: the room list is empty,
// and the player logs in again and creates a room.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <list>
#include <thread>

#include "ServerProcess.h"
#include "account/AccountScreens.h"
#include "account/UserManager.h"
#include "account/WorldScene.h"
#include "account/WorldScreens.h"
#include "app/EventCode.h"
#include "app/MainEvent.h"
#include "app/MainScene.h"
#include "app/ScriptRunner.h"
#include "app/TransmitterNews.h"
#include "data/XmlManager.h"
#include "ClientProgram.h"
#include "engine/testing/test_driver.h"
#include "net/workRunSys.h"
#include "rooms/RoomManager.h"
#include "rooms/RoomScreens.h"
#include "rooms/Room_Hall.h"
#include "war/WarObject.h"
#include "war/session/WarManager.h"
#include "war_view/GameScene.h"
#include "war_view/WarViewScreens.h"

namespace {

namespace fs = std::filesystem;

using mftest::ClientProgram;
using mftest::Slurp;


class TwoPlayersTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = (fs::temp_directory_path() /
                   ("mf-rooms-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                      .string();
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        fs::create_directories("screenshots");
        accountPort_ = mftest::FreeLoopbackPort();
        gamePort_ = mftest::FreeLoopbackPort();
        StartServer();
        ResetClient();
        MainScene::Services& services = MainScene::GetServices();
        RegisterAccountScreens(services);
        RegisterRoomScreens(services);
        RegisterWorldScreens(services);
        RegisterWarViewScreens(services);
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
    // The server on this test's ports; returns once it takes connections,
    // since a client tries once, as a player would.
    void StartServer() {
        server_ = std::make_unique<mftest::ServerProcess>(MARCHFOLD_SERVER_PATH, folder_, accountPort_, gamePort_,
                                                          std::vector<std::string>{"--frame-ms", "100"});
        ASSERT_TRUE(server_->Started());
        ASSERT_TRUE(mftest::WaitUntilListening(accountPort_)) << "the server does not listen";
    }
    // Gives this process's player a script; false when it does not parse.
    void Script(const std::string& text) {
        std::string error;
        ASSERT_TRUE(script_.Parse("a.script", text, error)) << error;
    }
    // Frames of this process's client until `done`, at most `seconds` of wall
    // time; the other client and the server run meanwhile.
    bool RunUntil(const std::function<bool()>& done, double seconds = 60) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            driver_.frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
        return done();
    }
    CommonBasisScene* Current() const {
        auto* root = dynamic_cast<MainScene*>(driver_.scene()->getChildren().at(0).get());
        return root ? root->GetCurrentScene() : nullptr;
    }
    std::string WritePlayerScript(const std::string& name, const std::string& text) {
        const std::string path = folder_ + "/" + name;
        std::ofstream(path) << text;
        return path;
    }
    static std::string Shot(const std::string& name) {
        return (fs::current_path() / "screenshots" / (name + ".png")).string();
    }
    static std::string Login(const std::string& name) {
        return "wait **/Button_0 20\n"
               "type **/TextField_0 " + name + "\n"
               "type **/TextField_1 secret-pass\n"
               "tap **/Button_0\n"
               "wait **/Panel_master/TextField_master 60\n";
    }

    engine::TestDriver driver_;
    ScriptRunner script_;
    std::string folder_;
    int accountPort_ = 0, gamePort_ = 0;
    std::unique_ptr<mftest::ServerProcess> server_;
};

TEST_F(TwoPlayersTest, ARoomCreatedJoinedAndStartedBringsBothPlayersIntoTheWar) {
    // A creates a room on Three Fords (two against two) and waits in its lobby.
    Script(Login("playerA") +
           "tap **/Panel_win/Button_room\n"
           "wait **/Button_createRoom 30\n"
           "tap **/Button_createRoom\n"
           "wait **/ListView_mapPattern[2] 30\n"
           "tap **/ListView_mapPattern[2]\n"
           "tap **/Button_next\n"
           "wait-text **/Text_patternName 60 Three Fords\n"
           "screenshot " + Shot("two_players_a_created") + "\n");
    ASSERT_TRUE(RunUntil([&] { return script_.Done(); })) << "A never reached the lobby";
    ASSERT_FALSE(script_.Failed());

    // B joins through the hall, sees the computer A puts on slot 4, and is ready.
    const std::string readyAndWait =
        Login("playerB") +
        "tap **/Panel_win/Button_room\n"
        "wait **/ListView_room[0] 30\n"
        "tap **/ListView_room[0]\n"
        "tap **/Button_addRoom\n"
        "wait-text **/Text_patternName 30 Three Fords\n"
        "wait-text **/ListView_powerGroup1[1]/Text_powerType 60 Computer\n"
        "tap **/Button_ready\n"
        "wait-text **/ListView_powerGroup1[0]/Text_ready 30 Ready\n"
        "screenshot " + Shot("two_players_lobby_b") + "\n"
        "wait **/Button_surrender 60\n"
        "seconds 1\n"
        "screenshot " + Shot("two_players_war_b") + "\n"
        "quit\n";
    ClientProgram b({MARCHFOLD_CLIENT_PATH, "", folder_ + "/config", folder_ + "/b", WritePlayerScript("b.script", readyAndWait), folder_ + "/b.log"},
                    accountPort_);

    // A waits for B on slot 3, puts the computer on slot 4, waits for B to be ready, and starts.
    Script("wait **/ListView_powerGroup1[0]/Button_level 60\n"
           "tap **/ListView_powerGroup1[1]\n"
           "wait **/Button_heroXml 30\n"
           "tap **/Button_heroXml\n"
           "wait-text **/ListView_powerGroup1[1]/Text_powerType 30 Computer\n"
           "wait-text **/ListView_powerGroup1[0]/Text_ready 90 Ready\n"
           "screenshot " + Shot("two_players_lobby_a") + "\n"
           "tap **/Button_listGo\n");
    ASSERT_TRUE(RunUntil([&] { return script_.Done() || b.Poll() >= 0; }, 90)) << b.Output();
    ASSERT_FALSE(script_.Failed()) << b.Output();
    ASSERT_TRUE(RunUntil([&] { return dynamic_cast<GameScene*>(Current()) != nullptr; }, 30))
        << "A's war never started\n" << b.Output();

    // A's war: the set-up of 1000 to 1003, with A's own power on slot 1.
    WarObject* war = WarManager::Instance()->Get();
    ASSERT_NE(war, nullptr);
    EXPECT_EQ(war->patternId, 3);
    const int32_t idA = UserManager::Instance()->GetOwnUserId();
    ASSERT_NE(war->ownPower, nullptr);
    EXPECT_EQ(war->ownPower->id, 1);
    EXPECT_EQ(war->ownPower->userId, idA);
    EXPECT_EQ(war->ownPower->team, 0);
    ASSERT_NE(war->GetPower(3), nullptr);  // B, on the slot the server gave him
    EXPECT_EQ(war->GetPower(3)->team, 1);
    EXPECT_NE(war->GetPower(3)->userId, idA);
    ASSERT_NE(war->GetPower(4), nullptr);  // the computer
    EXPECT_EQ(war->GetPower(4)->powerType, 3);

    // B's client reached its game scene too (its script waits for the war's
    // interface); its own power is the one the server gave him, or the
    // scene would show him none.
    ASSERT_TRUE(RunUntil([&] { return b.Poll() >= 0; }, 60)) << b.Output();
    EXPECT_EQ(b.Poll(), 0) << b.Output();
}

TEST_F(TwoPlayersTest, AfterAServerRestartTheRoomListIsEmptyAndAPlayerCreatesARoomAgain) {
    Script(Login("restarter") +
           "tap **/Panel_win/Button_room\n"
           "wait **/Button_createRoom 30\n"
           "tap **/Button_createRoom\n"
           "wait **/ListView_mapPattern[0] 30\n"
           "tap **/Button_next\n"
           "wait-text **/Text_patternName 60 Twin Rivers\n");
    ASSERT_TRUE(RunUntil([&] { return script_.Done(); }));
    ASSERT_FALSE(script_.Failed());

    // The server goes down: the client is back at the connect scene.
    server_.reset();
    ASSERT_TRUE(RunUntil([&] { return driver_.isShown("**/TextField_0"); }, 30));
    StartServer();
    Script(Login("restarter") +
           "tap **/Panel_win/Button_room\n"
           "wait **/Button_createRoom 30\n"
           "seconds 1\n");
    ASSERT_TRUE(RunUntil([&] { return script_.Done(); }));
    ASSERT_FALSE(script_.Failed());
    EXPECT_EQ(driver_.itemCount("**/ListView_room"), 0u);
    Script("tap **/Button_createRoom\n"
           "wait **/ListView_mapPattern[0] 30\n"
           "tap **/Button_next\n"
           "wait-text **/Text_patternName 60 Twin Rivers\n");
    ASSERT_TRUE(RunUntil([&] { return script_.Done(); }));
    EXPECT_FALSE(script_.Failed());
    ASSERT_NE(RoomManager::Instance()->Get(), nullptr);
}

} // namespace
