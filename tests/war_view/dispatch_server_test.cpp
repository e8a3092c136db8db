// An army sent out through the dispatch dialogs, end to end through the
// reference server program: the client signs in, joins a room of another
// player and opens the war map; the player taps the own city, chooses heroes
// and supplies in the dialogs and taps a road cell twice. The other player
// reads the relayed order with its exact make-up; on the client's map the
// army appears and marches.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <list>
#include <thread>

#include "ServerHarness.h"
#include "ServerProcess.h"
#include "account/AccountScreens.h"
#include "account/ConnectScene.h"
#include "account/UserManager.h"
#include "app/EventCode.h"
#include "app/MainEvent.h"
#include "app/MainScene.h"
#include "app/TransmitterNews.h"
#include "data/XmlManager.h"
#include "engine/list_view.h"
#include "engine/testing/test_driver.h"
#include "net/MessageNumber.h"
#include "net/Sm_w.h"
#include "net/workRunSys.h"
#include "war/WarObject.h"
#include "war/session/WarManager.h"
#include "war_view/BackgroundScene.h"
#include "war_view/CityDialogScreens.h"
#include "war_view/GameScene.h"
#include "war_view/MapLayouts.h"
#include "war_view/UiScene_CityOutArmy0.h"
#include "war_view/UiSceneManager.h"
#include "war_view/WarDialogs.h"
#include "war_view/WarViewScreens.h"

namespace {

namespace C = net::ToClient;
namespace S = net::ToServer;

class WorldStandIn : public CommonBasisScene {
public:
    void OpenInit() override {}
};

class DispatchServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::list<TransmitterNews> drop;
        MainEvent::Instance()->CreateReadList(drop);
        workRunSys::Instance()->Reset();
        UserManager::Instance()->Reset();
        XmlManager::Instance()->Reset();
        WarManager::Instance()->Delete();
    }
    void TearDown() override {
        driver.run();
        UiSceneManager::Instance()->Empty();
        for (int kind : {WarDialogs::CityInterior, WarDialogs::CityChange, WarDialogs::CityOutArmy0, WarDialogs::CityAgent,
                         WarDialogs::ArmyMove})
            WarDialogs::Register(kind, nullptr);
        MainScene::GetServices() = MainScene::Services{};
        workRunSys::Instance()->Reset();
        UserManager::Instance()->Reset();
        WarManager::Instance()->Delete();
    }
    MainScene* Root() const { return dynamic_cast<MainScene*>(driver.scene()->getChildren().at(0).get()); }
    // Frames of the client, with a little real time for the server between them.
    bool Pump(const std::function<bool()>& done, int frames = 600) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            driver.frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    BackgroundScene* Map() const {
        auto* scene = dynamic_cast<GameScene*>(Root()->GetCurrentScene());
        return scene ? scene->GetMap() : nullptr;
    }
    // Centres the map on a cell and taps it, as the player does.
    void FocusAndTap(const XY& cell) {
        auto [mx, my] = WarObject::GetXYB(cell.x, cell.y);
        Map()->FocusingView(mx, my);
        driver.frames(1);
        driver.tapAt(Map()->GetMapRoot()->convertToWorldSpace({mx, my}));
        driver.frames(1);
    }
    bool TapIn(CommonBasisScene* screen, const std::string& path) {
        return screen && driver.tap(screen->GetRootNode()->findByPath(path));
    }
    void SendWorld(unsigned short type, std::initializer_list<int32_t> values) {
        Sm_w request(64);
        request.CreateUser(type, 0);
        for (int32_t v : values) request.WriteBuff32(v);
        workRunSys::Instance()->Send_1(request.GetBuff());
    }

    engine::TestDriver driver;
};

