/*
 * Runs the root layer with recording scenes, a recording menu and a clock and player the tests
 * control. Events and server messages are posted to the MainEvent bus, and nothing happens until
 * the driver runs a frame; the root then takes the waiting batch and switches scenes, queues tips,
 * calls the menu or passes events to the current scene. Tips advance before the batch is read, so
 * a tip raised by an event needs one more frame to show. The last tests use the plain
 * ScreenFixture to check start-up data, missing files and the application's launch and pause
 * hooks.
 */
#include "ScreenFixture.h"

#include "app/AppDelegate.h"
#include "app/EventCode.h"
#include "app/RootMenu.h"
#include "engine/file_utils.h"
#include "engine/audio.h"
#include "engine/layout.h"
#include "engine/report.h"
#include "engine/sprite_frame.h"
#include "engine/text.h"
#include "net/Sm_w.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

// The node menu stand-in: records what the root layer asks of it.
class FakeMenu : public CommonBasisScene, public RootMenu {
public:
    void OpenInit() override { Log().push_back("menu:OpenInit"); }
    void SelectChatChannel(int channel) override { calls.push_back("channel " + std::to_string(channel)); }
    // Writes the arguments as one line with the colour last, for example "chat 0 1700000000 5 ann
    // hi 255,255,0", so one string comparison checks their order and values.
    void AddChatNews(int channel, int time, int userId, const std::string& name, const std::string& text,
                     engine::Color3B c) override {
        calls.push_back("chat " + std::to_string(channel) + " " + std::to_string(time) + " " +
                        std::to_string(userId) + " " + name + " " + text + " " + std::to_string(c.r) + "," +
                        std::to_string(c.g) + "," + std::to_string(c.b));
    }
    void ResetOnline(int a, int b) override { calls.push_back("reset " + std::to_string(a) + " " + std::to_string(b)); }
    void AddOnlineNews(int id, const std::string& name, int v1, int state, int v3, int v4, int v5) override {
        calls.push_back("online " + std::to_string(id) + " " + name + " " + std::to_string(v1) + " " +
                        std::to_string(state) + " " + std::to_string(v3) + " " + std::to_string(v4) + " " +
                        std::to_string(v5));
    }
    void ShowOnline() override { calls.push_back("show"); }
    // Calls in the order they came, across the different methods, which lets a test check that the
    // list is reset before rows are added and shown after.
    std::vector<std::string> calls;
};

// Builds a running root with its services replaced. The service lambdas read player, playerId and
// now through this fixture each time they are called, so a test changes the outcome of the next
// frame just by assigning to them.
struct RootFixture : ScreenFixture {
    MainScene* root = nullptr;
    std::shared_ptr<FakeMenu> menu;
    bool player = false;
    int playerId = 77;
    std::int64_t now = 1000;

