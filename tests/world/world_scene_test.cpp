// The world menu on the test driver with a scripted server: the player's id
// and name, the name suggestion and request, the mail marker, the stored
// flags, the son dialogs, the money strip and the settings dialog.
#include <gtest/gtest.h>

#include <string>

#include "PlayerScreenHarness.h"
#include "account/StoreKeys.h"
#include "account/UserManager.h"
#include "account/WorldScene.h"
#include "account/WorldScreens.h"
#include "app/EventCode.h"
#include "data/XmlManager.h"
#include "app/ExternTime.h"
#include "app/MusicVolume.h"
#include "engine/audio.h"
#include "engine/controls.h"
#include "engine/director.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "engine/user_default.h"
#include "net/MessageNumber.h"
#include "rooms/Room_Hall.h"

#include <SDL.h>

namespace C = net::ToClient;
namespace S = net::ToServer;

namespace {

// The tip colours expected here: green for a name change that succeeded, red for a dialog that
// nobody registered.
constexpr engine::Color3B kGreen{0, 255, 0};
constexpr engine::Color3B kRed{255, 0, 0};

// A son dialog of a later area, standing in with nothing but its open code.
class StandInSon : public CommonBasisScene {
public:
    void OpenInit() override {}
};

// GoogleTest builds a new fixture, and so a new harness, for each test. The son registry, the user
// defaults, the audio and the director are shared by the whole process, so a test that changes
// them has to set or restore the values it relies on.
class WorldSceneTest : public ::testing::Test {
protected:
    void SetUp() override { Open(); }
    void TearDown() override { WorldScene::Sons().Clear(); }

    // The stored flags take effect when the scene is built.
    void Open(bool limitUnlock = true, bool gm = false) {
        engine::UserDefault& store = engine::UserDefault::Instance();
        store.setBoolForKey(StoreKeys::kLimitUnlock, limitUnlock);
        store.setBoolForKey(StoreKeys::kGm, gm);
        WorldScene::Sons().Clear();
        RegisterWorldScreens(h.Services());
        h.Switch(EventCode::SwitchToWorldScene);
        // A fatal assertion leaves this function only. In SetUp it also keeps the test body from
        // running, but a test that calls Open itself would carry on.
        ASSERT_NE(World(), nullptr);
    }
    // Looks the scene up on each call, because Open replaces it and a stored pointer would then
    // refer to the old one. Null when the current scene is of another type.
    WorldScene* World() const { return dynamic_cast<WorldScene*>(h.Current()); }
    std::string Field() const { return h.driver.textOf("**/Panel_master/TextField_master"); }

