// Scrolling the war map: drags, the scroll bounds and the fingers that count.
#include "WarViewFixture.h"

#include "engine/director.h"
#include "war_view/MapView.h"
#include "war_view/UiSceneManager.h"

namespace {

// Bounds are in map units and positions in screen pixels, so each expected limit below is an edge
// multiplied by this scale.
constexpr float kS = BackgroundScene::kMapScale;
const engine::Size kScreen{1280, 720};

// A position is the screen point of the map's origin, so limits are edges with the sign turned. A
// left edge at -108 lets x rise to 108 * kS at most, and a right edge at 2700 lets it fall to 1280
// - kS * 2700 at least. On a map smaller than the screen the two limits cross, and the right and
// top ones win.
TEST(ClampView, KeepsTheMapOverTheScreen) {
    const MapBounds wide{-108, -54, 25 * 108, 66 * 27}; // a map larger than the screen
    const MapBounds tiny{-108, -54, 4 * 108, 6 * 27};   // and one smaller
    struct Case {
        const char* what;
        MapBounds bounds;
        engine::Vec2 asked;
        engine::Vec2 placed;
    };
    const Case cases[] = {
        {"inside: unchanged", wide, {-500, -300}, {-500, -300}},
        {"past the left edge", wide, {5000, -300}, {108 * kS, -300}},
        {"past the bottom edge", wide, {-500, 5000}, {-500, 54 * kS}},
        {"past the right edge", wide, {-90000, -300}, {kScreen.width - kS * wide.right, -300}},
        {"past the top edge", wide, {-500, -90000}, {-500, kScreen.height - kS * wide.top}},
        {"a small map stays on the right and top edges",
         tiny,
         {200, 100},
         {kScreen.width - kS * tiny.right, kScreen.height - kS * tiny.top}},
        {"however it is pushed", tiny, {-5000, -5000}, {kScreen.width - kS * tiny.right, kScreen.height - kS * tiny.top}},
    };
    for (const Case& c : cases) {
        const engine::Vec2 got = ClampView(c.asked, kS, kScreen, c.bounds);
        EXPECT_FLOAT_EQ(got.x, c.placed.x) << c.what;
        EXPECT_FLOAT_EQ(got.y, c.placed.y) << c.what;
    }
}

TEST_F(WarViewTest, ADragMovesTheMapByItsDeltaUntilAnEdgeHoldsIt) {
    StartWar(1, {{kViewer, 0}, {0, 1}});
    engine::Node* root = Map()->GetMapRoot();
    // These repeat the extent the map view works out from the war's size; if the view's border
    // changes, both lines must follow.
    const float right = static_cast<float>(War().Width() + 1) * 108;
    const float top = static_cast<float>(War().Height() + 2) * 27;
    struct Case {
        const char* what;
        engine::Vec2 start;
        engine::Vec2 delta;
        engine::Vec2 end;
    };
    const engine::Vec2 middle{-1000, -800};
    // The held cases start close to their edge and ask for more than is left. On the right, the
    // start is 20 pixels from the limit and the drag asks for 300, so the root stops at the limit
    // instead of 280 beyond it.
    const Case cases[] = {
        {"free", middle, {-150, 90}, {-1150, -710}},
        {"held by the left edge", {100, -800}, {200, 0}, {108 * kS, -800}},
        {"held by the bottom edge", {-1000, 40}, {0, 200}, {-1000, 54 * kS}},
        {"held by the right edge", {kScreen.width - kS * right + 20, -800}, {-300, 0}, {kScreen.width - kS * right, -800}},
        {"held by the top edge", {-1000, kScreen.height - kS * top + 20}, {0, -300}, {-1000, kScreen.height - kS * top}},
    };
    for (const Case& c : cases) {
        // Each case sets its own start, so no case builds on where the last one ended.
        Map()->SetView(c.start.x, c.start.y);
        const engine::Vec2 from{400, 360};
        h->driver.drag(from, {from.x + c.delta.x, from.y + c.delta.y});
        h->Frames(1);
        EXPECT_FLOAT_EQ(root->getPositionX(), c.end.x) << c.what;
        EXPECT_FLOAT_EQ(root->getPositionY(), c.end.y) << c.what;
    }
}

TEST_F(WarViewTest, OnlyTheFirstFingerScrollsAndTaps) {
    StartWar(1, {{kViewer, 0}, {0, 1}});
    engine::Node* root = Map()->GetMapRoot();
    const engine::Vec2 start = root->getPosition();
    // The open panel is the telltale for taps: it must outlast the second finger's lift and go
    // with the first finger's.
    ASSERT_TRUE(h->driver.isShown("**/Panel_cityCommand")); // the capital is selected
    // Both away from the command panel's buttons, which would take them.
    h->driver.touchDown(1, {880, 560});
    h->driver.touchDown(2, {700, 560});
    h->driver.touchMove(2, {600, 500}); // the second finger moves nothing
    EXPECT_EQ(root->getPosition().x, start.x);
    EXPECT_EQ(root->getPosition().y, start.y);
    h->driver.touchUp(2, {600, 500}); // and lifting it is no tap
    h->Frames(1);
    EXPECT_TRUE(h->driver.isShown("**/Panel_cityCommand"));
    // The first finger went down at (880, 560), so this moves the root by 20 and 10. The shift is
    // small enough for its lift to count as a tap still.
    h->driver.touchMove(1, {900, 570});
    EXPECT_FLOAT_EQ(root->getPositionX(), start.x + 20);
    EXPECT_FLOAT_EQ(root->getPositionY(), start.y + 10);
    // Lifting the first finger over open ground is a tap: the selection goes.
    h->driver.touchUp(1, {900, 570});
    h->Frames(1);
    EXPECT_FALSE(h->driver.isShown("**/Panel_cityCommand"));
}

} // namespace
