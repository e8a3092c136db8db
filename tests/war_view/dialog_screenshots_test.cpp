// Pictures of the war dialogs on a running war, saved in screenshots/ of this
// test's build folder for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "WarDialogFixture.h"
#include "war_view/UiScene_CityInterior.h"
#include "war_view/UiScene_CityOutArmy0.h"

namespace {

// The folder is made on every call, which does nothing once it exists; the first picture can
// therefore be saved in a fresh build folder.
std::string ShotPath(const std::string& name) {
    std::filesystem::create_directories(MF_SHOT_DIR);
    return std::string(MF_SHOT_DIR) + "/" + name + ".png";
}

class DialogShots : public WarDialogTest {};

TEST_F(DialogShots, TheInteriorWithBothQueuesRunning) {
    StartWar();
    const int32_t city = OwnCityId();
    h.OpenSon(UiScene_CityInterior::create(), {city}, 0);
    Relay(kOwnPower, {101, city, 0});
    Relay(kOwnPower, {103, city, 100});
    // A second recruitment, so that the picture shows one entry running and one waiting behind it.
    Relay(kOwnPower, {103, city, 99});
    // Forty ticks move both bars away from empty before the picture is taken.
    Tick(40);
    h.Frames(1);
    EXPECT_TRUE(h.driver.screenshot(ShotPath("city_interior")));
}

TEST_F(DialogShots, TheDispatchStepsWithHeroesChosen) {
    std::vector<int32_t> heroes;
    // Eighteen heroes are more than the fifteen the list shows at first.
    for (int32_t id = 1; id <= 18; ++id) heroes.push_back(id);
    StartWar(heroes);
    auto* dispatch = h.OpenSon(UiScene_CityOutArmy0::create(), {OwnCityId()}, 2);
    for (size_t row : {4, 1, 2}) ASSERT_TRUE(TapRow("**/Panel_hero/ListView_hero", row));
    h.Frames(1);
    EXPECT_TRUE(h.driver.screenshot(ShotPath("city_out_army0")));
    ASSERT_TRUE(h.driver.tap("**/Panel_win/Button_next"));
    // The resource step is a child of the hero step and both stay open, so its button is looked up
    // from its own root.
    CommonBasisScene* resources = dispatch->GetSon();
    ASSERT_NE(resources, nullptr);
    ASSERT_TRUE(h.driver.tap(resources->GetRootNode()->findByPath("Panel_win/Panel_money/Button_money0")));
    h.Frames(1);
    EXPECT_TRUE(h.driver.screenshot(ShotPath("city_out_army1")));
}

}  // namespace
