/*
 * Checks the war's end screen and its power information screen through the labels, colours and
 * rows they show. A test starts a war, changes it through messages queued on the stream or by
 * writing to the war object, and waits until the war reflects the messages. Only then does it open
 * a screen and compare the rows with the live powers and with fixed texts. The last test opens
 * both screens with no war started.
 */
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "app/EventCode.h"
#include "engine/widget.h"
#include "war/session/WarManager.h"
#include "war_view/UiScene_End.h"
#include "war_view/UiScene_PowerInfo.h"

namespace {

using engine::Color3B;

// An empty scene whose only use is its type: a dynamic_cast on the current scene tells which
// registered factory ran. It must stay a separate class from the monarch one, or the two
// destinations could not be told apart.
class WorldStandIn : public CommonBasisScene {
public:
    void OpenInit() override {}
};
class MonarchStandIn : public CommonBasisScene {
public:
    void OpenInit() override {}
};

// Two against two: the viewer with a computer ally, two computers against them.
class EndScreensTest : public BattleViewTest {
protected:
    // Sets the kind before the war starts. The entries become powers 1 to 4 in order; their second
    // value is the team and their fourth the power type, so 2 reads as a player and 3 or 4 as a
    // computer. The viewer's 250 and "255,127,0" come back in the power information as samsara
    // level 2 (whole hundreds of 250) and the colour of the skill's name.
    void StartTwoAgainstTwo(int32_t kind = 0) {
        warKind = kind;
        StartWar(3, {{kViewer, 0, {1, 2}, 2, 3, 250, "255,127,0"}, {0, 0, {}, 3}, {0, 1, {}, 3}, {0, 1, {}, 4}});
    }
    std::string Row(const std::string& list, size_t i) { return "**/" + list + "[" + std::to_string(i) + "]/"; }
};

TEST_F(EndScreensTest, TheEndScreenShowsEveryPowerButTheNeutralOneByItsState) {
    StartTwoAgainstTwo();
    // The two counts differ, so a screen that swapped the lost and recruited columns would fail.
    War().GetPower(1)->soldiersLost = 1234;
    War().GetPower(1)->soldiersRecruited = 5678;
    // Power 3 leaves mid-war; then the result: 1 won, 4 lost, 2 fights on.
    stream.PowerLeft(3);
    // Each pair is a power and its new state: 4 shows as a victory, 5 as a defeat. Power 2 gets no
    // pair and so must still read as fighting.
    stream.Result({{1, 4}, {4, 5}});
    Send();
    // Power 4's defeat is the last change queued; opening the screen before it has arrived would
    // show old states.
    ASSERT_TRUE(h->RunUntil([&] { return War().GetPower(4)->state == 5; }));
    OpenOnMap(kEndKind, {});
    struct Case {
        int32_t power;
        const char* result;
        Color3B colour;
    };
    // The order matters: the position in this table is also the row looked up in the list.
    const Case cases[] = {
        {1, "Victory", {0, 255, 0}},
        {2, "Still fighting", {0, 255, 0}},
        {3, "Left the war", {255, 0, 0}},
        {4, "Defeat", {255, 0, 0}},
    };
    // Stops the test on a wrong count, because the loop dereferences the row it finds at each
    // index.
    ASSERT_EQ(h->driver.itemCount("**/Pane_info/ListView_info"), std::size(cases)) << "the neutral power is never listed";
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const WarPower& power = *War().GetPower(c.power);
        const std::string row = Row("Pane_info/ListView_info", i);
        EXPECT_EQ(h->driver.find(row)->getTag(), c.power);
        EXPECT_EQ(h->driver.textOf(row + "Text_master"), power.name);
        EXPECT_EQ(h->driver.textOf(row + "Text_winLost"), c.result) << c.power;
        EXPECT_EQ(h->driver.textColorOf(row + "Text_winLost"), c.colour) << c.power;
        EXPECT_EQ(h->driver.textOf(row + "Text_flagName"), power.GetPowerFalgName());
        EXPECT_EQ(h->driver.findAs<engine::ImageView>(row + "Image_flag")->getTextureName(), power.GetPowerFalgIcon());
        EXPECT_EQ(h->driver.textOf(row + "Text_level"), "10");
        EXPECT_EQ(h->driver.textOf(row + "Text_reduceMoney"), std::to_string(power.soldiersLost));
        EXPECT_EQ(h->driver.textOf(row + "Text_increaseMoney"), std::to_string(power.soldiersRecruited));
    }
    // The loop compares the labels with the war's own fields; these literals also prove that the
    // messages left the counts set above unchanged.
    EXPECT_EQ(h->driver.textOf(Row("Pane_info/ListView_info", 0) + "Text_reduceMoney"), "1234");
    EXPECT_EQ(h->driver.textOf(Row("Pane_info/ListView_info", 0) + "Text_increaseMoney"), "5678");
    Screenshot("war_end");
}