TEST_F(DispatchServerTest, TheOtherPlayerReceivesTheExactMakeUpAndTheArmyMarches) {
    const int accountPort = mftest::FreeLoopbackPort();
    const int gamePort = mftest::FreeLoopbackPort();
    mftest::ServerProcess server(MARCHFOLD_SERVER_PATH, driver.tempDir(), accountPort, gamePort, {"--frame-ms", "100"});
    ASSERT_TRUE(server.Started());
    NetSettings settings;
    settings.accountServerPort = accountPort;
    workRunSys::Instance()->SetSettings(settings);
    MainScene::Services& services = MainScene::GetServices();
    services = MainScene::Services{};
    RegisterAccountScreens(services);
    services.scenes[EventCode::SwitchToWorldScene] = [] { return std::make_shared<WorldStandIn>(); };
    RegisterWarViewScreens(services);
    RegisterCityDialogScreens();
    driver.run(MainScene::createScene());
    driver.frames(1);
    MainScene* root = Root();
    ASSERT_NE(root, nullptr);

    // The client signs in (the server may need a moment to open its ports).
    ASSERT_TRUE(driver.type("**/TextField_0", "dispatcher"));
    ASSERT_TRUE(driver.type("**/TextField_1", "long-enough-pw"));
    bool world = false;
    for (int attempt = 0; attempt < 50 && !world; ++attempt) {
        if (dynamic_cast<ConnectScene*>(root->GetCurrentScene()) && workRunSys::Instance()->GetSocketForTest() < 0)
            driver.tap("**/Button_0");
        world = Pump([&] { return dynamic_cast<WorldStandIn*>(root->GetCurrentScene()) != nullptr; }, 20);
    }
    ASSERT_TRUE(world);

    // The other player opens a duel room; the client joins it and is ready.
    mftest::TestClient other;
    ASSERT_NE(other.Enter(accountPort, gamePort, "watcher", "long-enough-pw"), 0);
    other.SendWrapped(1, *mftest::Request(S::kCreateRoom, {1}));
    const int32_t room = mftest::EnteredRoom(other);
    ASSERT_NE(room, 0);
    SendWorld(S::kJoinRoom, {room});
    SendWorld(S::kRoomReady, {});
    ASSERT_TRUE(mftest::StartRoomWar(other));
    ASSERT_TRUE(Pump([&] { return Map() != nullptr; }));  // the war map sends the client's ready itself
    other.SendWrapped(2, *mftest::Request(S::kWarReady));
    WarObject* war = WarManager::Instance()->Get();
    ASSERT_NE(war, nullptr);
    ASSERT_TRUE(Pump([&] { return war->frameNum > 2; }));

    // The player taps the own city and sends two heroes with all its money.
    WarCity* city = nullptr;
    for (const auto& [id, c] : war->Cities())
        if (c.power == war->ownPower && c.founded == 0) {
            city = war->GetCity(id);
            break;
        }
    ASSERT_NE(city, nullptr);
    const int32_t cityId = city->id;
    ASSERT_GE(city->GetHeroNum(), 2) << "the player's power brings no heroes";
    FocusAndTap({city->x, city->y});
    ASSERT_TRUE(driver.tap("**/Panel_cityCommand/Button_3"));
    driver.frames(1);
    CommonBasisScene* dispatch = Map()->GetSon();
    ASSERT_NE(dynamic_cast<UiScene_CityOutArmy0*>(dispatch), nullptr);
    auto* heroList = engine::FindAs<engine::ListView>(dispatch->GetRootNode(), "Panel_win/Panel_hero/ListView_hero");
    ASSERT_NE(heroList, nullptr);
    ASSERT_GE(heroList->getItemCount(), 2u);
    const int32_t first = heroList->getItem(0)->getTag();
    const int32_t second = heroList->getItem(1)->getTag();
    ASSERT_TRUE(driver.tap(heroList->getItem(1)));
    ASSERT_TRUE(driver.tap(heroList->getItem(0)));
    ASSERT_TRUE(TapIn(dispatch, "Panel_win/Button_next"));
    CommonBasisScene* resources = dispatch->GetSon();
    ASSERT_NE(resources, nullptr);
    ASSERT_TRUE(TapIn(resources, "Panel_win/Panel_money/Button_money0"));
    ASSERT_TRUE(TapIn(resources, "Panel_win/Button_next"));
    driver.frames(1);
    ASSERT_TRUE(Map()->IsSon());
    ASSERT_EQ(Map()->GetSon()->GetOpenCode(), WarDialogs::ArmyMove);

    // Two taps on a road cell beside the city send the departure.
    XYList roads;
    war->GetLineJoinLine(city->x, city->y, roads);
    auto road = std::find_if(roads.begin(), roads.end(), [&](const XY& cell) { return !war->IsCity(cell.x, cell.y); });
    ASSERT_NE(road, roads.end());
    const int32_t gold = city->Amount(0);
    FocusAndTap(*road);
    FocusAndTap(*road);
    const std::vector<int32_t> order = {120, cityId, road->x, road->y, 0, 2, first, second, 6, 0, 100, 10, 100, 11, 100};

    // The other player receives it with the client's power and every value.
    auto relayed = other.WaitFor(C::kWarOrder, 10000);
    ASSERT_TRUE(relayed);
    Sm_r body = mftest::BodyOf(*relayed);
    EXPECT_EQ(body.ReadBuff32(), war->ownPower->id);
    const int32_t count = body.ReadBuff32();
    std::vector<int32_t> values;
    for (int32_t i = 0; i < count; ++i) values.push_back(body.ReadBuff32());
    EXPECT_FALSE(body.EndIsErr());
    EXPECT_EQ(values, order);

    // The client's war sends the army out of the city with its heroes and the money.
    const WarArmy* army = nullptr;
    ASSERT_TRUE(Pump([&] {
        for (const auto& [id, a] : war->Armies())
            if (a.power == war->ownPower) army = &a;
        return army != nullptr;
    }));
    EXPECT_EQ(army->heroes, (WarIdSet{{first, 0}, {second, 0}}));
    EXPECT_EQ(army->Amount(0), gold);
    EXPECT_FALSE(city->IsHero(first));
    // On the client's map the army shows and marches.
    ArmyLayout* shown = nullptr;
    ASSERT_TRUE(Pump([&] { return (shown = Map()->GetArmyLayout(army->id)) != nullptr; }));
    ASSERT_NE(shown->widget, nullptr);
    EXPECT_TRUE(shown->widget->isVisible());
    const engine::Vec2 start = shown->widget->getPosition();
    EXPECT_TRUE(Pump([&] {
        const engine::Vec2 now = shown->widget->getPosition();
        return now.x != start.x || now.y != start.y;
    })) << "the army does not march on the map";
    std::filesystem::create_directories(MF_SHOT_DIR);
    EXPECT_TRUE(driver.screenshot(std::string(MF_SHOT_DIR) + "/dispatched_army_on_the_map.png"));
}

}  // namespace
