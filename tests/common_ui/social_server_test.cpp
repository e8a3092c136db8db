// The side menu, the rewards notice and the shop against the reference
// server program: the player in this process (the real root layer, logged in
// through the connect and login scenes) and other players on the client's
// codec. Chat on the world, room and war channels (own lines green, others'
// yellow with a tip on the room and war channels), a 300-byte line that keeps
// the connection, invitations both ways as green notices, the administrative
// credit in the money strip, and a sandbox purchase seen in the strip, the
// rewards notice and the payment page, credited once across a restart.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <list>
#include <optional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "ServerHarness.h"
#include "ServerProcess.h"
#include "account/AccountScreens.h"
#include "account/ConnectScene.h"
#include "account/StoreKeys.h"
#include "account/UserManager.h"
#include "account/WorldScene.h"
#include "account/WorldScreens.h"
#include "app/EventCode.h"
#include "app/MainEvent.h"
#include "app/MainScene.h"
#include "app/TransmitterNews.h"
#include "common_ui/ChatNode.h"
#include "common_ui/CommonScreens.h"
#include "common_ui/MoneyNode.h"
#include "common_ui/MoneyNode_Buy.h"
#include "common_ui/NodeMenu.h"
#include "common_ui/OnlineNode.h"
#include "common_ui/ReceiveDialog.h"
#include "data/XmlManager.h"
#include "engine/controls.h"
#include "engine/director.h"
#include "engine/list_view.h"
#include "engine/open_link.h"
#include "engine/testing/test_driver.h"
#include "engine/text.h"
#include "engine/user_default.h"
#include "net/MessageNumber.h"
#include "net/ServerMessage.h"
#include "net/workRunSys.h"
#include "rooms/RoomManager.h"
#include "rooms/RoomScreens.h"
#include "war/session/WarManager.h"

