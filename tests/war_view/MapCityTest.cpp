// The cities on the war map: their information lists, their flags and what
// the fog hides of them.
#include "WarViewFixture.h"

#include "app/MainEvent.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "war/WarRecords.h"
#include "war_view/MapView.h"

namespace {

// Exercises SetVisible on a layout built by hand, with no war or map. Fog hides the whole widget
// of a founded city, while a city of the map keeps its widget and loses its lists.
TEST(CityLayout, UnderFogAFoundedCityHidesAndAMapCityOnlyItsLists) {
    struct Case {
        const char* what;
        int founded;
        bool seen;
        int index;
        bool shown;
        bool widget;
        int list; // the one list shown, -1 none
    };
    const Case cases[] = {
        {"a seen map city", 0, true, 2, true, true, 2},
        {"a map city under fog", 0, false, 2, true, true, -1},
        {"a seen founded city", 1, true, 0, true, true, 0},
        {"a founded city under fog", 1, false, 0, true, false, -1},
        {"lists switched off", 0, true, 1, false, true, -1},
        {"an index below the lists", 0, true, -1, true, true, -1},
    };
    for (const Case& c : cases) {
        CityLayout layout;
        layout.founded = c.founded;
        layout.widget = engine::Node::create();
        // The layout's slots are raw pointers, so this vector keeps the list views alive until the
        // checks are done.
        std::vector<std::shared_ptr<engine::ListView>> lists;
        for (auto& slot : layout.lists) {
            lists.push_back(engine::ListView::create());
            slot = lists.back().get();
        }
        layout.SetVisible(c.seen, c.index, c.shown);
        EXPECT_EQ(layout.widget->isVisible(), c.widget) << c.what;
        // At most one list may be visible; a c.list of -1 equals no index, so all four must then
        // be hidden.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(lists[i]->isVisible(), i == c.list) << c.what << ", list " << i;
    }
}

TEST_F(WarViewTest, TheHudChoosesTheListEveryCityShowsAndItsHeroCountsTellOwnFromOther) {
    StartWar(1, {{kViewer, 0}, {6002, 1}});
    Ticks(1);
    const WarCity& capital = CapitalOf(kViewerPower);
    CityLayout* layout = Map()->GetCityLayout(capital.id);
    const WarCity& far = CapitalOf(2);
    CityLayout* hidden = Map()->GetCityLayout(far.id);
    // The test rests on one city in sight and one under fog; without both, the checks on the
    // hidden city would prove nothing.
    ASSERT_TRUE(War().IsSee(capital.x, capital.y));
    ASSERT_FALSE(War().IsSee(far.x, far.y));
    // Index of the first visible list, or -1 when none is shown.
    auto shownList = [](CityLayout* l) {
        for (int i = 0; i < 4; ++i)
            if (l->lists[i]->isVisible()) return i;
        return -1;
    };
    EXPECT_EQ(shownList(layout), 0);
    struct Press {
        int button;
        int list;
    };
    // Buttons 0 to 3 choose a list and button 4 switches the lists off and on. The choice is kept
    // while they are off: 4 hides list 1, 0 shows nothing yet, and the next 4 brings up list 0.
    for (const Press& p : {Press{2, 2}, Press{3, 3}, Press{1, 1}, Press{4, -1}, Press{0, -1}, Press{4, 0}}) {
        ASSERT_TRUE(h->driver.tap("**/Panel_field0/Button_" + std::to_string(p.button)));
        h->Frames(1);
        EXPECT_EQ(shownList(layout), p.list) << "button " << p.button;
        // A choice on the HUD must not bring out the lists of a city that the fog covers.
        EXPECT_EQ(shownList(hidden), -1) << "a city under fog, button " << p.button;
    }
    // The capital's heroes by type: the player's own in orange.
    std::vector<int32_t> own, other;
    // Fills both vectors with counts indexed by hero type; the items of list 1 carry the same type
    // as their tag.
    capital.GetCountHeroType(own, other);
    for (int type = 0; type < 4; ++type) {
        engine::Node* item = layout->lists[1]->getChildByTag(type);
        ASSERT_NE(item, nullptr);
        auto* num = engine::FindAs<engine::Text>(item, "Text_num");
        // When just one side has heroes of the type, the larger number is that side's count: 2 own
        // and 0 other show "2", while 2 and 1 show "2 / 1".
        const int shown = std::max(own[type], other[type]);
        if (own[type] >= 1 && other[type] >= 1)
            EXPECT_EQ(num->getString(), std::to_string(own[type]) + " / " + std::to_string(other[type]));
        else
            EXPECT_EQ(num->getString(), std::to_string(shown));
        // The colour depends on the own count alone, so a mixed entry is orange too.
        EXPECT_EQ(num->getTextColor(), own[type] >= 1 ? engine::Color3B(255, 127, 0) : engine::Color3B(255, 255, 255));
    }
    // The soldiers' list shows the city's stock of each kind.
    for (engine::Node* item : layout->lists[2]->getItems())
        EXPECT_EQ(engine::FindAs<engine::Text>(item, "Text_num")->getString(),
                  std::to_string(capital.Amount(item->getTag())));
}

TEST_F(WarViewTest, ACityThatChangesHandsFliesItsNewOwnersFlag) {
    StartWar(1, {{kViewer, 0}, {6002, 1}});
    const WarCity& capital = CapitalOf(kViewerPower);
    CityLayout* layout = Map()->GetCityLayout(capital.id);
    EXPECT_EQ(layout->flag->getName(), "flag0");
    // Sets the owner directly, without going through the war's own capture, so the test posts the
    // city update itself to make the map redraw the flag.
    War().GetCity(capital.id)->power = War().GetPower(2);
    // Event code, size in bytes and city id: three words of four bytes make 12.
    const int32_t record[] = {war::FE_CityUpdate, 12, capital.id};
    MainEvent::Instance()->AddNews(war::kBusFrameEvent, reinterpret_cast<const char*>(record), sizeof record);
    h->Frames(1);
    EXPECT_EQ(layout->flag->getName(), "flag4");
    auto* holder = layout->widget->findByPath("Text_flag");
    // A single child shows that the old flag was taken away and not left beneath the new one.
    EXPECT_EQ(holder->getChildrenCount(), 1u);
}

TEST_F(WarViewTest, TheMapKeepsItsDepthBands) {
    StartWar(1, {{kViewer, 0}, {6002, 1}});
    EXPECT_EQ(Map()->GetGroundLayer()->getLocalZOrder(), BackgroundScene::kZGround);
    const WarCity& capital = CapitalOf(kViewerPower);
    CityLayout* layout = Map()->GetCityLayout(capital.id);
    // A city's depth follows from the second of its map coordinates, so it is sorted among its
    // neighbours by its place, while its information sits in a fixed band.
    EXPECT_EQ(layout->widget->getLocalZOrder(), DepthOrder(WarObject::GetXYB(capital.x, capital.y).second));
    EXPECT_EQ(layout->info->getLocalZOrder(), BackgroundScene::kZCityInfo);
    for (const char* panel : {"Panel_cityCommand", "Panel_armyCommand", "Panel_move"})
        EXPECT_EQ(h->driver.find(std::string("**/") + panel)->getLocalZOrder(), BackgroundScene::kZTop) << panel;
    int fogLayers = 0;
    // Each comparison adds 0 or 1, so this counts the map root's children in the fog band; there
    // must be exactly one.
    for (const engine::NodePtr& child : Map()->GetMapRoot()->getChildren())
        fogLayers += child->getLocalZOrder() == BackgroundScene::kZFog;
    EXPECT_EQ(fogLayers, 1);
    EXPECT_TRUE(Map()->GetGroundLayer()->isRenderToTexture());
}

} // namespace