    explicit RootFixture(bool withText = true) {
        // Text 22004 is the pattern for chat tips: name "ann" and text "hi" become "ann: hi".
        if (withText)
            XmlManager::Instance()->LoadFromText("xml/text.xml", "<texts><text id=\"22004\" text=\"%s: %s\"/></texts>");
        // The services must be in place before createScene below, because building the root
        // already asks for the node menu.
        auto& s = MainScene::GetServices();
        for (unsigned code = 1; code <= 5; ++code)
            s.scenes[code] = [code] { return std::make_shared<LoggingScene>("scene" + std::to_string(code)); };
        s.scenes.erase(4); // a switch whose scene cannot be made
        // Keeps a reference to the menu it hands out, so tests can read its calls while the root
        // uses the same object.
        s.createNodeMenu = [this] { return menu = std::make_shared<FakeMenu>(); };
        s.createReceiveDialog = [] { return std::make_shared<LoggingScene>("receive"); };
        s.playerExists = [this] { return player; };
        s.playerUserId = [this] { return playerId; };
        s.clockSeconds = [this] { return now; };
        engine::Scene* scene = driver.run(MainScene::createScene());
        root = dynamic_cast<MainScene*>(scene->getChildren().at(0).get());
    }
    // Null until the first frame has opened a scene. The cast holds because the scene factories in
    // these tests make LoggingScenes or a type derived from it.
    LoggingScene* current() const { return static_cast<LoggingScene*>(root->GetCurrentScene()); }
    // Counts direct children of the root that are LoggingScenes. The menu is of another type and
    // is left out, but an open receive dialog would be counted.
    std::size_t scenesInRoot() const {
        std::size_t n = 0;
        for (auto& c : root->getChildren()) n += dynamic_cast<LoggingScene*>(c.get()) != nullptr;
        return n;
    }
    void post(unsigned code) { MainEvent::Instance()->AddNews(code); }
    // Posts one server message built by `fill` after its 16-bit type.
    template <class F> void postMessage(unsigned short type, F fill) {
        Sm_w w(4096);
        // The type has to be written first, as the reader expects it in front, and the length is
        // taken only after fill has added the rest.
        w.CreateCommand(type);
        fill(w);
        MainEvent::Instance()->AddNews(EventCode::NetMessage, reinterpret_cast<const char*>(w.GetBuff()), w.GetLen());
    }
    // Looks at direct children of the root only. The hidden template has the same name but sits
    // under the root node, so it is not taken for a shown tip.
    std::vector<std::string> tipTexts() const {
        std::vector<std::string> out;
        for (auto& c : root->getChildren())
            if (c->getName() == "Panel_tips")
                if (auto* t = engine::FindAs<engine::Text>(c.get(), "Text_tips")) out.push_back(t->getString());
        return out;
    }
    // Searches from the back because newer tips are added behind older ones; with no tip shown it
    // returns the default colour.
    engine::Color3B lastTipColour() const {
        for (auto it = root->getChildren().rbegin(); it != root->getChildren().rend(); ++it)
            if ((*it)->getName() == "Panel_tips") return engine::FindAs<engine::Text>(it->get(), "Text_tips")->getTextColor();
        return {};
    }
};

} // namespace

TEST(MainSceneTest, StartUpBuildsTheRootAndTheFirstFrameOpensTheConnectScene) {
    RootFixture f;
    ASSERT_NE(f.root, nullptr);
    ASSERT_NE(f.root->GetRootNode(), nullptr);
    engine::Node* tmpl = f.root->GetRootNode()->getChildByName("Panel_tips");
    ASSERT_NE(tmpl, nullptr);
    EXPECT_FALSE(tmpl->isVisible());
    EXPECT_EQ(f.root->GetNodeMenu(), f.menu.get());
    // The menu's order of 1 against the scene's 0 keeps the menu drawn above whichever scene is
    // current.
    EXPECT_EQ(f.menu->getLocalZOrder(), 1);
    EXPECT_EQ(f.current(), nullptr);
    f.driver.frames(1);
    ASSERT_NE(f.current(), nullptr);
    EXPECT_EQ(f.current()->GetOpenCode(), 1);
    EXPECT_EQ(f.current()->getLocalZOrder(), 0);
    // The switch event is used up by the root: the scene it opened never sees it.
    EXPECT_TRUE(f.current()->codes.empty());
    EXPECT_TRUE(MainEvent::Instance()->IsEmpty());
    // The menu is opened while the root is built, the scene only by the first frame, hence this
    // order.
    EXPECT_EQ(Log(), (std::vector<std::string>{"menu:OpenInit", "scene1:OpenInit"}));
}

TEST(MainSceneTest, TwoSwitchesInOneBatchLeaveOnlyTheLastScene) {
    RootFixture f;
    f.driver.frames(1);
    Log().clear();
    // The batch is worked through in order, so 42 goes to scene 2, which the next switch destroys,
    // and 43 goes to scene 3. The old scene is gone before the new one opens.
    f.post(2);
    f.post(42);
    f.post(3);
    f.post(43);
    f.driver.frames(1);
    EXPECT_EQ(Log(), (std::vector<std::string>{"scene1:destroyed", "scene2:OpenInit", "scene2:destroyed",
                                               "scene3:OpenInit"}));
    EXPECT_EQ(f.scenesInRoot(), 1u);
    EXPECT_EQ(f.current()->GetOpenCode(), 3);
    EXPECT_EQ(f.current()->codes, std::vector<unsigned>{43});
    // A switch whose scene cannot be made keeps the current scene, which
    // goes on receiving events, and a red tip names the missing screen.
    f.post(4);
    f.post(44);
    f.driver.frames(1);
    EXPECT_EQ(f.current()->GetOpenCode(), 3);
    EXPECT_EQ(f.scenesInRoot(), 1u);
    EXPECT_EQ(f.current()->codes, (std::vector<unsigned>{43, 44}));
    f.driver.frames(1); // the tip shows from the next frame
    EXPECT_EQ(f.tipTexts(), std::vector<std::string>{
                                "The war screen is not in this version of the game yet; you stay on this screen."});
    EXPECT_EQ(f.lastTipColour(), engine::Color3B(255, 0, 0));
    f.post(5);
    f.driver.frames(1);
    EXPECT_EQ(f.current()->GetOpenCode(), 5);
    EXPECT_EQ(f.menu->getParent(), f.root); // the menu survives every switch
}

