// The monarch campaign and the hegemonies through the reference server
// program: the player here on the real screens (signed in through the
// connect and login scenes), the others on the client's codec.
//  - A new account's territory burns on the map; its monarch room's war,
//    won, holds it: a flag flies there, also after a restart. The
//    settlement pays the territory once per period, across a reconnect and
//    a restart.
//  - A hegemony founded here, a player who applies and is accepted: both
//    see two members, and a line on the hegemony channel reaches exactly
//    them.
//  - A hegemony room's war starts at the deadline by itself; the server's
//    copy of it decides it (lost, here), and its record shows in the
//    hegemony's integral history.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <list>
#include <thread>

#include "ServerHarness.h"
#include "WarPlayer.h"
#include "ServerProcess.h"
#include "account/AccountScreens.h"
#include "account/ConnectScene.h"
#include "account/UserManager.h"
#include "account/WorldScene.h"
#include "account/WorldScreens.h"
#include "app/EventCode.h"
#include "app/MainEvent.h"
#include "app/MainScene.h"
#include "app/TransmitterNews.h"
#include "common_ui/ChatNode.h"
#include "common_ui/CommonScreens.h"
#include "common_ui/NodeMenu.h"
#include "common_ui/UiText.h"
#include "data/XmlManager.h"
#include "engine/director.h"
#include "engine/testing/test_driver.h"
#include "engine/text.h"
#include "engine/controls.h"
#include "monarch/Hegemony_Hall.h"
#include "monarch/Hegemony_History.h"
#include "monarch/MonarchManager.h"
#include "monarch/MonarchScene.h"
#include "monarch/MonarchScreens.h"
#include "monarch/MonarchWire.h"
#include "monarch/Monarch_Background.h"
#include "monarch/Monarch_BackgroundUi.h"
#include "monarch/Monarch_Hegemony.h"
#include "monarch/Monarch_Settlement.h"
#include "net/MessageNumber.h"
#include "net/ServerMessage.h"
#include "net/workRunSys.h"
#include "rooms/RoomManager.h"
#include "rooms/RoomScreens.h"
#include "rooms/RoomWire.h"
#include "rooms/Room_Hall.h"
#include "war/session/WarManager.h"
#include "war/WarObject.h"
#include "war_view/BackgroundScene.h"
#include "war_view/BattleScreens.h"
#include "war_view/GameScene.h"
#include "war_view/UiScene_End.h"
#include "war_view/WarDialogs.h"
#include "war_view/WarViewScreens.h"

