// Layout files: any bytes must give a tree (or null) without a crash, and the
// tree must survive cloning, a frame of drawing and its timeline's animations.
#include "engine/director.h"
#include "engine/layout.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string xml(reinterpret_cast<const char*>(data), size);
    // Picture names are looked up as files; keep the fuzzer away from device
    // and process files.
    for (const char* bad : {"/dev", "/proc", "/sys"})
        if (xml.find(bad) != std::string::npos) return 0;
    static bool ready = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        engine::Director::Instance().initOffscreen();
        return true;
    }();
    (void)ready;
    engine::NodePtr root = engine::ParseLayout(xml, "fuzz.csb");
    if (!root) return 0;
    engine::NodePtr copy = root->clone();
    auto scene = engine::Scene::create();
    scene->addChild(copy);
    engine::Director::Instance().runWithScene(scene);
    if (auto timeline = engine::ParseTimeline(xml, "fuzz.csb")) {
        copy->runAction(timeline);
        for (auto& [name, animation] : timeline->getAnimations()) {
            timeline->play(name, true);
            engine::Director::Instance().step(0.1f);
        }
    }
    engine::Director::Instance().step(0.1f);
    engine::Director::Instance().runWithScene(nullptr);
    return 0;
}