namespace {

namespace C = net::ToClient;
namespace S = net::ToServer;
namespace fs = std::filesystem;

constexpr engine::Color3B kGreen{0, 255, 0};
constexpr engine::Color3B kYellow{255, 255, 0};
constexpr const char* kPassword = "long-enough-pw";

void ResetClient() {
    std::list<TransmitterNews> drop;
    MainEvent::Instance()->CreateReadList(drop);
    workRunSys::Instance()->Reset();
    UserManager::Instance()->Reset();
    WarManager::Instance()->Delete();
    RoomManager::Instance()->Reset();
    XmlManager::Instance()->Reset();
    MainScene::GetServices() = MainScene::Services{};
}

std::string Repeat(char c, std::size_t n) {
    return std::string(n, c);
}

class RealServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The player's store and protected store stay in this test's folder.
        setenv("MARCHFOLD_CONFIG_DIR", driver.tempDir().c_str(), 1);
        engine::UserDefault::Instance().setFilePath(driver.tempDir() + "/store.xml");
        ResetClient();
        accountPort_ = mftest::FreeLoopbackPort();
        gamePort_ = mftest::FreeLoopbackPort();
        StartServer();
        NetSettings settings;
        settings.accountServerPort = accountPort_;
        workRunSys::Instance()->SetSettings(settings);
        MainScene::Services& services = MainScene::GetServices();
        RegisterAccountScreens(services);
        RegisterRoomScreens(services);
        RegisterWorldScreens(services);
        RegisterCommonScreens(services);
        driver.run(MainScene::createScene());
        driver.frames(1);
    }
    void TearDown() override {
        driver.run();
        WorldScene::Sons().Clear();
        ResetClient();
        engine::SetLinkOpener("xdg-open");
    }

    void StartServer() {
        server_.reset();
        server_ = std::make_unique<mftest::ServerProcess>(
            MARCHFOLD_SERVER_PATH, driver.tempDir(), accountPort_, gamePort_,
            std::vector<std::string>{"--sandbox-purchases", "on"});
        ASSERT_TRUE(server_->Started());
        ASSERT_TRUE(mftest::WaitUntilListening(accountPort_));
        ASSERT_TRUE(mftest::WaitUntilListening(gamePort_));
    }

    MainScene* Root() const {
        return dynamic_cast<MainScene*>(driver.scene()->getChildren().at(0).get());
    }
    NodeMenu* Menu() const { return dynamic_cast<NodeMenu*>(Root()->GetNodeMenu()); }
    WorldScene* World() const { return dynamic_cast<WorldScene*>(Root()->GetCurrentScene()); }

    // Frames with the wall clock running (the server answers in real time).
    bool RunUntil(const std::function<bool()>& done, double seconds = 5) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            driver.frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    void RunFor(double seconds) {
        RunUntil([] { return false; }, seconds);
    }

    // Signs in through the connect scene (a first sign-in makes the account)
    // and waits for the world menu.
    bool LogIn(const std::string& name) {
        if (!RunUntil(
                [&] { return dynamic_cast<ConnectScene*>(Root()->GetCurrentScene()) != nullptr; }))
            return false;
        auto* account = driver.findAs<engine::TextField>("**/TextField_0");
        auto* password = driver.findAs<engine::TextField>("**/TextField_1");
        if (!account || !password) return false;
        account->setString(name);
        password->setString(kPassword);
        driver.tap("**/Button_0");
        return RunUntil(
            [&] { return World() != nullptr && UserManager::Instance()->Get() != nullptr; }, 10);
    }
    int OwnId() const { return UserManager::Instance()->GetOwnUserId(); }

    // The other players.
    int32_t Enter(mftest::TestClient& c, const std::string& name) {
        return c.Enter(accountPort_, gamePort_, name, kPassword);
    }

    const ChatNode::_ChatNews* LastLine(int channel) const {
        const auto* lines = Menu()->GetChat()->GetLines(channel);
        return lines && !lines->empty() ? &lines->back() : nullptr;
    }
    bool LastLineIs(int channel, const std::string& text) const {
        const ChatNode::_ChatNews* line = LastLine(channel);
        return line && line->text == text;
    }
    // The global tip with that text, waiting for it to appear.
    std::optional<engine::Color3B> Tip(const std::string& text) {
        std::optional<engine::Color3B> colour;
        RunUntil([&] {
            for (const auto& child : Root()->getChildren())
                if (child->getName() == "Panel_tips")
                    if (auto* t = engine::FindAs<engine::Text>(child.get(), "Text_tips");
                        t && t->getString() == text)
                        colour = t->getTextColor();
            return colour.has_value();
        });
        return colour;
    }
    // Whether a chat line with that text reaches the player within the time
    // (the lines before it are read and dropped).
    static bool BobHears(mftest::TestClient& c, const std::string& text, int timeoutMs = 5000) {
        while (auto line = c.WaitFor(C::kChatLine, timeoutMs)) {
            Sm_r r = mftest::BodyOf(*line);
            r.ReadBuff32();
            r.ReadBuff32();
            r.ReadBuff32();
            r.ReadString();
            if (r.ReadString() == text) return true;
        }
        return false;
    }
    engine::Node* InChat(const std::string& path) const {
        return Menu()->GetChat()->GetRootNode()->findByPath(path);
    }
    // Types a line into the chat box and presses a send button.
    bool Say(const std::string& text, int button = 0) {
        // The world menu has a Panel_win too: reach the chat box's field itself.
        if (!driver.tap(InChat("Panel_win/TextField_news"))) return false;
        engine::Director::Instance().textInput(text);
        return driver.tap(InChat("Panel_win/Button_send" + std::to_string(button)));
    }
    static void Send(unsigned short type, std::initializer_list<int> values) {
        SendUser(net::kRouteWorld, type, [&](Sm_w& w) {
            for (int v : values)
                if (!w.WriteBuff32(v)) return false;
            return true;
        });
    }

    engine::TestDriver driver;
    int accountPort_ = 0, gamePort_ = 0;
    std::unique_ptr<mftest::ServerProcess> server_;
};