namespace {

namespace C = net::ToClient;
namespace S = net::ToServer;
constexpr const char* kPassword = "long-enough-pw";
// A fresh server's first war on Aldmere Vale: the player's army of every
// hero, sent in any frame from 5 to 80 (however far the client lags), takes
// the garrison's city in 640 to 680 frames (the war seed decides the
// battles), at a tick every 5 ms.
const std::vector<std::string> kQuickWars = {"--frame-ms", "5", "--war-seed", "8"};

void ResetClient() {
    std::list<TransmitterNews> drop;
    MainEvent::Instance()->CreateReadList(drop);
    workRunSys::Instance()->Reset();
    UserManager::Instance()->Reset();
    WarManager::Instance()->Delete();
    RoomManager::Instance()->Reset();
    MonarchManager::Instance()->Reset();
    XmlManager::Instance()->Reset();
    MainScene::GetServices() = MainScene::Services{};
}

template <class T> T ReadBody(const mftest::Frame& f) {
    T out{};
    Sm_r r = mftest::BodyOf(f);
    monarch_wire::Read(r, out);
    return out;
}

class MonarchServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("MARCHFOLD_CONFIG_DIR", driver.tempDir().c_str(), 1);
        ResetClient();
        accountPort_ = mftest::FreeLoopbackPort();
        gamePort_ = mftest::FreeLoopbackPort();
        NetSettings settings;
        settings.accountServerPort = accountPort_;
        workRunSys::Instance()->SetSettings(settings);
        MainScene::Services& services = MainScene::GetServices();
        RegisterAccountScreens(services);
        RegisterRoomScreens(services);
        RegisterWorldScreens(services);
        RegisterCommonScreens(services);
        RegisterMonarchScreens(services);
        RegisterWarViewScreens(services);
        RegisterBattleScreens();
    }
    void TearDown() override {
        driver.run();
        for (int kind : {WarDialogs::Battlefield, WarDialogs::End, WarDialogs::PowerInfo})
            WarDialogs::Register(kind, nullptr);
        WorldScene::Sons().Clear();
        ResetClient();
    }

    void StartServer(const std::vector<std::string>& extra = {}) {
        server_.reset();
        server_ = std::make_unique<mftest::ServerProcess>(MARCHFOLD_SERVER_PATH, driver.tempDir(), accountPort_,
                                                          gamePort_, extra);
        ASSERT_TRUE(server_->Started());
        ASSERT_TRUE(mftest::WaitUntilListening(accountPort_));
        ASSERT_TRUE(mftest::WaitUntilListening(gamePort_));
    }
    void StartClient() {
        driver.run(MainScene::createScene());
        driver.frames(1);
    }
    // Runs SQL on the server's database (the server goes on using it).
    void Sql(const std::string& sql) { mftest::ExecSql(driver.tempDir() + "/server.sqlite", sql); }

    MainScene* Root() const { return dynamic_cast<MainScene*>(driver.scene()->getChildren().at(0).get()); }
    MonarchScene* Monarch() const { return dynamic_cast<MonarchScene*>(Root()->GetCurrentScene()); }
    engine::Node* OnMap(const std::string& path) const {
        MonarchScene* m = Monarch();
        return m && m->GetMap() ? m->GetMap()->GetRootNode()->findByPath("Panel_background/" + path) : nullptr;
    }
    // What the territory's panel shows: "flame", "flag" or "" (hidden).
    std::string Shows(int territory) const {
        const std::string panel = "Panel_territory" + std::to_string(territory);
        engine::Node* p = OnMap(panel);
        if (!p || !p->isVisible()) return "";
        if (OnMap(panel + "/Text_flame")->getChildrenCount() == 1) return "flame";
        if (OnMap(panel + "/Text_flag")->getChildrenCount() == 1) return "flag";
        return "?";
    }

    // Frames with the wall clock running.
    bool RunUntil(const std::function<bool()>& done, double seconds = 5) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            driver.frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    bool LogIn(const std::string& name) {
        if (!RunUntil([&] { return dynamic_cast<ConnectScene*>(Root()->GetCurrentScene()) != nullptr; }, 10))
            return false;
        // The fields may hold the names remembered from the last sign-in.
        auto* account = driver.findAs<engine::TextField>("**/TextField_0");
        auto* password = driver.findAs<engine::TextField>("**/TextField_1");
        if (!account || !password) return false;
        account->setString(name);
        password->setString(kPassword);
        driver.tap("**/Button_0");
        return RunUntil(
            [&] {
                return dynamic_cast<WorldScene*>(Root()->GetCurrentScene()) != nullptr &&
                       UserManager::Instance()->Get() != nullptr;
            },
            10);
    }
    // From the world menu to the monarch scene, its first answers arrived.
    bool OpenMonarch() {
        if (!driver.tap("**/Button_monarch")) return false;
        return RunUntil([&] { return Monarch() != nullptr; });
    }
    int Money(int kind) const {
        const UserObject* user = UserManager::Instance()->Get();
        auto it = user ? user->money.find(kind) : decltype(user->money)::const_iterator{};
        return user && it != user->money.end() ? it->second : -1;
    }
    Monarch_Settlement* SettlementShown() const {
        MonarchScene* m = Monarch();
        Monarch_BackgroundUi* strip = m && m->GetMap() ? m->GetMap()->GetStrip() : nullptr;
        return strip ? dynamic_cast<Monarch_Settlement*>(strip->GetSon()) : nullptr;
    }
    // Back to the world menu and into the monarch scene again: it asks for the
    // settlement anew.
    bool ReopenMonarch() {
        MainEvent::Instance()->AddNews(EventCode::SwitchToWorldScene);
        if (!RunUntil([&] { return dynamic_cast<WorldScene*>(Root()->GetCurrentScene()) != nullptr; })) return false;
        return OpenMonarch();
    }
    std::string Shot(const std::string& name) {
        const std::string folder = std::filesystem::current_path().string() + "/screenshots";
        std::filesystem::create_directories(folder);
        driver.frames(1);
        EXPECT_TRUE(driver.screenshot(folder + "/" + name + ".png"));
        return folder + "/" + name + ".png";
    }
    int32_t Enter(mftest::TestClient& c, const std::string& name) {
        return c.Enter(accountPort_, gamePort_, name, kPassword);
    }
    // A line the plain client hears on the channel within the time.
    static bool Hears(mftest::TestClient& c, int channel, const std::string& text, int timeoutMs = 3000) {
        while (auto line = c.WaitFor(C::kChatLine, timeoutMs)) {
            Sm_r r = mftest::BodyOf(*line);
            const int32_t heard = r.ReadBuff32();
            r.ReadBuff32();
            r.ReadBuff32();
            r.ReadString();
            if (heard == channel && r.ReadString() == text) return true;
        }
        return false;
    }

    engine::TestDriver driver;
    int accountPort_ = 0, gamePort_ = 0;
    std::unique_ptr<mftest::ServerProcess> server_;
};

