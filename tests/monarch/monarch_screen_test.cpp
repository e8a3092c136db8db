// The monarch scene and its screens on the test driver with a scripted
// server: the map's flames, flags and road colours, the strip's clocks and
// the settlement that opens by itself, the territory screen's values and
// requests, the territory treasures' shares, and the hegemony screen, hall
// and history dialogs with their rows, colours and requests.
#include <gtest/gtest.h>

#include "MonarchFixture.h"
#include "PlayerScreenHarness.h"
#include "account/StoreKeys.h"
#include "account/UserManager.h"
#include "common_ui/CorpsDialog.h"
#include "common_ui/HeroDialog.h"
#include "common_ui/MessBoxDialog.h"
#include "data/XmlManager.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "engine/user_default.h"
#include "monarch/Hegemony_Hall.h"
#include "monarch/Hegemony_HallApplyDialog.h"
#include "monarch/Hegemony_History.h"
#include "monarch/MonarchManager.h"
#include "monarch/MonarchScene.h"
#include "monarch/MonarchScreens.h"
#include "monarch/Monarch_Background.h"
#include "monarch/Monarch_BackgroundUi.h"
#include "monarch/Monarch_Hegemony.h"
#include "monarch/Monarch_Settlement.h"
#include "monarch/Monarch_Territory.h"
#include "monarch/Monarch_tHeroDialog.h"
#include "monarch/Monarch_tTreasureDialog.h"
#include "net/MessageNumber.h"
#include "rooms/Room_Hall.h"

namespace C = net::ToClient;
namespace S = net::ToServer;

namespace {

// The harness's player id, which is 7001, as the hall's first row "Aldo (7001)" shows. Records
// carrying this id are the player's own, and their rows are expected in green.
constexpr int kMe = PlayerScreenHarness::kPlayer;
constexpr engine::Color3B kGreen{0, 255, 0};
constexpr engine::Color3B kRed{255, 0, 0};
constexpr engine::Color3B kYellow{255, 255, 0};
// The colour of a list row that does not belong to the player or to his hegemony.
constexpr engine::Color3B kRowColour{139, 105, 20};
constexpr engine::Color3B kWhite{255, 255, 255};
// Pink is expected for a treasure of grade 2 and orange for the player's own one of grade 3; white
// is grade 0.
constexpr engine::Color3B kPink{255, 0, 203};
constexpr engine::Color3B kOrange{255, 127, 0};

// One territory as the server sends it. A value of 4 means in contest and 0 means held; corps 0
// means that no corps holds it.
struct Held {
    int id, value, corps;
};

class MonarchScreenTest : public ::testing::Test {
protected:
    // The manager is a singleton that outlives each test, so what an earlier test delivered is
    // dropped before the screens are registered. The harness member is already built when this
    // body runs, so its services can be used here.
    MonarchScreenTest() {
        MonarchManager::Instance()->Reset();
        RegisterMonarchScreens(h.Services());
    }
    // The stored flag and the manager are shared by the whole process. Resetting them here rather
    // than at the end of a test body also covers a test that a failed ASSERT leaves early.
    ~MonarchScreenTest() override {
        engine::UserDefault::Instance().setBoolForKey(StoreKeys::kGm, false);
        MonarchManager::Instance()->Reset();
    }

    std::string Text(int id) const { return XmlManager::Instance()->GetText(id); }

    // Writes the count first and then three numbers for each territory, in the order of the fields
    // of Held. The bytes go in as a server message, so the game's own reader is exercised too.
    void GiveTerritories(const std::vector<Held>& held) {
        Frame f(C::kTerritories);
        f.I32(static_cast<int>(held.size()));
        for (const Held& t : held) f.I32(t.id).I32(t.value).I32(t.corps);
        h.Deliver(f.Bytes());
    }
    // Sends one money entry. Kind 1 is the money the territory screen shows after the slash of its
    // hero costs.
    void GiveMoney(int kind, int amount) { h.Deliver(Frame(C::kMoney).I32(1).I32(kind).I32(amount).Bytes()); }

    // The monarch scene, opened as the root layer opens it; its first requests read.
    MonarchScene* OpenMonarch() {
        // The checks in this helper are EXPECTs because an ASSERT returns without a value, which
        // does not compile in a function that returns one. A wrong scene therefore comes back as
        // null, and callers must assert on the result before they use Map() or Strip().
        h.Switch(5);
        auto* scene = dynamic_cast<MonarchScene*>(h.Current());
        EXPECT_NE(scene, nullptr);
        EXPECT_EQ(h.NextRequestOfType(S::kSettlementRequest).route, 1);
        EXPECT_EQ(h.NextRequestOfType(S::kOwnHegemonyRequest).route, 1);
        return scene;
    }
    // Looks the map up afresh on each call instead of keeping a pointer, so it gives null once
    // another scene is current.
    Monarch_Background* Map() const {
        auto* scene = dynamic_cast<MonarchScene*>(h.Current());
        return scene ? scene->GetMap() : nullptr;
    }
    Monarch_BackgroundUi* Strip() const { return Map() ? Map()->GetStrip() : nullptr; }
    engine::Node* OnMap(const std::string& path) const { return Map()->GetRootNode()->findByPath(path); }

    // A picture of what the screen shows now (in screenshots/ of the test's folder).
    void Shot(const std::string& name) {
        // One frame runs first so that changes made since the last frame are in the picture.
        h.Frames(1);
        h.Screenshot(name);
    }