TEST_F(RealServerTest, OwnLinesComeBackGreenOthersYellowWithATipOnTheRoomAndWarChannels) {
    ASSERT_TRUE(LogIn("alice"));
    mftest::TestClient bob;
    const int32_t bobId = Enter(bob, "bobby");
    ASSERT_NE(bobId, 0);
    const std::string bobName = "Player " + std::to_string(bobId);
    ASSERT_TRUE(driver.tap(Menu()->GetRootNode()->findByPath("CheckBox_select1")));
    RunFor(0.1);
    ASSERT_EQ(Menu()->GetTab(), NodeMenu::Chat);
    ASSERT_TRUE(Menu()->GetChat()->isVisibleInTree());

    // The world channel: lines, no tips.
    auto bobSays = [&](int route, std::vector<int32_t> values, const std::string& text) {
        auto w = mftest::Request(S::kChatLine);
        for (int32_t v : values)
            w->WriteBuff32(v);
        w->WriteString(text);
        bob.SendWrapped(route, *w);
    };
    bobSays(net::kRouteWorld, {0}, "hello from bob");
    ASSERT_TRUE(RunUntil([&] { return LastLineIs(0, "hello from bob"); }));
    EXPECT_EQ(LastLine(0)->colour, kYellow);
    EXPECT_EQ(LastLine(0)->userId, bobId);
    // Alice's own line, of 300 bytes typed: it goes out as its first 200
    // bytes, comes back green, and the connection stays. (She says five
    // lines in this test: the server takes at most five in five seconds.)
    ASSERT_TRUE(Say(Repeat('z', 300)));
    ASSERT_TRUE(RunUntil([&] { return LastLineIs(0, Repeat('z', 200)); }));
    EXPECT_EQ(LastLine(0)->colour, kGreen);
    EXPECT_TRUE(BobHears(bob, Repeat('z', 200)));
    EXPECT_GE(workRunSys::Instance()->GetSocketForTest(), 0);
    ASSERT_NE(UserManager::Instance()->Get(), nullptr);

    // The room channel: Bob's room, which Alice joins.
    bob.SendWrapped(net::kRouteWorld, *mftest::Request(S::kCreateRoom, {1}));
    const int32_t room = mftest::EnteredRoom(bob);
    ASSERT_NE(room, 0);
    Send(S::kJoinRoom, {room});
    ASSERT_TRUE(RunUntil([] { return RoomManager::Instance()->Get() != nullptr; }));
    bobSays(net::kRouteWorld, {1}, "room line");
    ASSERT_TRUE(RunUntil([&] { return LastLineIs(1, "room line"); }));
    EXPECT_EQ(LastLine(1)->colour, kYellow);
    EXPECT_EQ(Tip(bobName + ": room line"), kYellow);
    ASSERT_TRUE(driver.tap(InChat("Panel_win/CheckBox_select1")));
    ASSERT_TRUE(Say("ready when you are"));
    ASSERT_TRUE(RunUntil([&] { return LastLineIs(1, "ready when you are"); }));
    EXPECT_EQ(LastLine(1)->colour, kGreen);

    // The war channel: Bob starts the war; both send buttons go on route 2.
    Send(S::kRoomReady, {});
    ASSERT_TRUE(mftest::StartRoomWar(bob));
    ASSERT_TRUE(RunUntil([] { return WarManager::Instance()->Get() != nullptr; }));
    bobSays(net::kRouteWar, {1, 2}, "good luck");
    ASSERT_TRUE(RunUntil([&] { return LastLineIs(2, "good luck"); }));
    EXPECT_EQ(LastLine(2)->colour, kYellow);
    EXPECT_EQ(Tip(bobName + ": good luck"), kYellow);
    ASSERT_TRUE(driver.tap(InChat("Panel_win/CheckBox_select2")));
    ASSERT_TRUE(Say("to everyone", 1));
    ASSERT_TRUE(RunUntil([&] { return LastLineIs(2, "to everyone"); }));
    EXPECT_EQ(LastLine(2)->colour, kGreen);
    const std::string ownName = LastLine(2)->name;
    EXPECT_EQ(Tip(ownName + ": to everyone"), kGreen);
    EXPECT_TRUE(BobHears(bob, "to everyone"));
    // Alice is alone on her side: her line to her allies reaches her only.
    ASSERT_TRUE(Say("to my side"));
    ASSERT_TRUE(RunUntil([&] { return LastLineIs(2, "to my side"); }));
    EXPECT_FALSE(BobHears(bob, "to my side", 300));
    // The hegemony hall's channel of a player in no hegemony is refused with a red notice.
    ASSERT_TRUE(driver.tap(InChat("Panel_win/CheckBox_select3")));
    ASSERT_TRUE(Say("anyone in the hall?"));
    EXPECT_TRUE(Tip("You belong to no hegemony: nobody hears this channel.").has_value());
    driver.screenshot(driver.tempDir() + "/chat_real_server.png");
}