TEST_F(EndScreensTest, BackLeavesForTheScreenTheWarWasStartedFrom) {
    // The factories must be in place before Back is tapped, since they build the scene it switches
    // to.
    h->Services().scenes[EventCode::SwitchToWorldScene] = [] { return std::make_shared<WorldStandIn>(); };
    h->Services().scenes[EventCode::SwitchToMonarchScene] = [] { return std::make_shared<MonarchStandIn>(); };
    struct Case {
        int32_t warKind;
        bool world;
    };
    // A room war goes back to the world scene, a campaign war to the monarch scene.
    for (const Case c : {Case{0, true}, Case{-1, true}, Case{1, false}, Case{2, false}}) {
        StartTwoAgainstTwo(c.warKind);
        OpenOnMap(kEndKind, {});
        ASSERT_TRUE(h->driver.tap("**/UiScene_End/Panel_win/Button_back"));
        h->Frames(2);
        CommonBasisScene* current = h->Current();
        // Both casts are checked: with no current scene both give null, so one of the two
        // expectations fails either way.
        EXPECT_EQ(dynamic_cast<WorldStandIn*>(current) != nullptr, c.world) << c.warKind;
        EXPECT_EQ(dynamic_cast<MonarchStandIn*>(current) != nullptr, !c.world) << c.warKind;
    }
}

TEST_F(EndScreensTest, ThePowerInformationListsEachTeamWithItsPlayers) {
    StartTwoAgainstTwo();
    stream.PowerLeft(3);
    Send();
    // State 3 is what a power has after leaving; the surrender mark expected on its row depends on
    // it.
    ASSERT_TRUE(h->RunUntil([&] { return War().GetPower(3)->state == 3; }));
    // The HUD's button opens it through the map.
    ASSERT_TRUE(h->driver.tap("**/Button_powerInfo"));
    h->Frames(1);
    ASSERT_NE(dynamic_cast<UiScene_PowerInfo*>(Map()->GetSon()), nullptr);
    ASSERT_EQ(h->driver.itemCount("**/ListView_powerGroup0"), 2u);
    ASSERT_EQ(h->driver.itemCount("**/ListView_powerGroup1"), 2u) << "the neutral power is never listed";
    struct Case {
        const char* list;
        size_t row;
        int32_t power;
        const char* userInfo;
        const char* type;
        Color3B colour;
    };
    // The user info is the name with the user id in brackets, which is 0 for computers.
    const Case cases[] = {
        {"ListView_powerGroup0", 0, 1, "Player1 (5001)", "Player", {255, 127, 0}},
        {"ListView_powerGroup0", 1, 2, "Computer2 (0)", "Computer", {100, 100, 255}},
        {"ListView_powerGroup1", 0, 3, "Computer3 (0)", "Computer", {100, 100, 255}},
        {"ListView_powerGroup1", 1, 4, "Computer4 (0)", "Computer", {100, 100, 255}},
    };
    for (const Case& c : cases) {
        const WarPower& power = *War().GetPower(c.power);
        const std::string row = Row(c.list, c.row);
        EXPECT_EQ(h->driver.find(row)->getTag(), c.power);
        EXPECT_EQ(h->driver.textOf(row + "Text_userInfo"), c.userInfo);
        EXPECT_EQ(h->driver.textOf(row + "Text_powerType"), c.type);
        // The type's colour covers all six of these labels, not just the type itself.
        for (const char* coloured : {"Text_userInfo", "Text_powerType", "Text_groupLevel", "Text_treasuretLevel",
                                     "Text_level", "Text_samsaraEffect"})
            EXPECT_EQ(h->driver.textColorOf(row + coloured), c.colour) << c.power << " " << coloured;
        EXPECT_EQ(h->driver.textOf(row + "Text_flagName"), power.GetPowerFalgName());
        EXPECT_EQ(h->driver.findAs<engine::ImageView>(row + "Image_flag")->getTextureName(), power.GetPowerFalgIcon());
        EXPECT_EQ(h->driver.textOf(row + "Text_groupLevel"), "Group level " + std::to_string(power.groupLevel));
        EXPECT_EQ(h->driver.textOf(row + "Text_treasuretLevel"),
                  "Treasure level " + std::to_string(power.treasureLevel));
        EXPECT_EQ(h->driver.textOf(row + "Text_level"), "Level 10");
        // Power 3 left, so its row alone carries the mark.
        EXPECT_EQ(h->driver.isShown(row + "Text_surrender"), c.power == 3) << c.power;
    }
    // Only the viewer has a samsara skill: its name in its quality colour, its level in hundreds.
    EXPECT_EQ(h->driver.textOf(Row("ListView_powerGroup0", 0) + "Text_samsaraName"), "Throne Guard");
    EXPECT_EQ(h->driver.textColorOf(Row("ListView_powerGroup0", 0) + "Text_samsaraName"), Color3B(255, 127, 0));
    EXPECT_EQ(h->driver.textOf(Row("ListView_powerGroup0", 0) + "Text_samsaraEffect"), "2");
    for (const Case& c : cases) {
        // The viewer's row was checked above; the others must have both labels empty rather than a
        // zero level.
        if (c.power == 1) continue;
        EXPECT_EQ(h->driver.textOf(Row(c.list, c.row) + "Text_samsaraName"), "") << c.power;
        EXPECT_EQ(h->driver.textOf(Row(c.list, c.row) + "Text_samsaraEffect"), "") << c.power;
    }
    Screenshot("war_power_info");
}

