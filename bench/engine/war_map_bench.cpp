// One frame (update and draw) of a full war map, offscreen: the largest
// map pattern of res/xml/pattern.xml with its border, drawn at the view
// scale 1.3 from the shipped pictures. Ground, ground marks, roads and
// decorations sit in one layer rendered to texture; half of the cells are
// under fog, which changes at every war tick (every 9th frame); 150 army
// sprites walk across the map. The map is built here from the cell geometry
// of the war map (108 x 54 diamonds, rows 27 apart), without the war view
// code.
//
// Cases: a still view and a scrolling one (the fog drawn live); the fog
// rendered to texture as well (redrawn at each tick); nothing rendered to
// texture (only the scaled copies of the pictures). Each reports the median,
// 90th percentile and mean frame in milliseconds as counters; the Google
// Benchmark time is the mean. MARCHFOLD_BENCH_SHOT=folder saves the last
// frame of each case there, to see what was measured.
#include "FrameTimes.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/renderer.h"
#include "engine/sprite.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace {

constexpr float kViewScale = 1.3f;
constexpr float kCellWidth = 108, kRowHeight = 27;
// The border drawn around a pattern's cells, in cells and rows.
constexpr int kBorderCells = 3, kBorderRows = 5;
constexpr int kArmies = 150;

struct MapSize {
    int width = 0, height = 0;
};

// The largest pattern (by cell count) of the pattern table.
MapSize LargestPattern() {
    MapSize best;
    auto text = engine::FileUtils::Instance().getDataFromFile("xml/pattern.xml");
    if (!text) return best;
    std::regex size(R"re(width="(\d+)" height="(\d+)")re");
    for (std::sregex_iterator it(text->begin(), text->end(), size), end; it != end; ++it) {
        MapSize s{std::stoi((*it)[1]), std::stoi((*it)[2])};
        if (s.width * s.height > best.width * best.height) best = s;
    }
    return best;
}

engine::Vec2 CellCentre(int x, int y) {
    return {float(x) * kCellWidth + ((y & 1) != 0 ? kCellWidth / 2 : 0.f), float(y) * kRowHeight};
}

std::shared_ptr<engine::Sprite> At(const std::string& picture, engine::Vec2 p, engine::Vec2 anchor = {0.5f, 0.5f}) {
    auto s = engine::Sprite::create(picture);
    s->setAnchorPoint(anchor);
    s->setPosition(p);
    return s;
}

// An army that walks back and forth along its row.
struct Army : engine::Sprite {
    float speed = 40, from = 0, to = 0;
    void update(float dt) override {
        float x = getPositionX() + speed * dt;
        if (x < from || x > to) speed = -speed;
        setPositionX(std::clamp(x, from, to));
    }
};

struct WarMap {
    std::shared_ptr<engine::Node> root;
    std::shared_ptr<engine::Node> land; // ground, marks, roads, decorations
    std::shared_ptr<engine::Node> fog;
    std::vector<std::shared_ptr<engine::Sprite>> fogCells;
    engine::Size pixels;
    std::size_t sprites = 0;
};

WarMap BuildMap(MapSize size, bool landToTexture, bool fogToTexture) {
    WarMap m;
    std::mt19937 random(7);
    m.root = engine::Node::create();
    m.root->setScale(kViewScale);
    m.land = engine::Node::create();
    m.land->setRenderToTexture(landToTexture);
    m.root->addChild(m.land, 0);
    m.fog = engine::Node::create();
    m.fog->setRenderToTexture(fogToTexture);
    m.root->addChild(m.fog, 10100);
    for (int y = -kBorderRows; y < size.height + kBorderRows; ++y)
        for (int x = -kBorderCells; x < size.width + kBorderCells; ++x) {
            engine::Vec2 p = CellCentre(x, y);
            m.land->addChild(At("surface.png", p), 0);
            unsigned roll = random() % 100;
            if (roll < 8) {
                m.land->addChild(At("surfaceZ" + std::to_string(random() % 7) + ".png", p, {0.5f, 0.25f}), 1);
            } else if (roll < 18) {
                m.land->addChild(At("line" + std::to_string(1 + random() % 15) + ".png", p), 1);
            } else if (roll < 63) {
                m.land->addChild(At("decorate" + std::to_string(random() % 27) + ".png", p, {0.5f, 0.25f}),
                                 int(10000 - p.y));
            }
            auto fog = At("see.png", p);
            fog->setVisible(random() % 2 == 0);
            m.fog->addChild(fog, 0);
            m.fogCells.push_back(fog);
        }
    for (int i = 0; i < kArmies; ++i) {
        auto a = std::make_shared<Army>();
        a->setTexture(i % 2 ? "hero0.png" : "soldier100.png");
        int y = int(random() % unsigned(size.height));
        engine::Vec2 p = CellCentre(int(random() % unsigned(size.width)), y);
        a->setPosition(p);
        a->from = 0;
        a->to = float(size.width) * kCellWidth;
        a->speed = 20.f + float(random() % 60);
        m.root->addChild(a, int(10000 - p.y));
        a->scheduleUpdate();
    }
    m.pixels = engine::Size(float(size.width + 2 * kBorderCells) * kCellWidth,
                            float(size.height + 2 * kBorderRows) * kRowHeight);
    m.sprites = m.land->getChildrenCount() + m.fog->getChildrenCount() + kArmies;
    return m;
}