TEST(MainSceneTest, EventsPostedWhileHandlingWaitForTheNextFrame) {
    RootFixture f;
    f.driver.frames(1);
    struct Poster : LoggingScene {
        Poster() : LoggingScene("poster") {}
        // Answers each 42 with a new event while the root is still working through the batch.
        void OnEvent(TransmitterNews& n) override {
            LoggingScene::OnEvent(n);
            if (n.GetCode() == 42) MainEvent::Instance()->AddNews(77);
        }
    };
    // Replaces the factory for code 2 for this test; the next RootFixture installs its own again.
    MainScene::GetServices().scenes[2] = [] { return std::make_shared<Poster>(); };
    f.post(2);
    f.post(42);
    f.post(42);
    f.driver.frames(1);
    // Both 77s are already posted but must not show up yet. If the root read the live queue
    // instead of a batch taken beforehand, a scene that posts on each event could keep one frame
    // going for ever.
    EXPECT_EQ(f.current()->codes, (std::vector<unsigned>{42, 42}));
    f.driver.frames(1);
    EXPECT_EQ(f.current()->codes, (std::vector<unsigned>{42, 42, 77, 77}));
}

TEST(MainSceneTest, ChannelEventGoesToTheChatBoxOnly) {
    RootFixture f;
    f.driver.frames(1);
    MainEvent::Instance()->AddNewsNumber(EventCode::SelectChatChannel, 2);
    MainEvent::Instance()->AddNews(EventCode::SelectChatChannel); // too short: ignored
    f.driver.frames(1);
    EXPECT_EQ(f.menu->calls, std::vector<std::string>{"channel 2"});
    // Neither the valid event nor the short one is passed on to the scene.
    EXPECT_TRUE(f.current()->codes.empty());
}

TEST(MainSceneTest, NoticesBecomeGlobalTipsAndStillReachTheScene) {
    RootFixture f;
    f.driver.frames(1);
    // The message holds a number and then the text; type 100 gives a green tip and type 101 a red
    // one.
    f.postMessage(100, [](Sm_w& w) { w.WriteBuff32(307); w.WriteString("saved"); });
    // The tips advance before the events are taken: the new tip shows a frame later.
    f.driver.frames(1);
    EXPECT_TRUE(f.tipTexts().empty());
    f.driver.frames(1);
    EXPECT_EQ(f.tipTexts(), std::vector<std::string>{"saved"});
    EXPECT_EQ(f.lastTipColour(), engine::Color3B(0, 255, 0));
    // Lets the half-second gap pass, so the next tip is held back only by the frame that reads its
    // message.
    f.driver.advance(0.5f);
    f.postMessage(101, [](Sm_w& w) { w.WriteBuff32(1); w.WriteString(std::string(300, 'x')); });
    f.postMessage(101, [](Sm_w& w) { w.WriteBuff32(1); }); // cut short: no tip
    f.driver.frames(2);
    ASSERT_EQ(f.tipTexts().size(), 2u);
    EXPECT_EQ(f.tipTexts()[1], std::string(255, 'x'));
    EXPECT_EQ(f.lastTipColour(), engine::Color3B(255, 0, 0));
    // 101 here is the bus code of a server message, not the message type: the three posts had
    // types 100, 101 and 101. The one cut short raises no tip but still reaches the scene.
    EXPECT_EQ(f.current()->codes, (std::vector<unsigned>{101, 101, 101}));
}

