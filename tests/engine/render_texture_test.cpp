// Drawing speed without changing what is drawn: render to texture, scaled
// copies of pictures, and batches of one texture, each against the plain
// drawing of the same scene.
#include "engine/backend.h"
#include "engine/director.h"
#include "engine/render_texture.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "engine/testing/test_driver.h"
#include "engine/text.h"
#include "engine/widget.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

using namespace engine;

namespace {

// Every pixel of the last frame.
std::vector<Uint32> Frame() {
    auto* b = static_cast<OffscreenBackend*>(Director::Instance().getBackend());
    SDL_Surface* s = b->surface();
    std::vector<Uint32> out;
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        out.insert(out.end(), row, row + s->w);
    }
    return out;
}

// Pixels whose colour differs by more than `slack` in some channel.
int Differences(const std::vector<Uint32>& a, const std::vector<Uint32>& b, int slack = 0) {
    int n = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        for (int shift : {0, 8, 16})
            if (std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)) > slack) {
                ++n;
                break;
            }
    return n;
}

// A ground of shipped pictures at the war map's scale: an opaque backdrop,
// tiles, decorations, a tinted and a half-transparent one, a label.
std::shared_ptr<Node> Land() {
    auto land = Node::create();
    auto back = Panel::create();
    back->setBackGroundColorType(BackGroundColorType::Solid);
    back->setBackGroundColor({20, 60, 30});
    back->setContentSize({1400, 800});
    back->setPosition(-50, -50);
    land->addChild(back, -1);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 10; ++x) {
            auto s = Sprite::create("surface.png");
            s->setPosition(float(x) * 108 + (y % 2 ? 54.f : 0.f), float(y) * 27);
            land->addChild(s);
            if ((x + y) % 5 == 0) {
                auto d = Sprite::create("decorate" + std::to_string((x * 7 + y) % 27) + ".png");
                d->setAnchorPoint({0.5f, 0.25f});
                d->setPosition(s->getPosition());
                if (y % 3 == 0) d->setColor({255, 120, 120});
                if (y % 4 == 0) d->setOpacity(128);
                land->addChild(d, 10000 - int(s->getPositionY()));
            }
        }
    auto label = Text::create("ground", "Consolas", 30);
    label->setName("Text_label");
    label->setPosition(300, 300);
    land->addChild(label, 20000);
    land->setScale(1.3f);
    return land;
}

} // namespace

TEST(RenderToTexture, DrawsWhatTheNodesWouldAndRedrawsOnlyOnChange) {
    TestDriver driver;
    Scene* scene = driver.run();
    auto land = Land();
    land->setPosition(-40, -30);
    scene->addChild(land);
    driver.frames(1);
    const auto plain = Frame();

    land->setRenderToTexture(true);
    driver.frames(1);
    EXPECT_EQ(Differences(plain, Frame()), 0);
    const RenderTexture* tiles = land->getRenderTexture();
    ASSERT_NE(tiles, nullptr);
    const auto drawn = tiles->redrawCount();
    EXPECT_GT(drawn, 0u);
    EXPECT_GT(tiles->tileCount(), 1u);

    // Frames and moves of the node itself draw no tile again.
    driver.frames(3);
    land->setPosition(-60, -10);
    driver.frames(1);
    EXPECT_EQ(tiles->redrawCount(), drawn);
    land->setRenderToTexture(false);
    driver.frames(1);
    const auto movedPlain = Frame();
    land->setRenderToTexture(true);
    tiles = land->getRenderTexture();
    driver.frames(1);
    EXPECT_EQ(Differences(movedPlain, Frame()), 0);

    // A change inside is drawn: a hidden decoration, a new text.
    const auto before = tiles->redrawCount();
    land->getChildren().back()->setVisible(false);
    FindAs<Text>(land.get(), "Text_label")->setString("changed");
    driver.frames(1);
    EXPECT_GT(tiles->redrawCount(), before);
    const auto changed = Frame();
    land->setRenderToTexture(false);
    driver.frames(1);
    EXPECT_EQ(Differences(Frame(), changed), 0);
}

