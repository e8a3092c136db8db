/*
 * Plays this client against a running server process, with a second player on a plain connection.
 * A test starts both programs, signs the players in, arranges the room and then works on the war
 * map. The client advances only while the driver runs frames, so waiting is done in Until, which
 * steps frames and sleeps in turn to give the server real time. Screens, dialogs and settings live
 * in singletons, which are reset before and after each test.
 */
#include "ServerWarFixture.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "ScreenHarness.h"
#include "account/AccountScreens.h"
#include "app/EventCode.h"
#include "net/MessageNumber.h"
#include "net/Sm_r.h"
#include "net/workRunSys.h"
#include "rooms/RoomRequestSender.h"
#include "war/WarObject.h"
#include "war_view/BackgroundScene.h"
#include "war_view/CityDialogScreens.h"
#include "war_view/GameScene.h"
#include "war_view/UiSceneManager.h"
#include "war_view/WarDialogs.h"
#include "war_view/WarViewScreens.h"

namespace {

// InWorld recognises this scene by its type alone, so a test that registers another world scene
// must override InWorld too.
class WorldStandIn : public CommonBasisScene {
public:
    void OpenInit() override {}
};

}  // namespace

void ServerWarTest::SetUp() { ScreenHarness::ResetSingletons(); }

// The order matters: the driver runs and the scene manager is emptied before the singletons behind
// the screens are reset. The dialog factories are cleared one by one, so a test that registers a
// further kind has to clear it itself.
void ServerWarTest::TearDown() {
    driver.run();
    UiSceneManager::Instance()->Empty();
    for (int kind : {WarDialogs::CityInterior, WarDialogs::CityChange, WarDialogs::CityOutArmy0, WarDialogs::CityAgent,
                     WarDialogs::ArmyMove})
        WarDialogs::Register(kind, nullptr);
    ScreenHarness::ResetSingletons();
}

void ServerWarTest::StartServerAndClient(int frameMs) {
    accountPort = mftest::FreeLoopbackPort();
    gamePort = mftest::FreeLoopbackPort();
    server = std::make_unique<mftest::ServerProcess>(MARCHFOLD_SERVER_PATH, driver.tempDir(), accountPort, gamePort,
                                                     std::vector<std::string>{"--frame-ms", std::to_string(frameMs)});
    ASSERT_TRUE(server->Started());
    // The client is given only the account server's port; the game port goes to the server and to
    // the other player.
    NetSettings settings;
    settings.accountServerPort = accountPort;
    workRunSys::Instance()->SetSettings(settings);
    // The screens are in place before the root layer is created, so that its first scene can
    // already be looked up.
    RegisterScreens(MainScene::GetServices());
    driver.run(MainScene::createScene());
    driver.frames(1);
}

void ServerWarTest::RegisterScreens(MainScene::Services& services) {
    RegisterAccountScreens(services);
    RegisterWarViewScreens(services);
    RegisterCityDialogScreens();
    services.scenes[EventCode::SwitchToWorldScene] = [] { return std::make_shared<WorldStandIn>(); };
}

bool ServerWarTest::InWorld() const { return dynamic_cast<WorldStandIn*>(Root()->GetCurrentScene()) != nullptr; }

void ServerWarTest::SignIn(const std::string& name) {
    ASSERT_TRUE(driver.type("**/TextField_0", name));
    ASSERT_TRUE(driver.type("**/TextField_1", "long-enough-pw"));
    // The server may need a moment to open its ports; a refused attempt
    // leaves the player on the connect scene, free to press again.
    bool world = false;
    // Fifty attempts of 0.3 seconds give the sign-in about 15 seconds. The button is pressed only
    // while there is no socket, so an attempt under way is not disturbed.
    for (int attempt = 0; attempt < 50 && !world; ++attempt) {
        if (workRunSys::Instance()->GetSocketForTest() < 0) driver.tap("**/Button_0");
        world = Until([&] { return InWorld(); }, 0.3);
    }
    ASSERT_TRUE(world) << "the client did not sign in";
}

// Tries up to fifty times, 50 milliseconds apart, while the server opens its ports. A return of 0
// means that the player never got in.
int32_t ServerWarTest::SignInOther(const std::string& name) {
    int32_t id = 0;
    for (int attempt = 0; attempt < 50 && !id; ++attempt) {
        id = other.Enter(accountPort, gamePort, name, "long-enough-pw");
        if (!id) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return id;
}

void ServerWarTest::SendRoom(const RoomRequest& request) { ASSERT_TRUE(SendRoomRequest(request)); }

bool ServerWarTest::OtherSeesSlot(const std::function<bool(const RoomPower&)>& wanted) {
    // Each detail is used up as it is read, so a later call sees only newer ones. Waits must
    // therefore follow the order of events, such as joined before ready.
    while (auto detail = other.WaitFor(net::ToClient::kRoomDetail)) {
        Sm_r reader = mftest::BodyOf(*detail);
        reader.ReadBuff32();  // the master's power
        const int32_t slots = reader.ReadBuff32();
        RoomPower slot;
        // A slot that cannot be read ends this detail, and the next one is waited for.
        for (int32_t i = 0; i < slots && room_wire::Read(reader, slot); ++i)
            if (wanted(slot)) return true;
    }
    return false;
}

bool ServerWarTest::OtherSeesJoined(int32_t userId) {
    return OtherSeesSlot([userId](const RoomPower& slot) { return slot.userId == userId; });
}

bool ServerWarTest::OtherSeesReady(int32_t userId) {
    return OtherSeesSlot([userId](const RoomPower& slot) { return slot.userId == userId && slot.ready != 0; });
}

MainScene* ServerWarTest::Root() const {
    return dynamic_cast<MainScene*>(driver.scene()->getChildren().at(0).get());
}

// Null while another scene is showing, so a test waits for the war scene before it uses the map.
BackgroundScene* ServerWarTest::Map() const {
    auto* game = dynamic_cast<GameScene*>(Root()->GetCurrentScene());
    return game ? game->GetMap() : nullptr;
}

bool ServerWarTest::Until(const std::function<bool()>& done, double seconds, bool drainOther) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        driver.frames(1);
        if (drainOther) other.ReadAvailable();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A last look catches a condition that the final frame fulfilled just as the time ran out.
    return done();
}

void ServerWarTest::FocusAndTap(const XY& cell) {
    auto [mx, my] = WarObject::GetXYB(cell.x, cell.y);
    Map()->FocusingView(mx, my);
    driver.frames(1);
    // The screen point is worked out after focusing, because moving the map's root changes where
    // the cell lies on the screen.
    driver.tapAt(Map()->GetMapRoot()->convertToWorldSpace({mx, my}));
    driver.frames(1);
}

void ServerWarTest::Screenshot(const std::string& name) {
    const std::string folder = std::string(MARCHFOLD_TEST_OUTPUT_DIR) + "/screenshots";
    // The folder may not exist on a first run, and an existing one is left as it is.
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(driver.screenshot(folder + "/" + name + ".png"));
}