TEST_F(MonarchServerTest, AWonCampaignWarHoldsTheTerritoryAndItsSettlementPaysOncePerPeriod) {
    StartServer(kQuickWars);
    StartClient();
    ASSERT_TRUE(LogIn("vassal"));
    const int player = UserManager::Instance()->GetOwnUserId();
    ASSERT_TRUE(OpenMonarch());
    // The first tier's territories burn: they are his to contest.
    ASSERT_TRUE(RunUntil([&] { return Shows(1) == "flame"; })) << Shows(1);
    EXPECT_EQ(Shows(2), "flame");
    EXPECT_EQ(Shows(4), "");

    // Its monarch room, through the hall's territory dialog.
    ASSERT_TRUE(driver.tap(OnMap("Panel_territory1")));
    ASSERT_TRUE(RunUntil([&] { return dynamic_cast<Room_Hall*>(Monarch()->GetMap()->GetSon()) != nullptr; }));
    driver.frames(2);
    ASSERT_TRUE(driver.tap("**/Button_createRoom"));
    ASSERT_TRUE(RunUntil([&] { return driver.itemCount("**/ListView_table") >= 1; }));
    ASSERT_TRUE(driver.tap("**/ListView_table[0]"));
    ASSERT_TRUE(driver.tap("**/Button_ok"));
    // Three Fords, the smallest map with room for a corps beside the master:
    // its second slot of team 1 is locked.
    ASSERT_TRUE(RunUntil([&] { return driver.itemCount("**/ListView_powerGroup1") == 2; }))
        << "the garrison of Aldmere Vale (level 2: one computer power of level 2) does not show";
    EXPECT_EQ(driver.textOf("**/ListView_powerGroup1[0]/Text_level"), ui_text::Format(51028, 2));
    Shot("monarch_room");
    ASSERT_TRUE(driver.tap("**/Button_listGo"));
    ASSERT_TRUE(RunUntil([&] { return dynamic_cast<GameScene*>(Root()->GetCurrentScene()) != nullptr; }, 10));
    ASSERT_TRUE(RunUntil([&] {
        WarObject* war = WarManager::Instance()->Get();
        return war && war->frameNum >= 1;
    }, 10));
    EXPECT_EQ(WarManager::Instance()->Get()->warKind, 1);
    // The server's copy of the war decides it: the player sends every hero
    // of his capital with its whole stock against the garrison's only city
    // (with this war seed, it falls in some 650 frames).
    ASSERT_TRUE(RunUntil([&] { return WarManager::Instance()->Get()->frameNum >= 5; }, 10));
    const std::vector<int32_t> order = mftest::EverythingAtTheEnemy(*WarManager::Instance()->Get());
    ASSERT_FALSE(order.empty());
    ASSERT_TRUE(SendUser(net::kRouteWar, S::kWarOrder, [&](Sm_w& w) {
        bool ok = w.WriteBuff32(static_cast<int32_t>(order.size())) != 0;
        for (int32_t value : order) ok = ok && w.WriteBuff32(value) != 0;
        return ok;
    }));
    ASSERT_TRUE(RunUntil([&] {
        auto* game = dynamic_cast<GameScene*>(Root()->GetCurrentScene());
        return game && game->GetMap() && dynamic_cast<UiScene_End*>(game->GetMap()->GetSon()) != nullptr;
    }, 30)) << "no end screen";
    EXPECT_EQ(WarManager::Instance()->Get()->ownPower->state, 4) << "the player's side did not win";
    ASSERT_TRUE(driver.tap("**/UiScene_End/Panel_win/Button_back"));
    ASSERT_TRUE(RunUntil([&] { return Monarch() != nullptr; }, 5)) << "the end screen does not lead to the monarch map";
    ASSERT_TRUE(RunUntil([&] { return Shows(1) == "flag"; })) << Shows(1);
    EXPECT_EQ(Shows(4), "") << "its neighbours were open already";
    EXPECT_EQ(Shows(2), "flame");
    Shot("monarch_map_won");

    // Held across a restart.
    StartServer();
    ASSERT_TRUE(RunUntil([&] { return UserManager::Instance()->Get() == nullptr; }, 10));
    ASSERT_TRUE(LogIn("vassal"));
    ASSERT_TRUE(OpenMonarch());
    ASSERT_TRUE(RunUntil([&] { return Shows(1) == "flag"; })) << Shows(1);

    // Won this period, the territory is pending until the next: the map
    // asked for this period's settlement already. A day later it pays.
    const int silver = Money(0), provisions = Money(1);
    const std::string self = std::to_string(player);
    Sql("UPDATE territory_won SET won = won - 86400 WHERE player = " + self + ";"
        "UPDATE settlement SET period = period - 1 WHERE player = " + self + ";");
    ASSERT_TRUE(ReopenMonarch());
    ASSERT_TRUE(RunUntil([&] { return SettlementShown() != nullptr; })) << "the new settlement does not open";
    // Aldmere Vale yields 1200 silver and 300 provisions a period.
    ASSERT_TRUE(RunUntil([&] { return Money(0) == silver + 1200; }));
    EXPECT_EQ(Money(1), provisions + 300);
    EXPECT_EQ(driver.textOf("**/Text_addMoney0"), "+1200");
    EXPECT_EQ(driver.textOf("**/ListView_settlement[0]/Text_state"), XmlManager::Instance()->GetText(52054));
    Shot("monarch_settlement");

    // Another sign-in of the account drops this connection; back in, nothing more is paid.
    mftest::TestClient other;
    ASSERT_NE(Enter(other, "vassal"), 0);
    ASSERT_TRUE(RunUntil([&] { return UserManager::Instance()->Get() == nullptr; }, 10));
    other.Close();
    ASSERT_TRUE(LogIn("vassal"));
    ASSERT_TRUE(OpenMonarch());
    driver.frames(30);
    EXPECT_EQ(SettlementShown(), nullptr);
    EXPECT_EQ(Money(0), silver + 1200);
    // Nor after a restart.
    StartServer();
    ASSERT_TRUE(RunUntil([&] { return UserManager::Instance()->Get() == nullptr; }, 10));
    ASSERT_TRUE(LogIn("vassal"));
    ASSERT_TRUE(OpenMonarch());
    driver.frames(30);
    EXPECT_EQ(SettlementShown(), nullptr);
    EXPECT_EQ(Money(0), silver + 1200);
    // The next period pays again.
    Sql("UPDATE settlement SET period = period - 1 WHERE player = " + self + ";");
    ASSERT_TRUE(ReopenMonarch());
    ASSERT_TRUE(RunUntil([&] { return Money(0) == silver + 2400; }));
}