    PlayerScreenHarness h;
};

TEST_F(WorldSceneTest, ShowsThePlayerAndSelectsTheWorldChannel) {
    EXPECT_EQ(h.driver.textOf("**/Panel_master/Text_userId"), std::to_string(PlayerScreenHarness::kPlayer));
    EXPECT_EQ(Field(), "Aldo");
    // Exactly one channel was selected while the scene was built, and it is channel 0.
    EXPECT_EQ(h.TakeChannels(), std::vector<int>{0});
    // 107 again, with another name: the id shows, the field keeps what is typed.
    h.driver.findAs<engine::TextField>("**/TextField_master")->setString("typing");
    h.Deliver(Frame(C::kPlayerInfo).Str("Other").I32(0).I32(1).I32(2).Bytes());
    EXPECT_EQ(h.driver.textOf("**/Panel_master/Text_userId"), std::to_string(PlayerScreenHarness::kPlayer));
    // A repeated player message must not overwrite what is being typed. The name change message in
    // the next test does set the field.
    EXPECT_EQ(Field(), "typing");
}

TEST_F(WorldSceneTest, ANameChangeShowsAGreenTipAndTheName) {
    h.Deliver(Frame(C::kPlayerName).Str("Lord Aldo").Bytes());
    EXPECT_EQ(Field(), "Lord Aldo");
    // The name is in the field as soon as the message is delivered, but the tip may take some
    // frames to show, so the test runs until it is visible.
    ASSERT_TRUE(h.RunUntil([&] { return h.driver.isShown("**/Text_text"); }));
    EXPECT_EQ(h.driver.textOf("**/Text_text"), XmlManager::Instance()->GetText(50007));
    EXPECT_EQ(h.driver.textColorOf("**/Text_text"), kGreen);
}

TEST_F(WorldSceneTest, TheMailMarkerShowsWhileThereIsMail) {
    EXPECT_FALSE(h.driver.isShown("**/Button_mail/Image_on"));
    // The first number is the count of mails. With 0 no mail follows, and the marker goes off
    // again.
    h.Deliver(Frame(C::kMail).I32(1).I32(5).Str("").Str("Welcome").Str("text").Str("").Str("").Bytes());
    EXPECT_TRUE(h.driver.isShown("**/Button_mail/Image_on"));
    h.Deliver(Frame(C::kMail).I32(0).Bytes());
    EXPECT_FALSE(h.driver.isShown("**/Button_mail/Image_on"));
}

TEST_F(WorldSceneTest, TheStoredFlagsHideVipAndTheAdministrationPanel) {
    // The VIP button follows the first flag inverted and the panel follows the second. The case
    // with gm on must stay last, because the taps after the loop need the panel it leaves open.
    const struct {
        bool limitUnlock, gm;
    } cases[] = {{true, false}, {false, false}, {false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.limitUnlock) + std::to_string(c.gm));
        Open(c.limitUnlock, c.gm);
        EXPECT_EQ(h.driver.isShown("**/Panel_win/Button_vip"), !c.limitUnlock);
        EXPECT_EQ(h.driver.isShown("**/Panel_win/Panel_gm"), c.gm);
    }
    // With gm the four buttons credit the typed player with packages 1 to 4.
    ASSERT_TRUE(h.driver.type("**/Panel_gm/TextField_buyUser", "4242x"));
    const char* buttons[] = {"Button_6", "Button_20", "Button_54", "Button_108"};
    // The package number is the button's position, 1 to 4, and not the number in its name:
    // Button_54 sends 3.
    for (int package = 1; package <= 4; ++package) {
        ASSERT_TRUE(h.driver.tap(std::string("**/Panel_gm/") + buttons[package - 1]));
        Request r = h.NextRequestOfType(S::kAdminWorld);
        ASSERT_EQ(r.route, 1);
        Sm_r body = r.Body();
        // The body is read in order, first the player and then the package, so these two reads
        // must not be swapped.
        EXPECT_EQ(body.ReadBuff32(), 4242);
        EXPECT_EQ(body.ReadBuff32(), package);
    }
}

TEST_F(WorldSceneTest, TheSuggestionIsTheMillisecondClockModTheNameCount) {
    const auto& names = XmlManager::Instance()->MasterNames();
    ASSERT_FALSE(names.empty());
    ASSERT_TRUE(h.driver.tap("**/Panel_master/Button_0"));
    const std::string first = Field();
    // The clock is cut to 32 bits before the remainder is taken, as the expected index requires.
    // For a wider value the order matters: 4294967301 becomes 5, which is 5 modulo 10, while the
    // uncut value gives 1. The comparison also needs the clock to read the same here as during the
    // tap.
    const auto now = static_cast<uint32_t>(externGetTimeMsce());
    EXPECT_EQ(first, names[now % names.size()].name);
    // Twice in the same millisecond: the same name.
    World()->OnMaster_Button_0(nullptr);
    EXPECT_EQ(Field(), first);
    // An empty list suggests nothing and divides by nothing.
    XmlManager::Instance()->Reset();
    // The tables are empty from here on, so the name list must not be used again. The field keeps
    // the last suggestion.
    World()->OnMaster_Button_0(nullptr);
    EXPECT_EQ(Field(), first);
}