TEST(MainSceneTest, ChatLinesGoToTheChatBoxAndOnlyLobbyAndWarChannelsShowATip) {
    RootFixture f;
    f.driver.frames(1);
    // With a player present, user 77 counts as the player: own lines are green and those of others
    // yellow.
    f.player = true;
    auto line = [&](int channel, int user) {
        f.postMessage(103, [&](Sm_w& w) {
            w.WriteBuff32(channel);
            w.WriteBuff32(1700000000);
            w.WriteBuff32(user);
            w.WriteString("ann");
            w.WriteString("hi");
        });
    };
    line(0, 5);
    line(3, 5);
    f.driver.frames(1);
    EXPECT_TRUE(f.tipTexts().empty());
    line(1, 77); // the player's own line
    f.driver.frames(1);
    line(2, 5);
    // 0.6 s is more than the gap between tips, so the tip of the second line has joined the first
    // by the time of the check.
    f.driver.advance(0.6f);
    EXPECT_EQ(f.tipTexts(), (std::vector<std::string>{"ann: hi", "ann: hi"}));
    EXPECT_EQ(f.lastTipColour(), engine::Color3B(255, 255, 0));
    EXPECT_EQ(f.menu->calls, (std::vector<std::string>{"chat 0 1700000000 5 ann hi 255,255,0",
                                                       "chat 3 1700000000 5 ann hi 255,255,0",
                                                       "chat 1 1700000000 77 ann hi 0,255,0",
                                                       "chat 2 1700000000 5 ann hi 255,255,0"}));
}

TEST(MainSceneTest, ChatHistoryAndOnlineList) {
    RootFixture f;
    f.driver.frames(1);
    // A history of no lines must leave the chat box alone.
    f.postMessage(102, [](Sm_w& w) { w.WriteBuff32(1); w.WriteBuff32(0); });
    f.driver.frames(1);
    EXPECT_TRUE(f.menu->calls.empty());
    // The channel and the line count come first, then time, user, name and text for each line. The
    // channel is sent once but handed to the menu with both lines.
    f.postMessage(102, [](Sm_w& w) {
        w.WriteBuff32(1);
        w.WriteBuff32(2);
        for (int i = 0; i < 2; ++i) {
            w.WriteBuff32(100 + i);
            w.WriteBuff32(9);
            w.WriteString("bo");
            w.WriteString("line" + std::to_string(i));
        }
    });
    // An empty online list still resets and shows, so a list that has run empty replaces the old
    // one on screen.
    f.postMessage(104, [](Sm_w& w) { w.WriteBuff32(3); w.WriteBuff32(4); w.WriteBuff32(0); });
    f.postMessage(104, [](Sm_w& w) {
        w.WriteBuff32(1);
        w.WriteBuff32(2);
        w.WriteBuff32(1);
        w.WriteBuff32(12);
        w.WriteString("cy");
        for (int v = 1; v <= 5; ++v) w.WriteBuff32(v);
    });
    f.driver.frames(1);
    EXPECT_EQ(f.menu->calls, (std::vector<std::string>{
                                 "chat 1 100 9 bo line0 0,255,0", "chat 1 101 9 bo line1 0,255,0", "reset 3 4",
                                 "show", "reset 1 2", "online 12 cy 1 2 3 4 5", "show"}));
    // Channel 1 would raise a tip for a live line, but history lines do not.
    EXPECT_TRUE(f.tipTexts().empty());
}

TEST(MainSceneTest, RewardsMessageReplacesTheReceiveDialogAndHandsItTheMessage) {
    RootFixture f;
    f.driver.frames(1);
    f.postMessage(111, [](Sm_w& w) { w.WriteBuff32(0); });
    f.driver.frames(1);
    auto* first = static_cast<LoggingScene*>(f.root->GetReceiveDialog());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getParent(), f.root);
    // The dialog is opened and then given the same message that caused it, under the bus code 101,
    // so it can read the contents itself.
    EXPECT_EQ(first->codes, std::vector<unsigned>{101});
    // From the next frame on the first pointer is dead: the log below shows the old dialog
    // destroyed before the new one opens.
    f.postMessage(111, [](Sm_w& w) { w.WriteBuff32(0); });
    f.driver.frames(1);
    EXPECT_EQ(Log(), (std::vector<std::string>{"menu:OpenInit", "scene1:OpenInit", "receive:OpenInit",
                                               "receive:destroyed", "receive:OpenInit"}));
    EXPECT_EQ(f.root->GetReceiveDialog()->getParent(), f.root);
    // The dialogs and tips sit beside the scene, so a switch keeps them.
    f.post(2);
    f.driver.frames(1);
    EXPECT_NE(f.root->GetReceiveDialog(), nullptr);
}