TEST_F(EndScreensTest, EachPowerTypeHasItsTextAndColour) {
    StartTwoAgainstTwo();
    struct Case {
        int32_t powerType;
        const char* text; // null: the layout's own
        Color3B colour;
    };
    // Type 7 stands for a value without a text of its own: it falls back to white and leaves the
    // type label untouched.
    const Case cases[] = {
        {0, "Open", {255, 255, 255}},     {1, "Closed", {128, 128, 128}},    {2, "Player", {255, 127, 0}},
        {3, "Computer", {100, 100, 255}}, {4, "Computer", {100, 100, 255}}, {7, nullptr, {255, 255, 255}},
    };
    for (const Case& c : cases) {
        // The screen is built afresh each time it opens.
        War().GetPower(2)->powerType = c.powerType;
        OpenOnMap(kPowerInfoKind, {});
        const std::string row = Row("ListView_powerGroup0", 1);
        // A null text is expected as an empty string, so the layout's own label must be blank.
        EXPECT_EQ(h->driver.textOf(row + "Text_powerType"), c.text ? c.text : "") << c.powerType;
        EXPECT_EQ(h->driver.textColorOf(row + "Text_userInfo"), c.colour) << c.powerType;
        EXPECT_EQ(h->driver.textColorOf(row + "Text_level"), c.colour) << c.powerType;
    }
    // One tap must be enough after six openings: a screen left over from an earlier round would
    // still be the map's son.
    ASSERT_TRUE(h->driver.tap("**/UiScene_PowerInfo/Panel_win/Button_back"));
    h->Frames(1);
    EXPECT_FALSE(Map()->IsSon());
}

TEST_F(EndScreensTest, WithoutAWarBothScreensShowNothing) {
    // The war is gone (or never came): empty lists, and back still works.
    h->OpenSon(UiScene_PowerInfo::create(), {}, kPowerInfoKind);
    h->Frames(1);
    EXPECT_EQ(h->driver.itemCount("**/ListView_powerGroup0"), 0u);
    EXPECT_EQ(h->driver.itemCount("**/ListView_powerGroup1"), 0u);
    // Only the world scene is registered here, as Back has no war kind to go by and must still
    // lead there.
    h->Services().scenes[EventCode::SwitchToWorldScene] = [] { return std::make_shared<WorldStandIn>(); };
    h->OpenSon(UiScene_End::create(), {}, kEndKind);
    h->Frames(1);
    EXPECT_EQ(h->driver.itemCount("**/Pane_info/ListView_info"), 0u);
    ASSERT_TRUE(h->driver.tap("**/UiScene_End/Panel_win/Button_back"));
    h->Frames(2);
    EXPECT_NE(dynamic_cast<WorldStandIn*>(h->Current()), nullptr);
}

} // namespace