TEST_F(WorldSceneTest, TheTypedNameIsSentWithinTheFieldsLimitAndATooLongOneNotAtAll) {
    // Lets the requests sent on opening pass, so that the checks below see what the name button
    // sends.
    h.RequestsWithin(0.2f);
    // The field takes 24 bytes; the request carries them.
    auto* field = h.driver.findAs<engine::TextField>("**/TextField_master");
    // Without this the player's name would take up four of the 24 bytes, leaving room for 20 typed
    // letters.
    field->setString("");
    ASSERT_TRUE(h.driver.type("**/TextField_master", std::string(30, 'q')));
    ASSERT_TRUE(h.driver.tap("**/Panel_master/Button_1"));
    Request r = h.NextRequestOfType(S::kSetMasterName);
    ASSERT_EQ(r.route, 1);
    // Of the 30 letters typed, the last six never entered the field.
    EXPECT_EQ(r.Body().ReadString(), std::string(24, 'q'));
    // A name past what the request holds (set from outside the keyboard)
    // sends nothing, and the connection stays.
    field->setString(std::string(300, 'n'));
    ASSERT_TRUE(h.driver.tap("**/Panel_master/Button_1"));
    // Nothing may arrive within 0.3 seconds. The two checks after it show that the oversized name
    // did not cost the connection either.
    EXPECT_TRUE(h.RequestsWithin(0.3f).empty());
    EXPECT_TRUE(h.server.Connected());
    EXPECT_FALSE(h.server.ClientClosed());
}

TEST_F(WorldSceneTest, ButtonsOpenOneSonAtATimeAndSayWhenADialogIsMissing) {
    WorldScene::Sons().Set(static_cast<int>(WorldScene::_Son::Mail), [] { return std::make_shared<StandInSon>(); });
    WorldScene::Sons().Set(static_cast<int>(WorldScene::_Son::Corps), [] { return std::make_shared<StandInSon>(); });
    ASSERT_TRUE(h.driver.tap("**/Panel_win/Button_mail"));
    ASSERT_TRUE(h.driver.tap("**/Panel_win/Button_corps"));
    // Counts the scene's children instead of asking for the current son, which would not reveal a
    // first dialog left behind. The open code then shows that the later tap won.
    int sons = 0;
    for (const auto& child : World()->getChildren()) sons += dynamic_cast<StandInSon*>(child.get()) != nullptr;
    EXPECT_EQ(sons, 1);
    ASSERT_TRUE(World()->IsSon());
    EXPECT_EQ(World()->GetSon()->GetOpenCode(), static_cast<int>(WorldScene::_Son::Corps));

    // A dialog nobody registered: a red tip names it.
    WorldScene::Sons().Clear();
    ASSERT_TRUE(h.driver.tap("**/Panel_win/Button_rankings"));
    ASSERT_TRUE(h.RunUntil([&] { return h.driver.isShown("**/Text_text"); }));
    // The tip's wording is free as long as it contains the dialog's name.
    EXPECT_NE(h.driver.textOf("**/Text_text").find("rankings"), std::string::npos);
    EXPECT_EQ(h.driver.textColorOf("**/Text_text"), kRed);
    // The registry was emptied for the tip, and without this the rooms button would find no
    // dialog.
    RegisterWorldScreens(h.Services());

    // The rooms button opens the hall on its normal tab, and the hall asks for the rooms.
    ASSERT_TRUE(h.driver.tap("**/Panel_win/Button_room"));
    auto* hall = dynamic_cast<Room_Hall*>(World()->GetSon());
    ASSERT_NE(hall, nullptr);
    // The single parameter 0 selects the normal tab.
    EXPECT_EQ(hall->GetOpenParams(), std::vector<int>{0});
    EXPECT_EQ(h.NextRequestOfType(S::kRoomListRequest).route, 1);
}

TEST_F(WorldSceneTest, TheMonarchButtonAsksForTheMonarchScene) {
    bool asked = false;
    // Replaces the scene's factory with one that records the call, so the test needs no real
    // monarch scene.
    h.Services().scenes[EventCode::SwitchToMonarchScene] = [&asked] {
        asked = true;
        return std::make_shared<StandInSon>();
    };
    ASSERT_TRUE(h.driver.tap("**/Panel_win/Button_monarch"));
    // The button requests the switch; the factory is checked once two frames have run.
    h.Frames(2);
    EXPECT_TRUE(asked);
}