    // As a member it is built before the constructor's body and destroyed after the destructor's
    // body, so both can rely on it.
    PlayerScreenHarness h;
};

// Territory 1 is in contest (value 4; its roads lead to 2 and 3), territory
// 4 is held (value 0, roads to 2, 5 and 6) by corps 2: the flame burns on 1,
// the flag with "Ver" in green flies on 4, and the road pieces toward 2 and 3
// take the contest colour wherever they are.
TEST_F(MonarchScreenTest, TheMapBurnsTerritoriesInContestAndFliesTheCorpsFlagOnHeldOnes) {
    ASSERT_NE(OpenMonarch(), nullptr);
    h.GiveCorps(2);
    GiveTerritories({{1, 4, 0}, {4, 0, 2}});

    EXPECT_TRUE(OnMap("Panel_background/Panel_territory1")->isVisible());
    EXPECT_TRUE(OnMap("Panel_background/Panel_territory4")->isVisible());
    // Territory 2 is not in the message, so its panel and its own lines stay hidden although a
    // road from territory 1 leads there. That road is a piece inside Panel_line1.
    EXPECT_FALSE(OnMap("Panel_background/Panel_territory2")->isVisible());
    EXPECT_FALSE(OnMap("Panel_background/Panel_line2")->isVisible());
    engine::Node* flame = OnMap("Panel_background/Panel_territory1/Text_flame");
    // Flames and flags are added as children of an empty anchor node, so the child count tells
    // whether one is shown. This is an ASSERT because the next line reads the first child.
    ASSERT_EQ(flame->getChildrenCount(), 1u);
    EXPECT_NE(flame->getChildren()[0]->findByPath("Sprite_flame"), nullptr);
    EXPECT_EQ(OnMap("Panel_background/Panel_territory1/Text_flag")->getChildrenCount(), 0u);

    engine::Node* flag = OnMap("Panel_background/Panel_territory4/Text_flag");
    ASSERT_EQ(flag->getChildrenCount(), 1u);
    auto* name = engine::FindAs<engine::Text>(flag->getChildren()[0].get(), "Text_name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getString(), "Ver");
    EXPECT_EQ(name->getTextColor(), kGreen);
    EXPECT_EQ(flag->getChildren()[0]->findByPath("Sprite_flag")->getColor(), (engine::Color3B{0, 140, 0}));
    EXPECT_EQ(OnMap("Panel_background/Panel_territory4/Text_flame")->getChildrenCount(), 0u);

    // In a path such as Panel_line4/Image_2 the first number is the territory whose lines these
    // are and the second is where the piece leads. Image_2 of territory 4 takes the contest colour
    // because 2 is among the roads of territory 1, which is in contest, while Image_5 and Image_6
    // are not and stay plain. Panel_line7 shows that a territory missing from the message keeps
    // the plain colour too.
    const struct {
        const char* road;
        engine::Color3B colour;
    } roads[] = {
        {"Panel_line1/Image_2", Monarch_Background::kContestRoad}, {"Panel_line1/Image_3", Monarch_Background::kContestRoad},
        {"Panel_line4/Image_2", Monarch_Background::kContestRoad}, {"Panel_line4/Image_5", Monarch_Background::kRoad},
        {"Panel_line4/Image_6", Monarch_Background::kRoad},        {"Panel_line7/Image_5", Monarch_Background::kRoad},
    };
    for (const auto& r : roads) {
        engine::Node* road = OnMap(std::string("Panel_background/") + r.road);
        ASSERT_NE(road, nullptr) << r.road;
        EXPECT_EQ(road->getColor(), r.colour) << r.road;
        // Each road piece carries its target's number as its tag. The search runs from the right
        // because the panel's name has an underscore as well: "Panel_line1/Image_2" leaves "2"
        // after the last one, so the tag must be 2.
        EXPECT_EQ(road->getTag(), std::stoi(std::string(r.road).substr(std::string(r.road).rfind('_') + 1)));
    }
    Shot("monarch_map");

    // Won: the flame goes out and an empty flag flies (no corps holds it).
    GiveTerritories({{1, 0, 0}});
    EXPECT_EQ(OnMap("Panel_background/Panel_territory1/Text_flame")->getChildrenCount(), 0u);
    // The pointer now moves from the anchor of territory 4 to that of territory 1. The flag is
    // there even with corps 0; only its name is empty.
    flag = OnMap("Panel_background/Panel_territory1/Text_flag");
    ASSERT_EQ(flag->getChildrenCount(), 1u);
    EXPECT_EQ(engine::FindAs<engine::Text>(flag->getChildren()[0].get(), "Text_name")->getString(), "");
    // With the contest on territory 1 over, the piece toward 2 among the lines of territory 4 must
    // go back to the plain colour, so the road colours have to be worked out again at each message
    // and not only set once.
    EXPECT_EQ(OnMap("Panel_background/Panel_line4/Image_2")->getColor(), Monarch_Background::kRoad);
}

TEST_F(MonarchScreenTest, ATerritoryInContestOpensTheMonarchRoomsAndAnyOtherTheTerritoryScreen) {
    ASSERT_NE(OpenMonarch(), nullptr);
    GiveTerritories({{1, 4, 0}, {4, 0, 0}});
    // The same kind of tap leads to two different screens, chosen by the territory's value: 4
    // opens the room hall, 0 the territory screen.
    ASSERT_TRUE(h.driver.tap(OnMap("Panel_background/Panel_territory1")));
    h.Frames(1);
    auto* hall = dynamic_cast<Room_Hall*>(Map()->GetSon());
    ASSERT_NE(hall, nullptr);
    // The map opens the hall with 1, while the hegemony screen opens the same class with 2.
    EXPECT_EQ(hall->GetOpenParams(), std::vector<int>{1});
    EXPECT_EQ(h.NextRequestOfType(S::kRoomListRequest).route, 1);
    // Closed first, so that the screen found after the next tap can only be the one that tap
    // opened.
    hall->Close();
    ASSERT_TRUE(h.driver.tap(OnMap("Panel_background/Panel_territory4")));
    h.Frames(1);
    auto* territory = dynamic_cast<Monarch_Territory*>(Map()->GetSon());
    ASSERT_NE(territory, nullptr);
    EXPECT_EQ(territory->GetTerritoryId(), 4);
}

TEST_F(MonarchScreenTest, TheStripShowsTheClocksAndTheStageAndGoesBackToTheWorldMenu) {
    ASSERT_NE(OpenMonarch(), nullptr);
    // Read once, so that both clocks are set against the same moment.
    const int now = UserManager::Instance()->Get()->GetServerTimeNow();
    // The first value is the stage and the second the time the hegemony clock runs to. 3725
    // seconds are 3600 + 120 + 5, which must read 01:02:05.
    h.Deliver(MonarchMessage(C::kHegemonyList, HegemonyListMessage{0, now + 3725, {}}));
    UserManager::Instance()->Get()->nextRefreshTime = now + 59;
    // The strip's once-a-second update is called by hand, so the test need not wait for the clocks
    // to move.
    Strip()->SEC_UI_UPDATE();
    EXPECT_EQ(h.driver.textOf("**/Text_hegemonyClockST"), "Hegemony clock 01:02:05");
    EXPECT_EQ(h.driver.textOf("**/Text_updateClockST"), "Next refresh in 00:00:59");
    EXPECT_EQ(h.driver.textOf("**/Text_hegemonyStage"), Text(52091));
    EXPECT_EQ(h.driver.textColorOf("**/Text_hegemonyStage"), kGreen);

    // Both times now lie in the past, by 10 seconds and by 1. The clocks must stop at zero and not
    // show a negative time. Stage 1 also changes the stage's text and turns it from green to red.
    h.Deliver(MonarchMessage(C::kHegemonyList, HegemonyListMessage{1, now - 10, {}}));
    UserManager::Instance()->Get()->nextRefreshTime = now - 1;
    Strip()->SEC_UI_UPDATE();
    EXPECT_EQ(h.driver.textOf("**/Text_hegemonyClockST"), "Hegemony clock 00:00:00");
    EXPECT_EQ(h.driver.textOf("**/Text_updateClockST"), "Next refresh in 00:00:00");
    EXPECT_EQ(h.driver.textOf("**/Text_hegemonyStage"), Text(52092));
    EXPECT_EQ(h.driver.textColorOf("**/Text_hegemonyStage"), kRed);

    // The back button leads to scene number 3. A plain host scene is registered under that number,
    // so the test can recognise the switch without building the real world menu.
    h.Services().scenes[3] = [] { return std::make_shared<HostScene>(); };
    ASSERT_TRUE(h.driver.tap("**/Button_back"));
    h.Frames(2);
    EXPECT_NE(dynamic_cast<HostScene*>(h.Current()), nullptr);
}

// Each money entry takes three numbers, the second being the kind and the third the amount. Each
// list has its count in front: 2 totals, 2 territories, and 1 money entry within each territory.
// Adding an entry without raising its count would shift all the values read after it.
std::vector<uint8_t> Settlement(int fresh) {
    // first value; days; totals {kind 0: 0 -> 250, 1 -> 80}; balances 1000 and 2000;
    // territory 4 settled with 250 silver, territory 7 pending with 80 provisions.
    return Frame(C::kSettlement)
        .I32(fresh).I32(3).I32(2).I32(0).I32(0).I32(250).I32(0).I32(1).I32(80).I32(1000).I32(2000)
        .I32(2).I32(4).I32(1).I32(1).I32(0).I32(0).I32(250).I32(7).I32(0).I32(1).I32(0).I32(1).I32(80)
        .Bytes();
}

TEST_F(MonarchScreenTest, ANewSettlementOpensItsScreenOnlyWhenNoOtherScreenIsOpen) {
    ASSERT_NE(OpenMonarch(), nullptr);
    // The first value decides whether the settlement is new: 0 must leave the strip without a
    // screen, while 1 may open one. The cases below all send 1 and differ only in which screen is
    // open.
    h.Deliver(Settlement(0));
    EXPECT_FALSE(Strip()->IsSon()) << "a settlement shown before opens nothing";

    Strip()->OpenSon(Monarch_BackgroundUi::_Son::Hegemony);
    h.Deliver(Settlement(1));
    // The hegemony screen is a child of the strip itself, so the new settlement must not replace
    // it.
    EXPECT_NE(dynamic_cast<Monarch_Hegemony*>(Strip()->GetSon()), nullptr);
    // Each blocking screen is closed before the next case, so that just one reason at a time holds
    // the settlement back.
    Strip()->GetSon()->Close();

    // This screen hangs on the map and not on the strip, so looking only at the strip's own child
    // would not be enough to keep the settlement from opening over it.
    Map()->OpenSon(Monarch_Background::_Son::Territory, {4});
    h.Deliver(Settlement(1));
    EXPECT_FALSE(Strip()->IsSon()) << "the territory screen is open on the map";
    Map()->GetSon()->Close();

    // With nothing open on the map or the strip, the same message now opens the settlement screen.
    h.Deliver(Settlement(1));
    ASSERT_NE(dynamic_cast<Monarch_Settlement*>(Strip()->GetSon()), nullptr);
    EXPECT_EQ(h.driver.textOf("**/Text_day"), "3 days");
    EXPECT_EQ(h.driver.textOf("**/Text_money0"), "1000");
    EXPECT_EQ(h.driver.textOf("**/Text_money1"), "2000");
    EXPECT_EQ(h.driver.textOf("**/Text_addMoney0"), "+250");
    EXPECT_EQ(h.driver.textOf("**/Text_addMoney1"), "+80");
    ASSERT_EQ(h.driver.itemCount("**/ListView_settlement"), 2u);
    // An index in brackets picks a row of a list, counted from 0. The first row is territory 4 and
    // the second territory 7, in the order of the message.
    EXPECT_EQ(h.driver.textOf("**/ListView_settlement[0]/Text_name"), "Dunhallow Wood");
    EXPECT_EQ(h.driver.textOf("**/ListView_settlement[0]/Text_state"), Text(52054));
    EXPECT_EQ(h.driver.textColorOf("**/ListView_settlement[0]/Text_state"), kRed);
    EXPECT_EQ(h.driver.textOf("**/ListView_settlement[1]/Text_state"), Text(52055));
    EXPECT_EQ(h.driver.textColorOf("**/ListView_settlement[1]/Text_state"), kGreen);
    // Each row holds a list of its own. Territory 7 has one entry of 80, and ASSERT guards the
    // lookups inside it.
    ASSERT_EQ(h.driver.itemCount("**/ListView_settlement[1]/ListView_money"), 1u);
    EXPECT_EQ(h.driver.textOf("**/ListView_settlement[1]/ListView_money[0]/Text_num"), "80");
    EXPECT_FALSE(h.driver.find("**/ListView_settlement[1]/ListView_money[0]")->getTag() == 0);
    Shot("settlement");
}

TEST_F(MonarchScreenTest, TheTerritoryScreenShowsTheValuesWithTheCorpsAdditions) {
    h.GiveCorps(2);
    // Territory 4 must be held by corps 2 for the additions below to apply.
    GiveTerritories({{4, 0, 2}, {1, 4, 0}});
    GiveMoney(1, 280);
    // The screen is opened straight on the harness's host, without the monarch scene; the 4 is the
    // territory it shows.
    h.OpenSon(Monarch_Territory::create(), {4});
    EXPECT_EQ(h.driver.textOf("**/Panel_b/Text_table"), "Dunhallow Wood");
    EXPECT_EQ(h.driver.textOf("**/Panel_b/Text_corps"), Text(52142));
    EXPECT_EQ(h.driver.textColorOf("**/Panel_b/Text_corps"), kGreen);
    // Dunhallow Wood: values 7, 2000, 45, 450, 16; corps 2 with funds level 0
    // adds 39 to the garrison and 90% of the income.
    EXPECT_EQ(h.driver.textOf("**/Text_value0"), "Garrison level 46");
    // The income shown already includes the addition: 90% of 2000 is 1800, and 2000 + 1800 = 3800.
    // The addition is repeated in a label of its own.
    EXPECT_EQ(h.driver.textOf("**/Text_value1"), "Income 3800");
    EXPECT_EQ(h.driver.textOf("**/Text_value2"), "Defence 45");
    EXPECT_EQ(h.driver.textOf("**/Text_value3"), "Supplies 450");
    EXPECT_EQ(h.driver.textOf("**/Text_value4"), "Renown 16");
    EXPECT_TRUE(h.driver.isShown("**/Text_valueAdd0"));
    EXPECT_EQ(h.driver.textOf("**/Text_valueAdd1"), "+1800");
    // Defence, supplies and renown get nothing from this corps, so their labels are hidden and do
    // not read "+0".
    for (const char* hidden : {"**/Text_valueAdd2", "**/Text_valueAdd3", "**/Text_valueAdd4"})
        EXPECT_FALSE(h.driver.isShown(hidden)) << hidden;
    // The cost stands before the slash and the player's money after it, so here 280 does not cover
    // 300.
    EXPECT_EQ(h.driver.textOf("**/Text_sTreasureMoney"), "300/280");
    EXPECT_EQ(h.driver.textOf("**/Text_sHeroMoney"), "300/280");
    Shot("territory");
    // The screen stays open while the money changes, and the label must follow the message without
    // being opened again.
    GiveMoney(1, 900);
    EXPECT_EQ(h.driver.textOf("**/Text_sHeroMoney"), "300/900");
}

TEST_F(MonarchScreenTest, TheTerritoryScreenStationsWithdrawsAndSendsHeroesOfItsCorps) {
    h.GiveCorps(2);
    // The territory starts held but with no corps stationed, which is the case where a hero cannot
    // be sent.
    GiveTerritories({{4, 0, 0}});
    auto* screen = h.OpenSon(Monarch_Territory::create(), {4});
    EXPECT_EQ(h.driver.textOf("**/Panel_b/Text_corps"), Text(52140));

    // Without a corps no hero can go: a tip says so.
    ASSERT_TRUE(h.driver.tap("**/Button_sTreasure"));
    EXPECT_FALSE(screen->IsSon());
    // A tip may still be queued or already be on the screen at this moment, so both counts are
    // added.
    EXPECT_EQ(screen->GetWaitingTipCount() + screen->GetShownTipCount(), 1u);

    ASSERT_TRUE(h.driver.tap("**/Button_corps"));
    ASSERT_NE(dynamic_cast<CorpsDialog*>(screen->GetSon()), nullptr);
    // Rows count from 0, so this picks the second corps; the request below must carry corps 2.
    ASSERT_TRUE(h.driver.tap("**/ListView_heroGroup[1]"));
    ASSERT_TRUE(h.driver.tap("**/Button_ok"));
    Request station = h.NextRequestOfType(S::kStationCorps);
    ASSERT_EQ(station.route, 1);
    Sm_r body = station.Body();
    // The request names the territory first and the corps second.
    EXPECT_EQ(body.ReadBuff32(), 4);
    EXPECT_EQ(body.ReadBuff32(), 2);

    // The test plays the server's answer here. The corps' name on the screen comes from this
    // message.
    GiveTerritories({{4, 0, 2}});
    EXPECT_EQ(h.driver.textOf("**/Panel_b/Text_corps"), Text(52142));
    // The heroes of corps 2 at work (work 1) can be sent.
    h.Deliver(Frame(C::kHeroes).I32(2).I32(11).I32(0).I32(2).I32(1).I32(12).I32(0).I32(2).I32(1).Bytes());
    // Both buttons follow the same path through the hero dialog. They differ in the request they
    // send and in the attribute, 1 or 3, passed as the dialog's second parameter after the corps.
    for (const auto& [button, type, attribute] :
         {std::tuple{"**/Button_sTreasure", S::kTerritoryTreasureHero, 1}, std::tuple{"**/Button_sHero", S::kTerritoryHero, 3}}) {
        ASSERT_TRUE(h.driver.tap(button));
        auto* heroes = dynamic_cast<HeroDialog*>(screen->GetSon());
        ASSERT_NE(heroes, nullptr);
        EXPECT_EQ(heroes->GetOpenParams(), (std::vector<int>{2, attribute}));
        // No row is tapped first, so the dialog must already have a hero selected when it opens.
        // The body then holds the territory and a hero other than 0.
        ASSERT_TRUE(h.driver.tap("**/Button_ok"));
        Request sent = h.NextRequestOfType(type);
        ASSERT_EQ(sent.route, 1) << button;
        Sm_r r = sent.Body();
        EXPECT_EQ(r.ReadBuff32(), 4);
        EXPECT_NE(r.ReadBuff32(), 0);
    }

    // Withdrawing uses the same request as stationing, with corps 0 in place of a corps number,
    // and sends it without a dialog in between.
    ASSERT_TRUE(h.driver.tap("**/Button_corpsTo0"));
    Request withdraw = h.NextRequestOfType(S::kStationCorps);
    Sm_r w = withdraw.Body();
    EXPECT_EQ(w.ReadBuff32(), 4);
    EXPECT_EQ(w.ReadBuff32(), 0);
}

TEST_F(MonarchScreenTest, AnEmptyHeroPickSendsNothing) {
    h.GiveCorps(1);
    GiveTerritories({{4, 0, 1}});
    auto* screen = h.OpenSon(Monarch_Territory::create(), {4});
    ASSERT_TRUE(h.driver.tap("**/Button_sHero"));
    ASSERT_NE(dynamic_cast<HeroDialog*>(screen->GetSon()), nullptr);
    ASSERT_TRUE(h.driver.tap("**/Button_ok")); // nobody of the corps is at work: hero 0
    // That something is not sent can only be seen by waiting, so the requests of the next 0.3
    // seconds are gathered and none may be of this type. Others are allowed.
    for (const Request& r : h.RequestsWithin(0.3f)) EXPECT_NE(r.type, S::kTerritoryHero);
}

// Class treasures of grades 0 and 2 on territory 1: the territory keeps 600
// of 1064. Another territory's treasure is left out; the player's own
// treasure shows a grade higher, grade 3 staying orange.
TEST_F(MonarchScreenTest, TheTreasuresOfATerritoryShowTheirShares) {
    // After the owner's name come the grade, the number of territories and then the territories
    // themselves. The second treasure lies on 3 and 1, so it must be found for territory 1
    // although that is not the first in its list.
    h.Deliver(Frame(C::kClassTreasures)
                  .I32(4)
                  .I32(1).I32(5).I32(1).I32(900).Str("Ann").I32(0).I32(1).I32(1)
                  .I32(2).I32(5).I32(2).I32(900).Str("Bo").I32(2).I32(2).I32(3).I32(1)
                  .I32(3).I32(5).I32(3).I32(900).Str("Cy").I32(1).I32(1).I32(2)
                  .I32(4).I32(5).I32(4).I32(kMe).Str("Me").I32(3).I32(1).I32(5)
                  .Bytes());
    h.OpenSon(Monarch_tTreasureDialog::create(), {1});
    ASSERT_EQ(h.driver.itemCount("**/ListView_select"), 2u);
    // The territory's 600 and the treasures' 400 and 64 make 1064. 400 / 1064 is 37.59%, shown as
    // 37.6%, and 64 / 1064 is 6.02%, shown as 6.0%, each rounded to one decimal.
    EXPECT_EQ(h.driver.textOf("**/ListView_select[0]/Text_table1"), "37.6%");
    EXPECT_EQ(h.driver.textOf("**/ListView_select[1]/Text_table1"), "6.0%");
    EXPECT_EQ(h.driver.textColorOf("**/ListView_select[0]/Text_table0"), kWhite);
    EXPECT_EQ(h.driver.textColorOf("**/ListView_select[1]/Text_table1"), kPink);
    EXPECT_EQ(h.driver.textOf("**/ListView_select[0]/Text_table0"),
              XmlManager::Instance()->TreasureSkills().at(1).name);
    EXPECT_EQ(h.driver.textOf("**/Panel_b/Text_tips"), Text(52082));
    Shot("territory_treasures");

    // Territory 5 has only the player's own treasure, so the total is the territory's 600 plus 25.
    h.OpenSon(Monarch_tTreasureDialog::create(), {5});
    ASSERT_EQ(h.driver.itemCount("**/ListView_select"), 1u);
    EXPECT_EQ(h.driver.textColorOf("**/ListView_select[0]/Text_table0"), kOrange);
    EXPECT_EQ(h.driver.textOf("**/ListView_select[0]/Text_table1"), "4.0%"); // 25 of 625
}

TEST_F(MonarchScreenTest, TheHeroesAtWorkOnATerritoryAreListed) {
    // Heroes 11 and 12 work on territory 4 (state 1, corps number 4); hero 13
    // is in corps 4 but not at work; hero 14 works on territory 5.
    h.Deliver(Frame(C::kHeroes)
                  .I32(4)
                  .I32(11).I32(1).I32(4).I32(1)
                  .I32(12).I32(1).I32(4).I32(1)
                  .I32(13).I32(0).I32(4).I32(1)
                  .I32(14).I32(1).I32(5).I32(1)
                  .Bytes());
    h.OpenSon(Monarch_tHeroDialog::create(), {4});
    // The second number of a hero tells how to read the third: with 1 it is a territory, with 0 a
    // corps. Hero 13 also carries the number 4 and must still be left out.
    ASSERT_EQ(h.driver.itemCount("**/ListView_hero"), 2u);
    // Each row's tag is its hero's id.
    EXPECT_EQ(h.driver.find("**/ListView_hero[0]")->getTag(), 11);
    EXPECT_EQ(h.driver.textOf("**/ListView_hero[0]/Text_name"), XmlManager::Instance()->GetXmlHero(11)->name);
    EXPECT_FALSE(h.driver.isShown("**/ListView_hero[0]/Text_treasureSkill"));
    EXPECT_EQ(h.driver.textOf("**/Text_heroNum"), "Heroes at work: 2");
    Shot("territory_heroes");
}

// The ids are 7, 5 and 9 and the rankings 3, 1 and 3. They are out of order and share a ranking on
// purpose, so that sorting and dropping both show in the list.
std::vector<HegemonySummary> ThreeHegemonies() {
    return {Hegemony(7, 3, "Gil"), Hegemony(5, 1, "Eda"), Hegemony(9, 3, "Ivo")};
}

TEST_F(MonarchScreenTest, HegemoniesListByRankingAndOfOneRankingTheLowerId) {
    auto* screen = h.OpenSon(Monarch_Hegemony::create());
    EXPECT_EQ(h.NextRequestOfType(S::kOwnHegemonyRequest).route, 1);
    // The buttons for members stay hidden until the server names a hegemony, and the
    // administrative one because the stored flag is off.
    EXPECT_FALSE(h.driver.isShown("**/Button_goHegemony"));
    EXPECT_FALSE(h.driver.isShown("**/Button_goRoom"));
    EXPECT_FALSE(h.driver.isShown("**/Button_bug1"));
    h.Deliver(MonarchMessage(C::kHegemonyList, HegemonyListMessage{0, 0, ThreeHegemonies()}));
    // Three hegemonies give two rows: 5 has ranking 1, then 7 and 9 share ranking 3 and only 7,
    // the lower id, is kept.
    ASSERT_EQ(h.driver.itemCount("**/ListView_hegemony"), 2u);
    EXPECT_EQ(h.driver.find("**/ListView_hegemony[0]")->getTag(), 5);
    EXPECT_EQ(h.driver.find("**/ListView_hegemony[1]")->getTag(), 7);
    // The first row is selected without a tap, so there is a hegemony to apply to from the start.
    EXPECT_EQ(screen->GetSelectedHegemony(), 5);
    EXPECT_EQ(h.driver.textOf("**/ListView_hegemony[0]/Text_master"), "Eda (9005)");
    EXPECT_EQ(h.driver.textOf("**/ListView_hegemony[0]/Text_level"), "500/1500");
    EXPECT_EQ(h.driver.textOf("**/ListView_hegemony[0]/Text_userNum"), "6");
    EXPECT_EQ(h.driver.textOf("**/ListView_hegemony[0]/Text_integral"), "50");
    EXPECT_EQ(h.driver.textColorOf("**/ListView_hegemony[0]/Text_ranking"), kRowColour);
    Shot("hegemonies");

    // Applying asks first, then names the selected hegemony.
    ASSERT_TRUE(h.driver.tap("**/ListView_hegemony[1]"));
    ASSERT_TRUE(h.driver.tap("**/Button_addApply"));
    auto* box = dynamic_cast<MessBoxDialog*>(screen->GetSon());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetOpenParams(), (std::vector<int>{2, 52086, 52084}));
    ASSERT_TRUE(h.driver.tap("**/Button_ok"));
    Request apply = h.NextRequestOfType(S::kApplyToHegemony);
    ASSERT_EQ(apply.route, 1);
    EXPECT_EQ(apply.Body().ReadBuff32(), 7);

    // The first question is cancelled and the second confirmed, so a cancelled box must not keep
    // the button from asking again.
    ASSERT_TRUE(h.driver.tap("**/Button_createHegemony"));
    ASSERT_TRUE(h.driver.tap("**/Button_cancel"));
    ASSERT_TRUE(h.driver.tap("**/Button_createHegemony"));
    ASSERT_TRUE(h.driver.tap("**/Button_ok"));
    EXPECT_EQ(h.NextRequestOfType(S::kCreateHegemony).route, 1);
}

// 167 says the player belongs to hegemony 7: its row turns green and the
// buttons of a member replace those of a player in none; 167 with id 0 (he
// left) brings them back.
TEST_F(MonarchScreenTest, MembershipSwapsTheButtonsBothWays) {
    auto* screen = h.OpenSon(Monarch_Hegemony::create());
    h.Deliver(MonarchMessage(C::kHegemonyList, HegemonyListMessage{0, 0, ThreeHegemonies()}));
    // The first value is the player's hegemony and the second its master's id. Hegemony 7 is the
    // second row, so only that row may turn green.
    h.Deliver(MonarchMessage(C::kOwnHegemony, OwnHegemonyMessage{7, 9007}));
    EXPECT_FALSE(h.driver.isShown("**/Button_createHegemony"));
    EXPECT_FALSE(h.driver.isShown("**/Button_addApply"));
    EXPECT_TRUE(h.driver.isShown("**/Button_goHegemony"));
    EXPECT_TRUE(h.driver.isShown("**/Button_goRoom"));
    EXPECT_EQ(h.driver.textColorOf("**/ListView_hegemony[1]/Text_master"), kGreen);
    EXPECT_EQ(h.driver.textColorOf("**/ListView_hegemony[0]/Text_master"), kRowColour);

    ASSERT_TRUE(h.driver.tap("**/Button_goRoom"));
    auto* hall = dynamic_cast<Room_Hall*>(screen->GetSon());
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(hall->GetOpenParams(), std::vector<int>{2});
    // The first pair of parentheses fetches the function the room hall keeps and the second calls
    // it. The hall thus asks for the current hegemony each time, which is why the value is 0
    // further down, after the player has left.
    EXPECT_EQ(Room_Hall::OwnHegemonyId()(), 7);
    // Leaves the hegemony screen without a child for the checks and the tap that follow.
    hall->Close();

    h.Deliver(MonarchMessage(C::kOwnHegemony, OwnHegemonyMessage{0, 0}));
    EXPECT_TRUE(h.driver.isShown("**/Button_createHegemony"));
    EXPECT_FALSE(h.driver.isShown("**/Button_goHegemony"));
    EXPECT_EQ(h.driver.textColorOf("**/ListView_hegemony[1]/Text_master"), kRowColour);
    EXPECT_EQ(Room_Hall::OwnHegemonyId()(), 0);

    ASSERT_TRUE(h.driver.tap("**/Button_update"));
    EXPECT_EQ(h.NextRequestOfType(S::kOwnHegemonyRequest).route, 1);
}

TEST_F(MonarchScreenTest, TheAdministrativeButtonsShowAndSendOnlyWithTheStoredFlag) {
    // Set before the screen is opened. The fixture's destructor clears it again, so later tests do
    // not see these buttons.
    engine::UserDefault::Instance().setBoolForKey(StoreKeys::kGm, true);
    h.OpenSon(Monarch_Hegemony::create());
    // Takes away the requests that opening the screen sends, so those read below come from the
    // taps.
    h.RequestsWithin(0);
    ASSERT_TRUE(h.driver.isShown("**/Button_bug1"));
    ASSERT_TRUE(h.driver.tap("**/Button_bug1"));
    EXPECT_EQ(h.NextRequestOfType(S::kAdminHegemony1).route, 1);
    ASSERT_TRUE(h.driver.tap("**/Button_bug2"));
    EXPECT_EQ(h.NextRequestOfType(S::kAdminHegemony2).route, 1);
}

TEST_F(MonarchScreenTest, TheHallListsTheMembersAndShowsTheHegemonyChannel) {
    // The membership and the members arrive before the hall exists, so the hall must fill itself
    // from what the manager has kept.
    h.Deliver(MonarchMessage(C::kOwnHegemony, OwnHegemonyMessage{7, kMe}));
    h.Deliver(MonarchMessage(C::kHegemonyMembers,
                             std::vector<HegemonyMember>{{kMe, "Aldo", 130, 40, 50, 3, 4, HegemonyMember::kOnline},
                                                         {8002, "Bea", 90, 10, 20, 1, 2, 0}}));
    // Empties the record of channel changes, so that the next reading holds only what opening the
    // hall causes: channel 3.
    h.TakeChannels();
    h.OpenSon(Hegemony_Hall::create());
    EXPECT_EQ(h.TakeChannels(), std::vector<int>{3});
    // The hegemony's level is the sum of its members' levels, 130 + 90 = 220.
    EXPECT_EQ(h.driver.textOf("**/Text_hegemony"), "Hegemony level 220 / 1500");
    ASSERT_EQ(h.driver.itemCount("**/ListView_hUser"), 2u);
    EXPECT_EQ(h.driver.textOf("**/ListView_hUser[0]/Text_name"), "Aldo (7001)");
    EXPECT_EQ(h.driver.textOf("**/ListView_hUser[0]/Text_level"), "130");
    EXPECT_EQ(h.driver.textColorOf("**/ListView_hUser[0]/Text_dIntegral"), kGreen);
    EXPECT_EQ(h.driver.textOf("**/ListView_hUser[0]/Text_OLSign"), Text(52101));
    EXPECT_EQ(h.driver.textColorOf("**/ListView_hUser[0]/Text_OLSign"), kGreen);
    // The row's colour and that of the online sign are independent: the other member's row keeps
    // the plain colour while her sign is red for offline.
    EXPECT_EQ(h.driver.textColorOf("**/ListView_hUser[1]/Text_name"), kRowColour);
    EXPECT_EQ(h.driver.textOf("**/ListView_hUser[1]/Text_OLSign"), Text(52102));
    EXPECT_EQ(h.driver.textColorOf("**/ListView_hUser[1]/Text_OLSign"), kRed);
    EXPECT_FALSE(h.driver.isShown("**/Button_apply/Image_on"));
    Shot("hegemony_hall");

    // A new message replaces the whole list and does not add to it. One member is left, and the
    // sum falls from 220 to 130.
    h.Deliver(MonarchMessage(C::kHegemonyMembers, std::vector<HegemonyMember>{{kMe, "Aldo", 130, 40, 50, 3, 4, 0}}));
    EXPECT_EQ(h.driver.itemCount("**/ListView_hUser"), 1u);
    EXPECT_EQ(h.driver.textOf("**/Text_hegemony"), "Hegemony level 130 / 1500");

    // Applicants: the mark shows; the dialog accepts the selected one and stays.
    h.Deliver(MonarchMessage(C::kHegemonyApplicants,
                             std::vector<HegemonyApplicant>{{8005, "Cai", 100, 1, 2}, {8003, "Dag", 120, 3, 4}}));
    EXPECT_TRUE(h.driver.isShown("**/Button_apply/Image_on"));
    ASSERT_TRUE(h.driver.tap("**/Button_apply"));
    ASSERT_EQ(h.driver.itemCount("**/ListView_select"), 2u);
    // The applicant sent second stands first, so a row's index is not its place in the message.
    EXPECT_EQ(h.driver.textOf("**/ListView_select[0]/Text_name"), "Dag (8003)");
    EXPECT_EQ(h.driver.textOf("**/ListView_select[0]/Text_level"), "120");
    // The second row is therefore applicant 8005, and this is the id the request must carry.
    ASSERT_TRUE(h.driver.tap("**/ListView_select[1]"));
    ASSERT_TRUE(h.driver.tap("**/Panel_b/Button_ok"));
    Request accept = h.NextRequestOfType(S::kAcceptApplicant);
    ASSERT_EQ(accept.route, 1);
    EXPECT_EQ(accept.Body().ReadBuff32(), 8005);
    // The server answers with the list without the accepted applicant, and the dialog, still open,
    // must drop its row.
    h.Deliver(MonarchMessage(C::kHegemonyApplicants, std::vector<HegemonyApplicant>{{8003, "Dag", 120, 3, 4}}));
    EXPECT_EQ(h.driver.itemCount("**/ListView_select"), 1u);

    // Emptied again, so that only the channel set by leaving the hall is read below. The dialog
    // lies over the hall and is closed first.
    h.TakeChannels();
    ASSERT_TRUE(h.driver.tap("**/Panel_b/Button_cancel"));
    ASSERT_TRUE(h.driver.tap("**/Panel_win/Button_back"));
    EXPECT_EQ(h.TakeChannels(), std::vector<int>{0});
}

TEST_F(MonarchScreenTest, TheHistoryDialogsAskForTheirListAndColourTheirRows) {
    h.OpenSon(Hegemony_Integral::create());
    EXPECT_EQ(h.NextRequestOfType(S::kIntegralRecordsRequest).route, 1);
    // A record holds a time in seconds, the player's id and name, a type and the change. Type 1
    // with +40 gives a green row and type 0 with -10 a red one.
    h.Deliver(MonarchMessage(C::kIntegralRecords, std::vector<HegemonyIntegralRecord>{
                                                      {86400 * 365, 5, "Eve", 1, 40}, {86400 * 366, 3, "Dan", 0, -10}}));
    ASSERT_EQ(h.driver.itemCount("**/ListView_select"), 2u);
    EXPECT_EQ(h.driver.textOf("**/ListView_select[0]/Text_type"), Text(52104));
    EXPECT_EQ(h.driver.textColorOf("**/ListView_select[0]/Text_integral"), kGreen);
    EXPECT_EQ(h.driver.textOf("**/ListView_select[1]/Text_type"), Text(52103));
    EXPECT_EQ(h.driver.textColorOf("**/ListView_select[1]/Text_name"), kRed);
    EXPECT_EQ(h.driver.textOf("**/ListView_select[1]/Text_name"), "Dan (3)");
    EXPECT_FALSE(h.driver.textOf("**/ListView_select[0]/Text_clockST").empty());

    h.OpenSon(Hegemony_Loss::create());
    EXPECT_EQ(h.NextRequestOfType(S::kLossRecordsRequest).route, 1);
    // The fourth value sets the colour: 403 is green, 401 and 402 are yellow and 404 is red. The
    // records are sent in the order 403, 401, 402, 404, which must match the array of colours
    // below.
    h.Deliver(MonarchMessage(C::kLossRecords, std::vector<HegemonyLossRecord>{
                                                  {1000, 5, "Eve", 403, "won"}, {1001, 5, "Eve", 401, "joined"},
                                                  {1002, 5, "Eve", 402, "left"}, {1003, 5, "Eve", 404, "lost"}}));
    const engine::Color3B colours[] = {kGreen, kYellow, kYellow, kRed};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(h.driver.textColorOf("**/ListView_select[" + std::to_string(i) + "]/Text_info"), colours[i]) << i;

    h.OpenSon(Hegemony_OldMonarch::create());
    EXPECT_EQ(h.NextRequestOfType(S::kPastHegemoniesRequest).route, 1);
    // The pairs in the innermost braces are kinds of money with their amounts. Bob is sent second
    // but must be listed first, and his pair {2, 3} must appear as "3" in the second row of his
    // own list.
    h.Deliver(MonarchMessage(C::kPastHegemonies, std::vector<PastHegemony>{{4, 2, 100, "Ann", 500, 4, 400, {{1, 70}}},
                                                                            {6, 1, 200, "Bob", 900, 5, 500, {{0, 9}, {2, 3}}}}));
    ASSERT_EQ(h.driver.itemCount("**/ListView_select"), 2u);
    EXPECT_EQ(h.driver.textOf("**/ListView_select[0]/Text_name"), "Bob (200)");
    EXPECT_EQ(h.driver.itemCount("**/ListView_select[0]/ListView_money"), 2u);
    EXPECT_EQ(h.driver.textOf("**/ListView_select[0]/ListView_money[1]/Text_num"), "3");
    EXPECT_EQ(h.driver.textOf("**/ListView_select[1]/ListView_money[0]/Text_num"), "70");
    Shot("past_hegemonies");

    h.OpenSon(Hegemony_OldUser::create());
    EXPECT_EQ(h.NextRequestOfType(S::kPastMembersRequest).route, 1);
    // All the numbers in the player's record differ, so a label filled from the wrong field would
    // show. Text_aIntegral must read 7, the third value after the level 110.
    h.Deliver(MonarchMessage(C::kPastMembers, std::vector<PastMemberRecord>{{8002, "Bea", 100, 1, 2, 3, 4},
                                                                             {kMe, "Aldo", 110, 5, 6, 7, 8}}));
    ASSERT_EQ(h.driver.itemCount("**/ListView_select"), 2u);
    EXPECT_EQ(h.driver.textColorOf("**/ListView_select[0]/Text_level"), kRowColour);
    EXPECT_EQ(h.driver.textColorOf("**/ListView_select[1]/Text_dIntegral"), kGreen);
    EXPECT_EQ(h.driver.textOf("**/ListView_select[1]/Text_aIntegral"), "7");
    ASSERT_TRUE(h.driver.tap("**/Panel_win/Button_back"));
    // The back button must remove the dialog from the host and not just hide it.
    EXPECT_FALSE(h.Host()->IsSon());
}

// A cut or lying hegemony message shows nothing half read.
TEST_F(MonarchScreenTest, CutMessagesShowNothingHalfRead) {
    h.OpenSon(Monarch_Hegemony::create());
    const auto whole = MonarchMessage(C::kHegemonyList, HegemonyListMessage{0, 0, ThreeHegemonies()});
    // The count claims INT32_MAX hegemonies, but only two numbers follow. The reader must stop at
    // the end of the data and list nothing, whatever the count says.
    h.Deliver(Frame(C::kHegemonyList).I32(0).I32(0).I32(INT32_MAX).I32(5).I32(1).Bytes());
    EXPECT_EQ(h.driver.itemCount("**/ListView_hegemony"), 0u);
    // A complete message after the cut one must be read normally, so the failed reading may leave
    // nothing behind that disturbs the next.
    h.Deliver(whole);
    EXPECT_EQ(h.driver.itemCount("**/ListView_hegemony"), 2u);
    h.OpenSon(Hegemony_OldUser::create());
    // A negative count has to give no rows.
    h.Deliver(Frame(C::kPastMembers).I32(INT32_MIN).Bytes());
    // Two members are announced, but the data ends inside the first, after its id, name and level.
    // A half-filled row for Eve would be wrong, so the list must stay empty.
    h.Deliver(Frame(C::kPastMembers).I32(2).I32(5).Str("Eve").I32(1).Bytes());
    EXPECT_EQ(h.driver.itemCount("**/ListView_select"), 0u);
}

} // namespace
