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
std::shared_ptr<Panel> Box(Vec2 at, Size s, Color3B c) {
    auto p = Panel::create();
    p->setBackGroundColorType(BackGroundColorType::Solid);
    p->setBackGroundColor(c);
    p->setContentSize(s);
    p->setPosition(at);
    return p;
}
} // namespace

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
    clip->addChild(Box({0, 0}, {200, 200}, {255, 255, 0}));
    scene->addChild(clip);
    driver.frames(1);
    EXPECT_EQ(driver.pixelAt({175, 175}), Color3B(255, 0, 0)); // red above blue
    EXPECT_EQ(driver.pixelAt({225, 225}), Color3B(0, 0, 255));
    EXPECT_EQ(driver.pixelAt({425, 125}), Color3B(0, 255, 0));
    EXPECT_EQ(driver.pixelAt({625, 125}), Color3B(255, 255, 0));
    EXPECT_EQ(driver.pixelAt({700, 200}), Color3B(0, 0, 0)); // clipped away
}

TEST(Render, NodesOffScreenAreNotDrawn) {
    TestDriver driver;
    Scene* scene = driver.run();
    for (int i = 0; i < 10; ++i) scene->addChild(Box({float(2000 + i * 10), 0}, {5, 5}, {255, 255, 255}));
    scene->addChild(Box({10, 10}, {5, 5}, {255, 255, 255}));
    Renderer* r = Director::Instance().getRenderer();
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
    for (float x = 640 - sz.width / 2; x < 640 + sz.width / 2 && !lit; x += 1)
        lit = driver.pixelAt({x, 360}).r > 128;
    EXPECT_TRUE(lit);
}
