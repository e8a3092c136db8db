// A screenshot test: the global tip is drawn and rises over the frames.
#include "ScreenFixture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {
// The topmost and bottommost rows (in picture rows, 0 at the top) holding a
// bright pixel, in a picture file.
std::pair<int, int> LitRows(const std::string& png) {
    SDL_Surface* raw = IMG_Load(png.c_str());
    if (!raw) return {-1, -1};
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    int top = -1, bottom = -1;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            Uint32 px = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
            Uint8 r, g, b;
            SDL_GetRGB(px, s->format, &r, &g, &b);
            if (g > 200 && r < 80) {
                if (top < 0) top = y;
                bottom = y;
            }
        }
    SDL_FreeSurface(s);
    return {top, bottom};
}
} // namespace

TEST(TipsScreenshot, TheGlobalTipRisesOverTheScreen) {
    ScreenFixture f;
    // A connect scene, so that the first frame shows no tip of its own.
    MainScene::GetServices().scenes[1] = [] { return std::make_shared<LoggingScene>("connect"); };
    engine::Scene* scene = f.driver.run(MainScene::createScene());
    auto* root = static_cast<MainScene*>(scene->getChildren().at(0).get());
    TipsNews tip("Rising tip", {0, 255, 0});
    root->AddTips(&tip);
    // Keep the pictures when a folder is named, for a person to look at.
    const char* keep = std::getenv("MARCHFOLD_SCREENSHOT_DIR");
    std::string dir = keep && *keep ? keep : f.driver.tempDir();
    std::string early = dir + "/tips_rising_0.png", late = dir + "/tips_rising_1.png";
    f.driver.frames(3);
    ASSERT_TRUE(f.driver.screenshot(early));
    f.driver.advance(2.5f);
    ASSERT_TRUE(f.driver.screenshot(late));
    auto [top0, bottom0] = LitRows(early);
    auto [top1, bottom1] = LitRows(late);
    ASSERT_GE(top0, 0) << "the tip text is not drawn";
    ASSERT_GE(top1, 0);
    // Half of the 5 s rise: about 140 units higher (rows count downwards).
    EXPECT_NEAR(top0 - top1, 140, 12);
    EXPECT_NEAR(bottom0 - bottom1, 140, 12);
    f.driver.advance(3.0f);
    EXPECT_EQ(root->GetTipCount(), 0u);
}