TEST_F(MonarchServerTest, AHegemonyOfTwoMembersAndItsChannelReachesExactlyThem) {
    StartServer();
    StartClient();
    ASSERT_TRUE(LogIn("monarch"));
    const int self = UserManager::Instance()->GetOwnUserId();
    ASSERT_TRUE(OpenMonarch());
    ASSERT_TRUE(driver.tap("**/Button_hegemony"));
    ASSERT_TRUE(RunUntil([&] { return driver.find("**/Button_createHegemony") != nullptr; }));
    ASSERT_TRUE(driver.tap("**/Button_createHegemony"));
    ASSERT_TRUE(driver.tap("**/Button_ok"));
    ASSERT_TRUE(RunUntil([] { return MonarchManager::Instance()->IsMember(); }));
    ASSERT_TRUE(RunUntil([&] { return driver.isShown("**/Button_goHegemony"); }));
    const int hegemony = MonarchManager::Instance()->ownHegemony.id;

    mftest::TestClient bea, cai;
    const int32_t beaId = Enter(bea, "bea-player");
    ASSERT_NE(Enter(cai, "cai-player"), 0);
    ASSERT_NE(beaId, 0);
    bea.SendWrapped(1, *mftest::Request(S::kApplyToHegemony, {hegemony}));
    ASSERT_TRUE(bea.WaitFor(C::kNoticeGreen));
    ASSERT_TRUE(driver.tap("**/Button_goHegemony"));
    ASSERT_TRUE(RunUntil([&] { return driver.isShown("**/Button_apply/Image_on"); }))
        << "the master does not see the applicant";
    ASSERT_TRUE(driver.tap("**/Button_apply"));
    ASSERT_TRUE(RunUntil([&] { return driver.itemCount("**/ListView_select") == 1; }));
    CommonBasisScene* hall = Monarch()->GetMap()->GetStrip()->GetSon()->GetSon();
    ASSERT_NE(dynamic_cast<Hegemony_Hall*>(hall), nullptr);
    CommonBasisScene* applicants = hall->GetSon();
    ASSERT_NE(applicants, nullptr);
    ASSERT_TRUE(driver.tap(applicants->GetRootNode()->findByPath("Panel_win/Panel_b/Button_ok")));
    // Both see two members.
    ASSERT_TRUE(RunUntil([&] { return MonarchManager::Instance()->ownHegemony.members.size() == 2; }));
    auto members = bea.WaitFor(C::kHegemonyMembers);
    ASSERT_TRUE(members);
    std::vector<HegemonyMember> list = ReadBody<std::vector<HegemonyMember>>(*members);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].userId, self);
    EXPECT_EQ(list[1].userId, beaId);
    ASSERT_TRUE(driver.tap(applicants->GetRootNode()->findByPath("Panel_win/Panel_b/Button_cancel")));
    ASSERT_TRUE(RunUntil([&] { return driver.itemCount("**/ListView_hUser") == 2; }));
    Shot("hegemony_hall_two_members");

    // The hall shows the hegemony channel; a line there reaches the two members only.
    auto* menu = dynamic_cast<NodeMenu*>(Root()->GetNodeMenu());
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(RunUntil([&] { return menu->GetChat()->GetChannel() == 3; }));
    ASSERT_TRUE(driver.tap(menu->GetRootNode()->findByPath("CheckBox_select1")));
    engine::Node* chat = menu->GetChat()->GetRootNode();
    ASSERT_TRUE(driver.tap(chat->findByPath("Panel_win/TextField_news")));
    engine::Director::Instance().textInput("for the hall");
    ASSERT_TRUE(driver.tap(chat->findByPath("Panel_win/Button_send0")));
    EXPECT_TRUE(Hears(bea, 3, "for the hall"));
    EXPECT_FALSE(Hears(cai, 3, "for the hall", 500));
    ASSERT_TRUE(RunUntil([&] {
        const auto* lines = menu->GetChat()->GetLines(3);
        return lines && !lines->empty() && lines->back().text == "for the hall";
    }));
    auto line = mftest::Request(S::kChatLine, {3});
    line->WriteString("from bea");
    bea.SendWrapped(1, *line);
    ASSERT_TRUE(RunUntil([&] {
        const auto* lines = menu->GetChat()->GetLines(3);
        return lines && !lines->empty() && lines->back().text == "from bea";
    }));
    EXPECT_FALSE(Hears(cai, 3, "from bea", 300));
}