TEST_F(RealServerTest, InvitationsArriveAsGreenNoticesBothWays) {
    ASSERT_TRUE(LogIn("carol"));
    mftest::TestClient dave, erin;
    const int32_t daveId = Enter(dave, "davey");
    const int32_t erinId = Enter(erin, "erinn");
    ASSERT_NE(daveId, 0);
    ASSERT_NE(erinId, 0);
    // Dave, in a room, invites Carol.
    dave.SendWrapped(net::kRouteWorld, *mftest::Request(S::kCreateRoom, {1}));
    const int32_t daveRoom = mftest::EnteredRoom(dave);
    ASSERT_NE(daveRoom, 0);
    dave.SendWrapped(net::kRouteWorld, *mftest::Request(S::kInvitePlayer, {OwnId()}));
    EXPECT_EQ(Tip("Player " + std::to_string(daveId) + " invites you to room " +
                  std::to_string(daveRoom) + "."),
              kGreen);

    // Carol makes a room and invites Erin from the online list.
    Send(S::kCreateRoom, {1});
    ASSERT_TRUE(RunUntil([] { return RoomManager::Instance()->Get() != nullptr; }));
    ASSERT_TRUE(driver.tap(Menu()->GetRootNode()->findByPath("CheckBox_select2")));
    OnlineNode* online = Menu()->GetOnline();
    auto* list = dynamic_cast<engine::ListView*>(
        online->GetRootNode()->findByPath("Panel_win/ListView_news"));
    engine::Node* erinRow = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        for (engine::Node* row : list->getItems())
            if (row->getTag() == erinId) erinRow = row;
        return erinRow != nullptr;
    }));
    // Everyone but Carol herself can be invited (nobody is at war).
    for (engine::Node* row : list->getItems())
        EXPECT_EQ(row->findByPath("Button_invitation")->isVisible(), row->getTag() != OwnId())
            << row->getTag();
    driver.screenshot(driver.tempDir() + "/online_real_server.png");
    ASSERT_TRUE(driver.tap(erinRow->findByPath("Button_invitation")));
    auto notice = erin.WaitFor(C::kNoticeGreen);
    ASSERT_TRUE(notice);
    Sm_r r = mftest::BodyOf(*notice);
    r.ReadBuff32();
    EXPECT_NE(r.ReadString().find("invites you to room"), std::string::npos);
    EXPECT_EQ(Tip("Invitation sent."), kGreen);
}

class ShopServerTest : public RealServerTest {
protected:
    // Opens the world menu again with purchases shown and the administration panel.
    void ShowPurchases() {
        engine::UserDefault& store = engine::UserDefault::Instance();
        store.setBoolForKey(StoreKeys::kLimitUnlock, false);
        store.setBoolForKey(StoreKeys::kGm, true);
        MainEvent::Instance()->AddNews(EventCode::SwitchToWorldScene);
        RunFor(0.1);
    }
    engine::ListView* Strip() const {
        return dynamic_cast<engine::ListView*>(
            World()->GetMoneyNode()->GetRootNode()->findByPath("ListView_money"));
    }
    std::string Crowns() const {
        for (engine::Node* row : Strip()->getItems())
            if (row->getTag() == 2)
                return dynamic_cast<engine::Text*>(row->findByPath("Text_num"))->getString();
        return "";
    }
    std::vector<std::array<int, 2>> NoticeRows() const {
        std::vector<std::array<int, 2>> rows;
        auto* notice = dynamic_cast<ReceiveDialog*>(Root()->GetReceiveDialog());
        if (!notice) return rows;
        for (const auto& [kind, items] : notice->GetReceived())
            for (const auto& [id, amount] : items)
                rows.push_back({kind * 1000 + id, amount});
        return rows;
    }
    void GrantAdministrator(const std::string& name) {
        const std::string command = std::string("'") + MARCHFOLD_SERVER_PATH + "' --db '" +
                                    driver.tempDir() + "/server.sqlite' --grant-admin " + name +
                                    " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    static void Buy(int item, const std::string& purchaseId) {
        SendUser(net::kRouteWorld, S::kSandboxPurchase,
                 [&](Sm_w& w) { return w.WriteBuff32(item) && w.WriteString(purchaseId); });
    }
};