TEST(RenderToTexture, AChangeRedrawsOnlyTheTilesItTouches) {
    // The land covers 3 x 2 tiles on screen; a tree stands inside the
    // bottom-left one (screen pixels 130 to about 200).
    struct Case {
        const char* change;
        std::function<void(Sprite&)> apply;
        unsigned long long tiles;
    } cases[] = {
        {"tinted", [](Sprite& tree) { tree.setColor({90, 90, 255}); }, 1},
        {"hidden", [](Sprite& tree) { tree.setVisible(false); }, 1},
        {"moved into the next tile", [](Sprite& tree) { tree.setPositionX(500); }, 2},
        {"taken away", [](Sprite& tree) { tree.removeFromParent(); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        TestDriver driver;
        Scene* scene = driver.run();
        auto land = Land();
        auto tree = Sprite::create("decorate3.png");
        tree->setPosition(100, 100);
        land->addChild(tree, 30000);
        land->setRenderToTexture(true);
        scene->addChild(land);
        driver.frames(1);
        const RenderTexture* tiles = land->getRenderTexture();
        ASSERT_EQ(tiles->tileCount(), 6u);
        const auto before = tiles->redrawCount();
        c.apply(*tree);
        driver.frames(1);
        EXPECT_EQ(tiles->redrawCount() - before, c.tiles);
        // What the tiles show now is what drawing every node would.
        const auto partly = Frame();
        land->setRenderToTexture(false);
        driver.frames(1);
        EXPECT_EQ(Differences(partly, Frame()), 0);
    }
}

TEST(RenderToTexture, SeeThroughLayersBlendAsTheirPicturesWould) {
    TestDriver driver;
    Scene* scene = driver.run();
    scene->addChild(Land());
    // Fog over the land: see-through pictures over nothing in their layer.
    auto fog = Node::create();
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 14; ++x)
            if ((x * 3 + y) % 4 != 0) {
                auto f = Sprite::create("see.png");
                f->setPosition(float(x) * 108 + (y % 2 ? 54.f : 0.f), float(y) * 27);
                fog->addChild(f);
            }
    fog->setScale(1.3f);
    fog->setOpacity(200);
    scene->addChild(fog);
    driver.frames(1);
    const auto plain = Frame();
    fog->setRenderToTexture(true);
    driver.frames(1);
    // Blending into a clear tile and dividing the alpha out again rounds
    // (SDL blends see-through pixels with 8-bit shifts): a dozen levels at
    // most, on few pixels more than four.
    const auto baked = Frame();
    EXPECT_EQ(Differences(plain, baked, 12), 0);
    EXPECT_LT(Differences(plain, baked, 4), int(plain.size() / 1000));
}

TEST(RenderToTexture, SurvivesANewRendererAndAScaleChange) {
    TestDriver driver;
    Scene* scene = driver.run();
    auto land = Land();
    land->setRenderToTexture(true);
    scene->addChild(land);
    driver.frames(1);
    // A new back end: the old tiles went with the old renderer.
    Director::Instance().initOffscreen();
    driver.frames(1);
    land->setScale(1.0f);
    driver.frames(1);
    const auto small = Frame();
    land->setRenderToTexture(false);
    driver.frames(1);
    EXPECT_EQ(Differences(small, Frame()), 0);
}

TEST(ScaledPictures, AreScaledOnceAndDrawnAsTheyWouldBe) {
    TestDriver driver;
    Scene* scene = driver.run();
    Renderer* r = Director::Instance().getRenderer();
    ASSERT_TRUE(r->isSoftware());
    auto s = Sprite::create("surface.png");
    s->setScale(2.0f);
    s->setPosition(640, 360);
    scene->addChild(s);
    driver.frames(1);
    EXPECT_EQ(r->getScaledCount(), 1u);
    const std::size_t bytes = r->getScaledBytes();
    driver.frames(5);
    EXPECT_EQ(r->getScaledCount(), 1u);
    EXPECT_EQ(r->getScaledBytes(), bytes);
    // The picture covers its scaled box: its centre and near its corners of
    // the diamond's middle row are drawn, beyond the box nothing is.
    Size box = s->getContentSize();
    EXPECT_NE(driver.pixelAt({640, 360}), Color3B(0, 0, 0));
    EXPECT_NE(driver.pixelAt({640 - box.width + 4, 360}), Color3B(0, 0, 0));
    EXPECT_EQ(driver.pixelAt({640 - box.width - 4, 360}), Color3B(0, 0, 0));
    // At its own size no copy is made.
    s->setScale(1.0f);
    driver.frames(1);
    EXPECT_EQ(r->getScaledCount(), 1u);
}

TEST(Batching, DrawsWhatSeparateCopiesWould) {
    TestDriver driver;
    Scene* scene = driver.run();
    auto land = Land();
    land->setScale(1.0f); // the software renderer's geometry and its copies agree at the pictures' size
    scene->addChild(land);
    Renderer* r = Director::Instance().getRenderer();
    driver.frames(1);
    const auto copies = Frame();
    r->setBatching(true);
    driver.frames(1);
    const auto batched = Frame();
    r->setBatching(false);
    // Geometry is sampled at pixel centres and copies by whole pixels: a few
    // edge pixels may differ, the rest must not.
    EXPECT_LT(Differences(copies, batched, 8), int(copies.size() / 100));
}
