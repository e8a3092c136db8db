// One frame (update of actions and scheduled nodes, then drawing) of a scene
// of 20 000 sprites of which one screenful is visible, offscreen. Run with
// opaque pictures (ground tiles) and with pictures that need blending.
#include "engine/director.h"
#include "engine/renderer.h"
#include "engine/sprite.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// A 32 x 32 picture written to a temporary file; with holes, some pixels
// are fully transparent.
std::string MakePicture(bool holes) {
    std::string path = "/tmp/marchfold-bench-" + std::to_string(::getpid()) + (holes ? "-a" : "-o") + ".png";
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            Uint8 a = holes && (x + y) % 7 == 0 ? 0 : 255;
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                SDL_MapRGBA(s->format, Uint8(x * 8), Uint8(y * 8), 128, a);
        }
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
}

struct Ticker : engine::Node {
    void update(float dt) override { t += dt; }
    float t = 0;
};

void Frame20000Sprites(benchmark::State& state, bool holes) {
    engine::Director& d = engine::Director::Instance();
    d.setDesignResolution(1280, 720);
    if (!d.initOffscreen()) {
        state.SkipWithError("no offscreen back end");
        return;
    }
    std::string pic = MakePicture(holes);
    auto scene = engine::Scene::create();
    // A map of 200 x 100 cells of 32 units: 6400 x 3200, of which the
    // 1280 x 720 screen shows 40 x 23 cells (about 940 sprites).
    auto map = engine::Node::create();
    scene->addChild(map);
    const int cols = 200, rows = 100;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) {
            auto s = engine::Sprite::create(pic);
            s->setPosition(16.f + 32.f * float(x), 16.f + 32.f * float(y));
            map->addChild(s, 10000 - y);
        }
    auto ticker = std::make_shared<Ticker>();
    scene->addChild(ticker);
    ticker->scheduleUpdate();
    d.runWithScene(scene);
    d.step(1.f / 30.f); // first frame: sorting and texture upload
    engine::Renderer* r = d.getRenderer();
    unsigned long long draws = 0, frames = 0;
    for (auto _ : state) {
        auto before = r->getDrawCount();
        d.step(1.f / 30.f);
        draws += r->getDrawCount() - before;
        ++frames;
    }
    state.counters["sprites"] = double(cols * rows);
    state.counters["drawn_per_frame"] = frames ? double(draws) / double(frames) : 0;
    d.shutdown();
    std::remove(pic.c_str());
}

void BM_Frame20000OpaqueSprites(benchmark::State& state) { Frame20000Sprites(state, false); }
void BM_Frame20000BlendedSprites(benchmark::State& state) { Frame20000Sprites(state, true); }
BENCHMARK(BM_Frame20000OpaqueSprites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame20000BlendedSprites)->Unit(benchmark::kMillisecond);

} // namespace