TEST_F(ShopServerTest,
       TheAdministrativeCreditAndASandboxPurchaseReachTheStripTheNoticeAndThePaymentPage) {
    ASSERT_TRUE(LogIn("frank"));
    GrantAdministrator("frank");
    ShowPurchases();
    ASSERT_NE(World(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return Crowns() == "100"; }));

    // The administrative credit of 60 crowns to himself.
    ASSERT_TRUE(driver.type("**/Panel_gm/TextField_buyUser", std::to_string(OwnId())));
    ASSERT_TRUE(driver.tap("**/Panel_gm/Button_6"));
    ASSERT_TRUE(RunUntil([&] { return Crowns() == "160"; }));
    ASSERT_TRUE(RunUntil([&] { return !NoticeRows().empty(); }));
    EXPECT_EQ(NoticeRows(), (std::vector<std::array<int, 2>>{{2, 60}}));
    ASSERT_TRUE(driver.tap(
        Root()->GetReceiveDialog()->GetRootNode()->findByPath("Panel_win/Button_cancel")));

    // The shop, the payment page's settings and a stand-in for the browser.
    const std::string log = driver.tempDir() + "/opened.txt";
    const std::string opener = driver.tempDir() + "/opener";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << log << "'\n";
    fs::permissions(opener, fs::perms::owner_all);
    engine::SetLinkOpener(opener);
    NetSettings settings = workRunSys::Instance()->GetSettings();
    settings.payServer = "http://127.0.0.1:9";
    settings.payAppId = "sandboxApp01";
    workRunSys::Instance()->SetSettings(settings);
    MoneyNode* strip = World()->GetMoneyNode();
    engine::Node* buy = nullptr;
    for (engine::Node* row : Strip()->getItems())
        if (row->getTag() == 2) buy = row->findByPath("Button_buy");
    ASSERT_TRUE(driver.tap(buy));
    ASSERT_NE(dynamic_cast<MoneyNode_Buy*>(strip->GetSon()), nullptr);

    // A sandbox purchase of the pouch: the strip, the notice and the page.
    Buy(1, "sandbox-order-1");
    ASSERT_TRUE(RunUntil([&] { return Crowns() == "220"; }));
    ASSERT_TRUE(RunUntil([&] { return !NoticeRows().empty(); }));
    EXPECT_EQ(NoticeRows(), (std::vector<std::array<int, 2>>{{2, 60}}));
    std::string page;
    RunUntil([&] {
        std::ifstream in(log);
        std::getline(in, page);
        return !page.empty();
    });
    EXPECT_EQ(page, "http://127.0.0.1:9/pay-page/vorlo.html?playerId=" + std::to_string(OwnId()) +
                        "&appId=sandboxApp01&goodsId=1&goodsName=Pouch%20of%20crowns&goodsPrice="
                        "600&wx=1&alipay=1&"
                        "succOpenUrl=bb");
    Buy(1, "sandbox-order-1");
    EXPECT_EQ(Tip("That purchase was credited before."), kGreen);
    EXPECT_EQ(Crowns(), "220");

    // After a restart of the server the credit is there, once.
    StartServer();
    ASSERT_TRUE(RunUntil([&] { return UserManager::Instance()->Get() == nullptr; }, 10));
    ASSERT_TRUE(LogIn("frank"));
    ShowPurchases();
    ASSERT_TRUE(RunUntil([&] { return Crowns() == "220"; }));
    Buy(1, "sandbox-order-1");
    EXPECT_EQ(Tip("That purchase was credited before."), kGreen);
    EXPECT_EQ(Crowns(), "220");
}

} // namespace
