/*
 * Renders small scenes through the test driver and checks pixels, screenshots and the counts of
 * draws and drawn frames. Scenes are built first and then shown by running frames, since pixels
 * and counters reflect the last drawn frame and not the current tree. Design coordinates have y
 * pointing up, while image rows and SDL's logical points count from the top.
 */
#include "engine/action.h"
#include "engine/backend.h"
#include "engine/director.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "engine/testing/test_driver.h"
#include "engine/text.h"
#include "engine/widget.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

using namespace engine;

namespace {
// A solid rectangle whose lower left corner is at the given point, so it covers that point up to
// point plus size.
std::shared_ptr<Panel> Box(Vec2 at, Size s, Color3B c) {
    auto p = Panel::create();
    p->setBackGroundColorType(BackGroundColorType::Solid);
    p->setBackGroundColor(c);
    p->setContentSize(s);
    p->setPosition(at);
    return p;
}
} // namespace

// The boxes overlap from 150 to 200 on both axes. Red was added first but has the higher z, so it
// wins at (175, 175), while (225, 225) lies in blue alone. The white box shows its tint unchanged.
TEST(Render, PanelsDrawInZOrderWithTintAndClipping) {
    TestDriver driver;
    Scene* scene = driver.run();
    scene->addChild(Box({100, 100}, {100, 100}, {255, 0, 0}), 1);
    scene->addChild(Box({150, 150}, {100, 100}, {0, 0, 255}), 0);
    auto tinted = Box({400, 100}, {50, 50}, {255, 255, 255});
    tinted->setColor({0, 255, 0});
    scene->addChild(tinted);
    auto clip = Box({600, 100}, {50, 50}, {0, 0, 0});
    clip->setClippingEnabled(true);
    // This child reaches (800, 300) but its parent ends at (650, 150), so (700, 200) must stay
    // black.
    clip->addChild(Box({0, 0}, {200, 200}, {255, 255, 0}));
    scene->addChild(clip);
    driver.frames(1);
    EXPECT_EQ(driver.pixelAt({175, 175}), Color3B(255, 0, 0)); // red above blue
    EXPECT_EQ(driver.pixelAt({225, 225}), Color3B(0, 0, 255));
    EXPECT_EQ(driver.pixelAt({425, 125}), Color3B(0, 255, 0));
    EXPECT_EQ(driver.pixelAt({625, 125}), Color3B(255, 255, 0));
    EXPECT_EQ(driver.pixelAt({700, 200}), Color3B(0, 0, 0)); // clipped away
}

TEST(Render, AWiderWindowShowsTheWholeDesignAreaWithBorders) {
    TestDriver driver; // uses SDL's dummy video driver when no display is named
    Director& d = Director::Instance();
    // The 1280 by 720 design area fits a 1920 by 720 window at scale 1, leaving (1920 - 1280) / 2
    // = 320 pixels of border on each side. The cast to WindowBackend further down relies on this
    // call having succeeded.
    if (!d.initWindow("test", 1920, 720)) GTEST_SKIP() << "no window back end here";
    Scene* scene = driver.run();
    scene->addChild(Box({0, 0}, {1280, 720}, {255, 0, 0}));
    driver.frames(1);
    std::string png = driver.tempDir() + "/window.png";
    ASSERT_TRUE(driver.screenshot(png));
    SDL_Surface* raw = IMG_Load(png.c_str());
    ASSERT_NE(raw, nullptr);
    // With four bytes per pixel, pitch / 4 is the row length in pixels that the lookup below
    // needs.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    auto at = [s](int x, int y) {
        Uint8 r, g, b;
        SDL_GetRGB(static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x], s->format, &r, &g, &b);
        return Color3B(r, g, b);
    };
    EXPECT_EQ(s->w, 1920);
    EXPECT_EQ(at(100, 360), Color3B(0, 0, 0));   // left border
    EXPECT_EQ(at(960, 360), Color3B(255, 0, 0)); // the design area, kept at 16:9
    EXPECT_EQ(at(1850, 360), Color3B(0, 0, 0));  // right border
    SDL_FreeSurface(s);
    // A click in window pixels lands at the matching design point.
    bool hit = false;
    auto button = Widget::create();
    button->setTouchEnabled(true);
    button->setContentSize({20, 20});
    button->setPosition(630, 350);
    button->addClickEventListener([&](Widget*) { hit = true; });
    scene->addChild(button);
    float lx = 0, ly = 0;
    auto* wb = static_cast<WindowBackend*>(d.getBackend());
    // Window x 960 less the 320 border is design x 640, inside the button's 630 to 650.
    SDL_RenderWindowToLogical(wb->renderer(), 960, 360, &lx, &ly);
    EXPECT_NEAR(lx, 640, 1);
    EXPECT_NEAR(ly, 360, 1);
    // SDL counts y from the top, the design area from the bottom, hence the flip.
    driver.tapAt({lx, 720 - ly});
    EXPECT_TRUE(hit);
}