TEST(MainSceneTest, TenGlobalTipsAppearHalfASecondApartAndLastFiveSecondsEach) {
    RootFixture f;
    for (int i = 0; i < 10; ++i) {
        TipsNews tip("tip" + std::to_string(i), {255, 255, 255});
        f.root->AddTips(&tip);
    }
    const float dt = 0.25f;
    // -1 means not seen yet, so each frame number is recorded once, at the first change.
    std::vector<int> appeared(10, -1), gone(10, -1);
    // 60 frames are 15 s. The last tip appears on frame 19 and is gone on frame 39, so the loop
    // outlasts them all.
    for (int frame = 1; frame <= 60; ++frame) {
        f.driver.frames(1, dt);
        auto shown = f.tipTexts();
        for (int i = 0; i < 10; ++i) {
            // Names are compared as text here and in the order check below, which works for single
            // digits only: with an eleventh tip, "tip10" would sort before "tip2".
            bool on = std::find(shown.begin(), shown.end(), "tip" + std::to_string(i)) != shown.end();
            if (on && appeared[i] < 0) appeared[i] = frame;
            if (!on && appeared[i] >= 0 && gone[i] < 0) gone[i] = frame;
        }
        // The shown ones keep their order: oldest first.
        for (std::size_t k = 1; k < shown.size(); ++k) EXPECT_LT(shown[k - 1], shown[k]);
    }
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(appeared[i], 1 + 2 * i) << i; // every 0.5 s
        EXPECT_EQ(gone[i] - appeared[i], 20) << i; // 5 s
    }
    EXPECT_EQ(f.root->GetTipCount(), 0u);
}

TEST(MainSceneTest, PeriodicTickOnlyAfterLoginAndOnEvenSeconds) {
    RootFixture f;
    f.driver.frames(1);
    f.now = 1000;
    f.driver.frames(3);
    EXPECT_TRUE(f.current()->codes.empty()); // no player yet
    f.player = true;
    // The tick is sent on each frame of an even second, not once per second: two frames at 1000
    // give two ticks, two at 1001 give none and one at 1002 gives the third.
    f.driver.frames(2);
    f.now = 1001;
    f.driver.frames(2);
    f.now = 1002;
    f.driver.frames(1);
    EXPECT_EQ(f.current()->codes, (std::vector<unsigned>{EventCode::ClockTick, EventCode::ClockTick,
                                                          EventCode::ClockTick}));
}

TEST(MainSceneTest, ByDefaultThePlayerRecordIsTheAccountManagersOwn) {
    RootFixture f;
    auto& s = MainScene::GetServices();
    // Fresh Services carry the built-in functions. Only the two player ones are taken from them;
    // the clock and the factories stay the fixture's.
    s.playerExists = MainScene::Services().playerExists;
    s.playerUserId = MainScene::Services().playerUserId;
    f.driver.frames(1);
    // An even second, so the missing player is the only thing that can hold the tick back.
    f.now = 1002;
    f.driver.frames(1);
    EXPECT_TRUE(f.current()->codes.empty()); // before login
    UserManager::Instance()->SetOwnUserId(9);
    UserManager::Instance()->Add(9);
    f.driver.frames(1);
    EXPECT_EQ(f.current()->codes, std::vector<unsigned>{EventCode::ClockTick});
    f.postMessage(103, [](Sm_w& w) {
        w.WriteBuff32(0);
        w.WriteBuff32(1);
        w.WriteBuff32(9);
        w.WriteString("me");
        w.WriteString("hello");
    });
    f.driver.frames(1);
    // The line is green because its user 9 is now the player's own id, where the fixture's
    // functions would have said 77.
    EXPECT_EQ(f.menu->calls.back(), "chat 0 1 9 me hello 0,255,0");
}

