// The war map as it opens on a war of the shipped data.
#include "WarViewFixture.h"

#include "engine/text.h"
#include "war_view/SideColours.h"
#include "war_view/UiScene.h"

namespace {

TEST_F(WarViewTest, OpensOnTheOwnCityWithEveryCityNamedAndTheGroundAndFogCovered) {
    StartWar(1, {{kViewer, 0}, {0, 1}});
    WarObject& war = War();
    const std::size_t cells = static_cast<std::size_t>((war.Width() + 6) * (war.Height() + 10));
    EXPECT_EQ(Map()->GroundCount(), cells);
    EXPECT_EQ(Map()->FogCount(), cells);
    for (const auto& [id, city] : war.Cities()) {
        CityLayout* layout = Map()->GetCityLayout(id);
        ASSERT_NE(layout, nullptr) << "city " << id;
        auto* name = engine::FindAs<engine::Text>(layout->widget.get(), "Text_name");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->getString(), city.name);
        EXPECT_FALSE(city.name.empty());
    }
    const std::vector<int32_t> own = CitiesOf(war.ownPower);
    ASSERT_FALSE(own.empty());
    const int32_t first = own[1 % own.size()];
    CityLayout* selected = Map()->GetCityLayout(first);
    EXPECT_TRUE(selected->cursor->isVisible());
    EXPECT_EQ(selected->cursor->getColor(), sides::kOwn);
    EXPECT_TRUE(h->driver.isShown("**/Panel_cityCommand"));
    Screenshot("war_open");
    // An army on the road beside the capital, under way.
    const WarCity& capital = *war.GetCity(first);
    SendArmy(kViewerPower, capital, RoadsFrom(capital, 6).back());
    Ticks(40);
    h->driver.advance(kFramePeriod / 1000.0f);
    Map()->CloseAllCommand();
    const WarArmy& army = War().Armies().begin()->second;
    auto [cx, cy] = WarObject::GetXYB(capital.x, capital.y);
    Map()->FocusingView((cx + army.px) / 2, (cy + army.py) / 2);
    h->Frames(1);
    Screenshot("war_map");
}

} // namespace
