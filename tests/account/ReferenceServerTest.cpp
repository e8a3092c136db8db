// The connect and login scenes against the reference server program, run as
// a child process on loopback: a new account is made on first sign-in and
// the player's data arrives before the world scene opens.
#include <gtest/gtest.h>

#include <chrono>
#include <list>
#include <thread>

#include "account/AccountScreens.h"
#include "account/ConnectScene.h"
#include "account/LoginScene.h"
#include "account/UserManager.h"
#include "app/EventCode.h"
#include "app/MainEvent.h"
#include "app/MainScene.h"
#include "app/TransmitterNews.h"
#include "data/XmlManager.h"
#include "engine/testing/test_driver.h"
#include "net/workRunSys.h"
#include "ServerProcess.h"

namespace {

class WorldStandIn : public CommonBasisScene {
public:
    void OpenInit() override {}
};

TEST(ReferenceServerTest, NewAccountSignsInAndReachesTheWorldScene) {
    std::list<TransmitterNews> drop;
    MainEvent::Instance()->CreateReadList(drop);
    workRunSys::Instance()->Reset();
    UserManager::Instance()->Reset();
    XmlManager::Instance()->Reset();

    engine::TestDriver driver;
    const int accountPort = mftest::FreeLoopbackPort();
    mftest::ServerProcess server(MARCHFOLD_SERVER_PATH, driver.tempDir(), accountPort,
                                 mftest::FreeLoopbackPort());
    ASSERT_TRUE(server.Started());
    NetSettings settings;
    settings.accountServerPort = accountPort;
    workRunSys::Instance()->SetSettings(settings);

    MainScene::Services& services = MainScene::GetServices();
    services = MainScene::Services{};
    RegisterAccountScreens(services);
    services.scenes[EventCode::SwitchToWorldScene] = [] {
        return std::make_shared<WorldStandIn>();
    };
    driver.run(MainScene::createScene());
    driver.frames(1);
    auto* root = dynamic_cast<MainScene*>(driver.scene()->getChildren().at(0).get());
    ASSERT_NE(root, nullptr);
    ASSERT_NE(dynamic_cast<ConnectScene*>(root->GetCurrentScene()), nullptr);

    ASSERT_TRUE(driver.type("**/TextField_0", "harriet"));
    ASSERT_TRUE(driver.type("**/TextField_1", "long-enough-pw"));
    // The server needs a moment to open its ports; a refused attempt leaves
    // the player on the connect scene, free to press again.
    bool world = false;
    for (int attempt = 0; attempt < 50 && !world; ++attempt) {
        if (dynamic_cast<ConnectScene*>(root->GetCurrentScene()) &&
            workRunSys::Instance()->GetSocketForTest() < 0)
            driver.tap("**/Button_0");
        for (int i = 0; i < 20 && !world; ++i) {
            driver.frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            world = dynamic_cast<WorldStandIn*>(root->GetCurrentScene()) != nullptr;
        }
    }
    ASSERT_TRUE(world);
    const int id = UserManager::Instance()->GetOwnUserId();
    EXPECT_NE(id, 0);
    ASSERT_NE(UserManager::Instance()->Get(), nullptr);
    EXPECT_EQ(UserManager::Instance()->Get()->userId, id);

    driver.run();
    MainScene::GetServices() = MainScene::Services{};
    workRunSys::Instance()->Reset();
    UserManager::Instance()->Reset();
}

} // namespace