TEST(Render, NodesOffScreenAreNotDrawn) {
    TestDriver driver;
    Scene* scene = driver.run();
    for (int i = 0; i < 10; ++i) scene->addChild(Box({float(2000 + i * 10), 0}, {5, 5}, {255, 255, 255}));
    scene->addChild(Box({10, 10}, {5, 5}, {255, 255, 255}));
    Renderer* r = Director::Instance().getRenderer();
    // The draw count keeps growing across frames, so the difference is what one frame added: the
    // single box on screen, none of the ten starting at x 2000.
    auto before = r->getDrawCount();
    driver.frames(1);
    EXPECT_EQ(r->getDrawCount() - before, 1u);
}

TEST(Render, ScreenshotWritesAPngOfTheFrameAndTextIsDrawn) {
    TestDriver driver;
    Scene* scene = driver.run();
    auto t = Text::create("Marchfold", "Consolas", 40);
    t->setTextColor({255, 255, 255});
    t->setPosition(640, 360);
    scene->addChild(t);
    driver.frames(1);
    std::string png = driver.tempDir() + "/shot.png";
    ASSERT_TRUE(driver.screenshot(png));
    SDL_Surface* s = IMG_Load(png.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 1280);
    EXPECT_EQ(s->h, 720);
    SDL_FreeSurface(s);
    // Some pixel of the text's box is lit.
    bool lit = false;
    Size sz = t->getContentSize();
    EXPECT_GT(sz.width, 100);
    // Walks the middle row of the text, which is centred on its position, and stops at the first
    // bright pixel. No exact glyph shape is assumed.
    for (float x = 640 - sz.width / 2; x < 640 + sz.width / 2 && !lit; x += 1)
        lit = driver.pixelAt({x, 360}).r > 128;
    EXPECT_TRUE(lit);
}

TEST(Render, AFrameWithNothingChangedIsNotDrawnAgainButOneASecondIs) {
    TestDriver driver;
    Scene* scene = driver.run();
    auto label = Text::create("idle", "", 20);
    label->setPosition({640, 360});
    scene->addChild(label);
    Director& d = Director::Instance();
    driver.frames(2);
    EXPECT_EQ(d.getDrawnFrameCount(), 2u) << "without skipping, every frame is drawn";
    d.setSkipUnchangedFrames(true); // as the window's frame loop does
    // One frame settles the switch to skipping before the baseline is taken.
    driver.frames(1);
    const unsigned long long drawn = d.getDrawnFrameCount();
    driver.frames(10);
    EXPECT_EQ(d.getDrawnFrameCount(), drawn) << "an idle frame was drawn";
    // Every kind of change through the engine's setters draws the next frame.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"text", [&] { label->setString("busy"); }},
        {"position", [&] { label->setPosition({600, 300}); }},
        {"visibility", [&] { label->setVisible(false); }},
        {"a new child", [&] { scene->addChild(Node::create()); }},
        {"an action", [&] { label->runAction(MoveBy::create(0.1f, {10, 0})); }},
    };
    // The changes build on each other: the label is already hidden when its action starts, and
    // that frame must be drawn all the same.
    for (const auto& [what, change] : changes) {
        const unsigned long long before = d.getDrawnFrameCount();
        change();
        driver.frames(1);
        EXPECT_EQ(d.getDrawnFrameCount(), before + 1) << what;
    }
    driver.frames(10); // the action ends within these
    const unsigned long long settled = d.getDrawnFrameCount();
    // Idle frames may already have passed since the action ended, so the forced frame can fall
    // anywhere in this run, but just one may occur.
    driver.frames(Director::kMostFramesUndrawn);
    EXPECT_EQ(d.getDrawnFrameCount(), settled + 1) << "the once-a-second frame";
}