// scroll: units per frame the view moves (0 for a still view); fogEvery:
// frames between two fog changes (a war tick every 0.3 s at 30 frames a
// second), 0 for none.
void WarMapFrame(benchmark::State& state, const char* name, bool landToTexture, bool fogToTexture,
                 engine::Vec2 scroll, int fogEvery) {
    engine::Director& d = engine::Director::Instance();
    d.setDesignResolution(1280, 720);
    if (!d.initOffscreen()) {
        state.SkipWithError("no offscreen back end");
        return;
    }
    engine::FileUtils::Instance().addSearchPath(MARCHFOLD_RES_DIR);
    MapSize size = LargestPattern();
    if (size.width == 0) {
        state.SkipWithError("no map pattern found");
        return;
    }
    WarMap m = BuildMap(size, landToTexture, fogToTexture);
    auto scene = engine::Scene::create();
    scene->addChild(m.root);
    d.runWithScene(scene);
    // The view starts in the middle of the map.
    engine::Vec2 view(640 - m.pixels.width * kViewScale / 2, 360 - m.pixels.height * kViewScale / 2);
    const engine::Vec2 low(1280 - m.pixels.width * kViewScale, 720 - m.pixels.height * kViewScale);
    m.root->setPosition(view);
    d.step(1.f / 30.f); // first frame: sorting, textures, the first bake
    std::mt19937 random(11);
    std::vector<double> ms;
    long frame = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (scroll.x != 0 || scroll.y != 0) {
            view = view + scroll;
            if (view.x > 0 || view.x < low.x) scroll.x = -scroll.x;
            if (view.y > 0 || view.y < low.y) scroll.y = -scroll.y;
            m.root->setPosition(view);
        }
        if (fogEvery > 0 && ++frame % fogEvery == 0) {
            // A tick: some cells come into sight and others fall under fog.
            for (int i = 0; i < 200; ++i) {
                auto& f = m.fogCells[random() % m.fogCells.size()];
                f->setVisible(!f->isVisible());
            }
        }
        d.step(1.f / 30.f);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    // MARCHFOLD_BENCH_SHOT=folder saves the last frame of each case there.
    if (const char* folder = std::getenv("MARCHFOLD_BENCH_SHOT"))
        d.saveScreenshot(std::string(folder) + "/" + name + ".png");
    state.counters["sprites"] = double(m.sprites);
    state.counters["map_w"] = size.width;
    state.counters["map_h"] = size.height;
    ReportMilliseconds(state, ms);
    d.shutdown();
}

void BM_WarMapStill(benchmark::State& s) { WarMapFrame(s, "still", true, false, {0, 0}, 9); }
void BM_WarMapScrolling(benchmark::State& s) { WarMapFrame(s, "scrolling", true, false, {6, 3}, 9); }
void BM_WarMapFogToTexture(benchmark::State& s) { WarMapFrame(s, "fog_to_texture", true, true, {0, 0}, 9); }
void BM_WarMapNothingToTexture(benchmark::State& s) { WarMapFrame(s, "nothing_to_texture", false, false, {0, 0}, 9); }
BENCHMARK(BM_WarMapStill)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_WarMapScrolling)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_WarMapFogToTexture)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_WarMapNothingToTexture)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace
