// The battle view opened from the war map as the player opens it: the city
// command panel's battle buttons, in both orientations of the view.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "BattleFixture.h"
#include "app/ScriptRunner.h"
#include "war_view/UiScene_Battlefield.h"
#include "war_view/WarDialogs.h"

namespace {

TEST_F(BattleViewTest, TheBattleViewOpensFromTheMapInBothOrientations) {
    StartWar(1, {{kViewer, 0}, {0, 1}});
    for (bool position : {false, true}) {
        // The viewer raises a camp beside a neutral city: a battle of the
        // wanted orientation begins.
        const WarCity* target = nullptr;
        // Assigned anew for each candidate, so it can be empty after the search; target stays null
        // then, and the assertion stops the test before *site is read.
        std::optional<XY> site;
        for (const auto& [id, city] : War().Cities()) {
            if (!city.power || city.power->kind != 2 || city.founded) continue;
            if ((site = CampSite(War(), city, position))) {
                target = &city;
                break;
            }
        }
        ASSERT_NE(target, nullptr) << "no neutral city with a road of orientation " << position;
        ASSERT_NE(RaiseCamp(War(), *site, Camp{kViewerPower, 1, 3000}), 0);
        const WarBattlefield* battle = nullptr;
        // Raising the camp does not yet give a battle to look up, so the war is ticked one step at
        // a time, at most five times, until one lies between the two places.
        for (int i = 0; i < 5 && !battle; ++i) {
            Ticks(1);
            battle = War().GetBattlefield(site->x, site->y, target->x, target->y);
        }
        ASSERT_NE(battle, nullptr);
        ASSERT_EQ(battle->GetPosition(), position);

        FocusAndTap(*site);
        // The button's suffix is the direction from the camp to the city, so the tapped camp's
        // coordinates must come first.
        const int direction = War().GetPosition(site->x, site->y, target->x, target->y);
        const std::string button = "**/Panel_cityCommand/Button_p_" + std::to_string(direction);
        ASSERT_TRUE(h->driver.isShown(button));
        ASSERT_TRUE(h->driver.tap(button));
        h->Frames(1);
        auto* view = dynamic_cast<UiScene_Battlefield*>(Map()->GetSon());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetOpenCode(), WarDialogs::Battlefield);
        EXPECT_EQ(view->BattlefieldId(), battle->id);
        EXPECT_EQ(view->GetRootNode()->getName(), std::string("UiScene_Battlefield") + (position ? "1" : "0"));
        // The view follows the war's frames from the map.
        Ticks(2);
        // The timer shows whole fifths of the frame count: frame 14 reads "Time 2".
        EXPECT_EQ(h->driver.textOf("**/Text_timer"), "Time " + std::to_string(battle->frames / 5));
        Screenshot(std::string("battle_from_map") + (position ? "1" : "0"));
        // Going back also clears the map for the second pass, which has to tap a camp on it again.
        ASSERT_TRUE(h->driver.tap("**/UiScene_Battlefield" + std::string(position ? "1" : "0") + "/Panel_win/Button_back"));
        h->Frames(1);
        EXPECT_FALSE(Map()->IsSon());
    }
}

TEST_F(BattleViewTest, ScriptModeTapsTheEndOfABattleThePlayersSideHolds) {
    StartWar(1, {{kViewer, 0}, {0, 1}});
    const WarCity* target = nullptr;
    for (const auto& [id, city] : War().Cities())
        if (city.power && city.power->kind == 2 && !city.founded && CampSite(War(), city, std::nullopt)) {
            target = &city;
            break;
        }
    ASSERT_NE(target, nullptr);
    const int32_t battle = MakeBattle(*target, Camp{kViewerPower, 1, 3000});
    ASSERT_NE(battle, 0);
    const WarBattlefield& fight = Battle(battle);
    // A battle keeps its two ends without telling which one is the city. The end that matches the
    // target is the city, so the other is the camp, from which the button's direction is worked
    // out below.
    const bool targetFirst = fight.end1X == target->x && fight.end1Y == target->y;
    const XY camp = targetFirst ? XY{fight.end2X, fight.end2Y} : XY{fight.end1X, fight.end1Y};
    Map()->FocusingView(0, 0); // the step scrolls to the battle itself

    ScriptRunner script;
    std::string error;
    // The argument must be a number. A word is refused while parsing, and the error names script,
    // line and command.
    EXPECT_FALSE(script.Parse("bad.script", "tap-battle first\n", error));
    EXPECT_NE(error.find("bad.script:1: tap-battle"), std::string::npos) << error;
    ASSERT_TRUE(script.Parse("battle.script", "tap-battle 0\n", error)) << error;
    script.RunFrame();
    h->Frames(1);
    ASSERT_FALSE(script.Failed());
    const std::string button =
        "**/Panel_cityCommand/Button_p_" + std::to_string(War().GetPosition(camp.x, camp.y, target->x, target->y));
    ASSERT_TRUE(h->driver.isShown(button));
    // The button carries the battle's id as its tag, which ties it to this battle before it is
    // tapped.
    EXPECT_EQ(h->driver.find(button)->getTag(), battle);
    ASSERT_TRUE(h->driver.tap(button));
    h->Frames(1);
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->BattlefieldId(), battle);

    // Only one battle is fought.
    ScriptRunner second;
    // The argument counts battles from 0, so 1 asks for a second one. That parses well and fails
    // only when the step runs.
    ASSERT_TRUE(second.Parse("second.script", "tap-battle 1\n", error)) << error;
    second.RunFrame();
    EXPECT_TRUE(second.Failed());
}

} // namespace