TEST(MainSceneTest, StartUpLoadsTheDataAndRegistersEverySpriteFrameWhosePictureExists) {
    ScreenFixture f;
    // A data folder searched before the shipped one supplies the frame table.
    std::string dir = f.driver.tempDir();
    std::filesystem::create_directories(dir + "/xml");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // start-up reads it.
    std::ofstream(dir + "/xml/spriteFrame.xml")
        << "<spriteFrames><spriteFrame frameName=\"row\" imageFile=\"UI_wjbz_dikuang_004_c.png\"/>"
           "<spriteFrame frameName=\"ghost\" imageFile=\"no/such.png\"/></spriteFrames>";
    // Frames registered earlier would make the check for "row" pass without the table being read.
    engine::SpriteFrameCache::Instance().removeSpriteFrames();
    // The temporary folder comes first, so its frame table wins, while the pictures and the other
    // files are still found in res.
    engine::FileUtils::Instance().setSearchPaths({dir, "res"});
    auto scene = MainScene::createScene();
    engine::FileUtils::Instance().setSearchPaths({"res"});
    auto& cache = engine::SpriteFrameCache::Instance();
    ASSERT_TRUE(cache.hasSpriteFrame("row"));
    EXPECT_EQ(cache.getSpriteFrameByName("row")->getSize(), engine::Size(64, 32));
    EXPECT_FALSE(cache.hasSpriteFrame("ghost"));
    EXPECT_TRUE(engine::WasReported("picture not found: no/such.png"));
    // The shipped text table came through the same start-up.
    EXPECT_EQ(XmlManager::Instance()->GetText(22004), "%s: %s");
    EXPECT_TRUE(engine::Audio::Instance().isPreloaded("sound/begin.mp3"));
    // The first frame's event is waiting on the bus.
    std::list<TransmitterNews> batch;
    // No frame has run since the scene was made, so the start-up event is still on the bus and can
    // be taken by hand.
    MainEvent::Instance()->CreateReadList(batch);
    ASSERT_EQ(batch.size(), 1u);
    EXPECT_EQ(batch.front().GetCode(), EventCode::SwitchToConnectScene);
    cache.removeSpriteFrames();
}

TEST(MainSceneTest, MissingDataAndLayoutsStillGiveAWorkingRoot) {
    ScreenFixture f;
    // Layouts cached by earlier tests would hide that the folder is missing. The second clear
    // below keeps results from the bad folder away from later tests.
    engine::ClearLayoutCache();
    engine::FileUtils::Instance().setSearchPaths({"no-such-folder"});
    auto scene = MainScene::createScene();
    engine::FileUtils::Instance().setSearchPaths({"res"});
    engine::ClearLayoutCache();
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    auto* root = static_cast<MainScene*>(scene->getChildren()[0].get());
    f.driver.run(scene);
    TipsNews tip("x", {});
    root->AddTips(&tip);
    f.driver.frames(3); // no template: the tip cannot show, nothing breaks
    // Both counts are zero: a tip that cannot be shown is dropped, not kept waiting and tried
    // again on each frame.
    EXPECT_EQ(root->GetShownTipCount(), 0u);
    EXPECT_EQ(root->GetTipCount(), 0u);
}

TEST(LaunchHook, SetsUpTheDirectorAndBackgroundStopsTheFrameLoop) {
    ScreenFixture f;
    AppDelegate app;
    // Goes through the application's own launch path, so the root scene is made and run without
    // the fixture's help.
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    engine::Director& d = engine::Director::Instance();
    EXPECT_FLOAT_EQ(d.getAnimationInterval(), 1.f / 30.f);
    EXPECT_EQ(d.getDesignSize(), engine::Size(1280, 720));
    ASSERT_NE(d.getRunningScene(), nullptr);
    EXPECT_NE(dynamic_cast<MainScene*>(d.getRunningScene()->getChildren().at(0).get()), nullptr);
    auto before = d.getFrameCount();
    app.applicationDidEnterBackground();
    f.driver.frames(3);
    // The driver still asks for frames, but the director must not count them until the application
    // returns to the foreground; then it goes on from the same number.
    EXPECT_EQ(d.getFrameCount(), before);
    app.applicationWillEnterForeground();
    f.driver.frames(3);
    EXPECT_EQ(d.getFrameCount(), before + 3);
}