TEST_F(WorldSceneTest, TheMoneyStripShowsEachKindAndTheShopOnlyOnKindTwo) {
    for (bool limitUnlock : {true, false}) {
        SCOPED_TRACE(limitUnlock);
        Open(limitUnlock);
        // Three pairs of kind and amount follow the count: kind 0 with 500, kind 2 with 60 and
        // kind 3 with 7. Kind 1 is left out, so a row's kind must come from its pair and not from
        // its position.
        h.Deliver(Frame(C::kMoney).I32(3).I32(0).I32(500).I32(2).I32(60).I32(3).I32(7).Bytes());
        ASSERT_NE(World()->GetMoneyNode(), nullptr);
        auto* list = h.driver.findAs<engine::ListView>("**/ListView_money");
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->getItemCount(), 3u);
        const int kinds[] = {0, 2, 3};
        const char* amounts[] = {"500", "60", "7"};
        for (std::size_t i = 0; i < 3; ++i) {
            engine::Node* row = list->getItem(i);
            EXPECT_EQ(row->getTag(), kinds[i]);
            EXPECT_EQ(static_cast<engine::Text*>(row->findByPath("Text_num"))->getString(), amounts[i]);
            // Of the six rows in both passes, one shows the buy button: kind 2 with limitUnlock
            // false.
            EXPECT_EQ(row->findByPath("Button_buy")->isVisible(), kinds[i] == 2 && !limitUnlock);
        }
    }
}

TEST_F(WorldSceneTest, TheSettingsSwitchStoresTheChoiceAndPlaysOrStopsTheMusic) {
    ASSERT_TRUE(h.driver.tap("**/Panel_win/Button_sys"));
    engine::UserDefault& store = engine::UserDefault::Instance();
    engine::Audio& audio = engine::Audio::Instance();
    // Starts from silence and a stored false, so the first tap has to turn both on.
    audio.stopBackgroundMusic();
    store.setBoolForKey(StoreKeys::kBackground, false);
    ASSERT_TRUE(h.driver.tap("**/CheckBox_background"));
    // The fallback is the opposite of the expected value in each of these reads, so a missing key
    // cannot pass for a stored choice.
    EXPECT_TRUE(store.getBoolForKey(StoreKeys::kBackground, false));
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    ASSERT_TRUE(h.driver.tap("**/CheckBox_background"));
    EXPECT_FALSE(store.getBoolForKey(StoreKeys::kBackground, true));
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // The choice is in the store's file: a fresh read finds it.
    store.setFilePath(store.getFilePath());
    EXPECT_FALSE(store.getBoolForKey(StoreKeys::kBackground, true));
    ASSERT_TRUE(h.driver.tap("**/Panel_b/Button_back"));
    EXPECT_FALSE(World()->IsSon());
}

TEST_F(WorldSceneTest, TheVolumeSliderAppliesAtOnceAndTheNextOpeningShowsWhatWasKept) {
    engine::Audio& audio = engine::Audio::Instance();
    // Removes any value kept by an earlier run, so that the dialog opens on the default.
    engine::UserDefault::Instance().deleteValueForKey(MusicVolume::kStoreKey);
    ASSERT_TRUE(h.driver.tap("**/Panel_win/Button_sys"));
    auto* slider = h.driver.findAs<engine::Slider>("**/Panel_b/Slider_music");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->getPercent(), MusicVolume::kDefault);
    EXPECT_EQ(h.driver.textOf("**/Panel_b/Text_volume"), "Volume 100 %");
    // A touch a quarter of the way along sets a quarter: the music is that
    // loud at once, and the store holds it.
    const engine::Size size = slider->getContentSize();
    h.driver.tapAt(slider->convertToWorldSpace({size.width / 4, size.height / 2}));
    const int chosen = slider->getPercent();
    // The position under a touch may differ by a few percent, so 22 to 28 is accepted. The checks
    // below compare exactly with the value the slider took.
    EXPECT_NEAR(chosen, 25, 3);
    EXPECT_EQ(audio.getMusicVolume(), chosen);
    EXPECT_EQ(MusicVolume::Stored(), chosen);
    EXPECT_EQ(h.driver.textOf("**/Panel_b/Text_volume"), "Volume " + std::to_string(chosen) + " %");
    ASSERT_TRUE(h.driver.tap("**/Panel_b/Button_back"));

    // The next start applies what was kept; the dialog shows it again.
    audio.setMusicVolume(100);
    MusicVolume::ApplyStored();
    EXPECT_EQ(audio.getMusicVolume(), chosen);
    ASSERT_TRUE(h.driver.tap("**/Panel_win/Button_sys"));
    EXPECT_EQ(h.driver.findAs<engine::Slider>("**/Panel_b/Slider_music")->getPercent(), chosen);
    // A stored value that is not a volume gives the default, and one out of range its bound.
    for (const auto& [stored, read] : std::vector<std::pair<std::string, int>>{
             {"loud", 100}, {"", 100}, {"250", 100}, {"-3", 0}, {"7x", 100}}) {
        engine::UserDefault::Instance().setStringForKey(MusicVolume::kStoreKey, stored);
        EXPECT_EQ(MusicVolume::Stored(), read) << stored;
    }
    // Store and audio outlive the test, so both go back to their starting state.
    engine::UserDefault::Instance().deleteValueForKey(MusicVolume::kStoreKey);
    audio.setMusicVolume(100);
}

