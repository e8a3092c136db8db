// The battle view opened from the war map as the player opens it: the city
// command panel's battle buttons, in both orientations of the view.
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "war_view/UiScene_Battlefield.h"
#include "war_view/WarDialogs.h"

namespace {

TEST_F(BattleViewTest, TheBattleViewOpensFromTheMapInBothOrientations) {
    StartWar(1, {{kViewer, 0}, {0, 1}});
    for (bool position : {false, true}) {
        // The viewer raises a camp beside a neutral city: a battle of the
        // wanted orientation begins.
        const WarCity* target = nullptr;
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
        for (int i = 0; i < 5 && !battle; ++i) {
            Ticks(1);
            battle = War().GetBattlefield(site->x, site->y, target->x, target->y);
        }
        ASSERT_NE(battle, nullptr);
        ASSERT_EQ(battle->GetPosition(), position);

        FocusAndTap(*site);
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
        EXPECT_EQ(h->driver.textOf("**/Text_timer"), "Time " + std::to_string(battle->frames / 5));
        Screenshot(std::string("battle_from_map") + (position ? "1" : "0"));
        ASSERT_TRUE(h->driver.tap("**/UiScene_Battlefield" + std::string(position ? "1" : "0") + "/Panel_win/Button_back"));
        h->Frames(1);
        EXPECT_FALSE(Map()->IsSon());
    }
}

} // namespace
