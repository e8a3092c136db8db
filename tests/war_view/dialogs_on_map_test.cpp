// The city and dispatch dialogs opened from the real war map: the city
// command panel's buttons open them, the dispatch hands its make-up to the
// map, whose march panel replaces both steps, and two taps on a road cell
// send the departure order; the army then appears on the map. Pictures of the
// dialogs over the map are saved for a person to look at.
#include <gtest/gtest.h>

#include "WarViewFixture.h"
#include "engine/list_view.h"
#include "war_view/CityDialogScreens.h"
#include "war_view/UiSceneManager.h"
#include "war_view/UiScene_CityInterior.h"
#include "war_view/UiScene_CityOutArmy0.h"
#include "war_view/WarDialogs.h"

namespace {

class DialogsOnMapTest : public WarViewTest {
protected:
    void SetUp() override {
        WarViewTest::SetUp();
        RegisterCityDialogScreens();
    }
    void TearDown() override {
        for (int kind : {WarDialogs::CityInterior, WarDialogs::CityChange, WarDialogs::CityOutArmy0, WarDialogs::CityAgent})
            WarDialogs::Register(kind, nullptr);
        WarViewTest::TearDown();
    }
    // Taps the city, then a button of its command panel; the dialog it opened.
    CommonBasisScene* Command(const WarCity& city, const std::string& button) {
        FocusAndTap({city.x, city.y});
        EXPECT_TRUE(h->driver.tap("**/Panel_cityCommand/" + button));
        h->Frames(1);
        return Map()->GetSon();
    }
    bool TapIn(CommonBasisScene* screen, const std::string& path) {
        return screen && h->driver.tap(screen->GetRootNode()->findByPath(path));
    }
    engine::ListView* HeroList(CommonBasisScene* dispatch) {
        return engine::FindAs<engine::ListView>(dispatch->GetRootNode(), "Panel_win/Panel_hero/ListView_hero");
    }
};

TEST_F(DialogsOnMapTest, ADispatchEndsOnTheMarchPanelAndTwoTapsSendTheFifteenValueOrder) {
    StartWar(1, {{kViewer, 0}, {0, 1}});
    const WarCity& capital = CapitalOf(kViewerPower);
    const std::vector<int32_t> heroes = HeroesIn(capital.id);
    ASSERT_GE(heroes.size(), 2u);
    const XY road = RoadBeside(capital);

    auto* dispatch = dynamic_cast<UiScene_CityOutArmy0*>(Command(capital, "Button_3"));
    ASSERT_NE(dispatch, nullptr);
    EXPECT_EQ(dispatch->GetOpenParams(), (std::vector<int>{capital.id}));
    engine::ListView* list = HeroList(dispatch);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(h->driver.tap(list->getItem(1)));
    ASSERT_TRUE(h->driver.tap(list->getItem(0)));
    ASSERT_TRUE(TapIn(dispatch, "Panel_win/Button_next"));
    CommonBasisScene* resources = dispatch->GetSon();
    ASSERT_NE(resources, nullptr);
    ASSERT_TRUE(TapIn(resources, "Panel_win/Panel_money/Button_money0"));
    Screenshot("dispatch_resources_over_the_map");
    // The last step: the map takes the make-up and replaces both dialogs with its march panel.
    ASSERT_TRUE(TapIn(resources, "Panel_win/Button_next"));
    h->Frames(1);
    ASSERT_TRUE(Map()->IsSon());
    EXPECT_EQ(Map()->GetSon()->GetOpenCode(), WarDialogs::ArmyMove);
    EXPECT_EQ(UiSceneManager::Instance()->mode, UiSceneManager::kCityMarch);
    EXPECT_TRUE(NothingSent());

    FocusAndTap(road);
    FocusAndTap(road);
    const std::vector<int32_t> order = NextOrder();
    EXPECT_EQ(order, (std::vector<int32_t>{120, capital.id, road.x, road.y, 0, 2, heroes[0], heroes[1], 6, 0, 100, 10,
                                           100, 11, 100}));
    EXPECT_EQ(order.size(), 15u);
    EXPECT_FALSE(Map()->IsSon());

    // The server relays it: the army leaves the city and shows on the map.
    Relay(kViewerPower, order);
    Ticks(1);
    const std::vector<int32_t> armies = ArmiesOf(War().GetPower(kViewerPower));
    ASSERT_EQ(armies.size(), 1u);
    EXPECT_EQ(HeroesIn(armies[0]), (std::vector<int32_t>{heroes[0], heroes[1]}));
    ArmyLayout* army = Map()->GetArmyLayout(armies[0]);
    ASSERT_NE(army, nullptr);
    EXPECT_TRUE(army->widget->isVisible());
}

TEST_F(DialogsOnMapTest, AnAlliedCityGoesStraightFromTheHeroesToTheMarchPanel) {
    StartWar(3, {{kViewer, 0}, {6002, 0}, {0, 1}, {0, 1}});
    const WarCity& capital = CapitalOf(kViewerPower);
    const int32_t cityId = capital.id;
    const std::vector<int32_t> heroes = HeroesIn(cityId);
    Relay(kViewerPower, {115, cityId, 2});  // the city passes to the ally, the heroes stay
    Ticks(1);
    ASSERT_EQ(War().GetCity(cityId)->power->id, 2);
    auto* dispatch = dynamic_cast<UiScene_CityOutArmy0*>(Command(*War().GetCity(cityId), "Button_3"));
    ASSERT_NE(dispatch, nullptr);
    ASSERT_TRUE(h->driver.tap(HeroList(dispatch)->getItem(0)));
    ASSERT_TRUE(TapIn(dispatch, "Panel_win/Button_next"));
    h->Frames(1);
    ASSERT_TRUE(Map()->IsSon());
    EXPECT_EQ(Map()->GetSon()->GetOpenCode(), WarDialogs::ArmyMove);
    const XY road = RoadBeside(*War().GetCity(cityId));
    FocusAndTap(road);
    FocusAndTap(road);
    EXPECT_EQ(NextOrder(), (std::vector<int32_t>{120, cityId, road.x, road.y, 0, 1, heroes[0], 0}));
}

TEST_F(DialogsOnMapTest, TheCommandPanelOpensEachCityDialogAndThePicturesShowThemOverTheMap) {
    StartWar(1, {{kViewer, 0}, {0, 1}});
    const WarCity& capital = CapitalOf(kViewerPower);
    const struct {
        const char* button;
        int kind;
    } cases[] = {{"Button_0", WarDialogs::CityInterior}, {"Button_2", WarDialogs::CityChange},
                 {"Button_3", WarDialogs::CityOutArmy0}, {"Button_5", WarDialogs::CityAgent}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        CommonBasisScene* dialog = Command(capital, c.button);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetOpenCode(), c.kind);
        EXPECT_EQ(dialog->GetOpenParams(), (std::vector<int>{capital.id}));
        if (c.kind == WarDialogs::CityInterior) {
            Relay(kViewerPower, {101, capital.id, 0});
            Relay(kViewerPower, {103, capital.id, 100});
            Ticks(30);
            Screenshot("city_interior_over_the_map");
        }
        if (c.kind == WarDialogs::CityOutArmy0) {
            ASSERT_TRUE(h->driver.tap(HeroList(dialog)->getItem(0)));
            Screenshot("dispatch_heroes_over_the_map");
        }
        ASSERT_TRUE(TapIn(dialog, "Panel_win/Button_back"));
        h->Frames(1);
        EXPECT_FALSE(Map()->IsSon());
    }
}

}  // namespace