TEST_F(WorldSceneTest, TheWindowTitleNamesTheGameAndEachScreenShown) {
    engine::Director& director = engine::Director::Instance();
    // The title is read after a frame, here and after each change of screen. An open dialog adds
    // its name to the scene's, and closing it takes the name off again.
    h.Frames(1);
    EXPECT_EQ(director.getWindowTitle(), "Marchfold - World menu");
    ASSERT_TRUE(h.driver.tap("**/Panel_win/Button_sys"));
    h.Frames(1);
    EXPECT_EQ(director.getWindowTitle(), "Marchfold - World menu - Settings");
    ASSERT_TRUE(h.driver.tap("**/Panel_b/Button_back"));
    h.Frames(1);
    EXPECT_EQ(director.getWindowTitle(), "Marchfold - World menu");
}

TEST_F(WorldSceneTest, EscapeAsksBeforeQuittingAndOnlyOkQuits) {
    engine::Director& director = engine::Director::Instance();
    // With a dialog open, Escape closes the dialog and asks nothing.
    ASSERT_TRUE(h.driver.tap("**/Panel_win/Button_sys"));
    h.driver.key(SDLK_ESCAPE);
    EXPECT_FALSE(World()->IsSon());
    // With none, it asks; Cancel (or Escape again) keeps the game running.
    h.driver.key(SDLK_ESCAPE);
    ASSERT_TRUE(World()->IsSon());
    EXPECT_EQ(World()->GetSon()->GetOpenCode(), static_cast<int>(WorldScene::_Son::Quit));
    EXPECT_EQ(h.driver.textOf("**/Panel_b/Text_tips"), XmlManager::Instance()->GetText(59051));
    ASSERT_TRUE(h.driver.tap("**/Button_cancel"));
    EXPECT_FALSE(World()->IsSon());
    h.driver.key(SDLK_ESCAPE);
    h.driver.key(SDLK_ESCAPE);
    EXPECT_FALSE(World()->IsSon());
    // Checked after both ways of declining and before OK, which raises the director's quit
    // request.
    EXPECT_FALSE(director.isQuitRequested());
    h.driver.key(SDLK_ESCAPE);
    ASSERT_TRUE(h.driver.tap("**/Button_ok"));
    EXPECT_TRUE(director.isQuitRequested());
}

TEST_F(WorldSceneTest, TheGuideListsTheEntriesInFileOrder) {
    ASSERT_TRUE(h.driver.tap("**/Panel_win/Button_guide"));
    auto* list = h.driver.findAs<engine::ListView>("**/ListView_guide");
    ASSERT_NE(list, nullptr);
    const auto& guides = XmlManager::Instance()->Guides();
    // Fatal, because the loop takes list rows by the index of the guide entries.
    ASSERT_EQ(list->getItemCount(), guides.size());
    for (std::size_t i = 0; i < guides.size(); ++i) {
        EXPECT_EQ(list->getItem(i)->getTag(), static_cast<int>(i));
        EXPECT_EQ(static_cast<engine::Text*>(list->getItem(i)->findByPath("Text_name"))->getString(), guides[i].name);
    }
}

TEST_F(WorldSceneTest, Screenshot) {
    // Four kinds of money and one mail fill the strip and light the mail marker for the picture.
    // No value is checked here.
    h.Deliver(Frame(C::kMoney).I32(4).I32(0).I32(15000).I32(1).I32(320).I32(2).I32(60).I32(3).I32(12).Bytes());
    h.Deliver(Frame(C::kMail).I32(1).I32(5).Str("").Str("Welcome").Str("text").Str("").Str("").Bytes());
    h.Frames(2);
    h.Screenshot("world_menu");
}

} // namespace
