// The war map as it opens on a war of the shipped data.
#include "WarViewFixture.h"

#include <optional>
#include <tuple>
#include <vector>

#include "engine/sprite.h"
#include "engine/sprite_frame.h"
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

// What the ground layer of a map draws: each sprite's picture, part of it,
// place and depth. Ground and roads are the same on every map of a war; the
// marks and decorations are the scenery.
using Drawn = std::tuple<const void*, float, float, float, float, int>;
std::vector<Drawn> GroundOf(const BackgroundScene& map) {
    std::vector<Drawn> drawn;
    for (const auto& child : map.GetGroundLayer()->getChildren())
        if (const auto* sprite = dynamic_cast<const engine::Sprite*>(child.get()); sprite && sprite->getSpriteFrame()) {
            const engine::SpriteFrame& frame = *sprite->getSpriteFrame();
            drawn.emplace_back(frame.picture.get(), frame.rect.origin.x, frame.rect.origin.y, sprite->getPositionX(),
                               sprite->getPositionY(), sprite->getLocalZOrder());
        }
    return drawn;
}

TEST_F(WarViewTest, TheSceneryComesFromTheDevicesOwnSourceUnlessASeedIsGiven) {
    StartWar(1, {{kViewer, 0}, {0, 1}}); // the fixture's map has seed 7
    const auto Build = [](std::optional<std::uint32_t> seed) {
        WarViewOptions options;
        options.scenerySeed = seed;
        auto map = BackgroundScene::create(options);
        EXPECT_NE(map, nullptr);
        return map ? GroundOf(*map) : std::vector<Drawn>{};
    };
    const std::vector<Drawn> shown = GroundOf(*Map());
    EXPECT_EQ(Build(7), shown);
    EXPECT_EQ(Build(8), Build(8));
    EXPECT_NE(Build(8), shown);
    // Two maps of the one war, each seeded by the device.
    EXPECT_NE(Build(std::nullopt), Build(std::nullopt));
}

} // namespace