TEST_F(MonarchServerTest, AHegemonyRoomsWarStartsAtTheDeadlineAndShowsInTheHistory) {
    // The contest's computers at level 80 take the cities of a player who
    // gives no orders within some thousand frames.
    StartServer({"--contest-enlist-s", "3", "--contest-war-s", "600", "--contest-level", "80", "--frame-ms", "1",
                 "--war-seed", "1"});
    mftest::TestClient bea;
    const int32_t beaId = Enter(bea, "bea-founder");
    ASSERT_NE(beaId, 0);
    bea.SendWrapped(1, *mftest::Request(S::kCreateHegemony));
    auto own = bea.WaitFor(C::kOwnHegemony);
    ASSERT_TRUE(own);
    const int hegemony = ReadBody<OwnHegemonyMessage>(*own).id;
    bea.SendWrapped(1, *mftest::Request(S::kHegemonyRoomRequest));
    ASSERT_NE(mftest::EnteredRoom(bea), 0) << "the enlistment was over before the room gathered";
    bea.SendWrapped(1, *mftest::Request(S::kRoomListRequest));
    auto rooms = bea.WaitFor(C::kRoomList);
    ASSERT_TRUE(rooms);
    const int32_t deadline = mftest::BodyOf(*rooms).ReadBuff32();
    mftest::WarPlayer war(beaId);
    ASSERT_TRUE(war.ReadUntil(bea, [&] { return war.War() != nullptr; }, 8000)) << "the war did not start at the deadline";
    const int64_t started = time(nullptr);
    EXPECT_GE(started, deadline);
    EXPECT_LE(started, deadline + 2);
    bea.SendWrapped(2, *mftest::Request(S::kWarReady));
    ASSERT_TRUE(war.ReadUntil(bea, [&] { return !war.Result().empty() || war.Frames() > 8000; }));
    ASSERT_FALSE(war.Result().empty()) << "the contest war has no result in " << war.Frames() << " frames";

    // The player here joins the hegemony and reads its history.
    StartClient();
    ASSERT_TRUE(LogIn("historian"));
    const int self = UserManager::Instance()->GetOwnUserId();
    ASSERT_TRUE(OpenMonarch());
    ASSERT_TRUE(driver.tap("**/Button_hegemony"));
    ASSERT_TRUE(RunUntil([&] { return driver.itemCount("**/ListView_hegemony") == 1; }));
    EXPECT_EQ(driver.textOf("**/ListView_hegemony[0]/Text_integral"), "0");  // the war was lost
    ASSERT_TRUE(driver.tap("**/Button_addApply"));
    ASSERT_TRUE(driver.tap("**/Button_ok"));
    ASSERT_TRUE(bea.WaitFor(C::kHegemonyApplicants));
    bea.SendWrapped(1, *mftest::Request(S::kAcceptApplicant, {self}));
    ASSERT_TRUE(RunUntil([] { return MonarchManager::Instance()->IsMember(); }));
    ASSERT_TRUE(RunUntil([&] { return driver.isShown("**/Button_goHegemony"); }));
    ASSERT_TRUE(driver.tap("**/Button_goHegemony"));
    ASSERT_TRUE(RunUntil([&] { return driver.find("**/Button_integral") != nullptr; }));
    ASSERT_TRUE(driver.tap("**/Button_integral"));
    ASSERT_TRUE(RunUntil([&] { return driver.itemCount("**/ListView_select") == 1; }));
    EXPECT_EQ(driver.textOf("**/ListView_select[0]/Text_name"), "Player " + std::to_string(beaId) + " (" +
                                                                    std::to_string(beaId) + ")");
    EXPECT_EQ(driver.textOf("**/ListView_select[0]/Text_type"), XmlManager::Instance()->GetText(52103));
    EXPECT_EQ(driver.textColorOf("**/ListView_select[0]/Text_integral"), (engine::Color3B{255, 0, 0}));
    EXPECT_EQ(MonarchManager::Instance()->ownHegemony.id, hegemony);
    Shot("hegemony_integral");
}

} // namespace
