// Draws every war dialog with sample rows and checks its geometry: what a
// dialog shows lies on the screen, and what a filled row shows lies inside
// the row, so no text spills over its neighbour. The pictures are saved in
// the test's output folder (MF_SHOT_DIR) for a person to look at.
#include "LayoutSamples.h"

#include "engine/layout.h"
#include "engine/testing/test_driver.h"
#include "engine/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

namespace {

// Each path becomes one test and one picture, both named after the part behind the folder, so two
// entries may not agree in that part. Dialogs that ListsOf does not know, such as
// war/UiScene_ArmyMove.csb, get no rows and are checked against the screen alone.
const char* kDialogs[] = {
    "comm/MessBoxDialog.csb",          "war/GameSceneUi.csb",          "war/UiScene_ArmyMove.csb",
    "war/UiScene_CityInterior.csb",    "war/UiScene_Agent.csb",        "war/UiScene_CityChange.csb",
    "war/UiScene_CityOutArmy0.csb",    "war/UiScene_CityOutArmy1.csb", "war/UiScene_Battlefield0.csb",
    "war/UiScene_Battlefield1.csb",    "war/UiScene_BattlefieldHero.csb", "war/UiScene_BattlefieldInfo.csb",
    "war/UiScene_End.csb",             "war/UiScene_PowerInfo.csb",
};

std::string ShotPath(const std::string& file) {
    std::filesystem::create_directories(MF_SHOT_DIR);
    // "war/UiScene_End.csb" is saved as "UiScene_End.png". Without a slash, npos + 1 wraps to 0
    // and the whole name is kept.
    std::string name = file.substr(file.find('/') + 1);
    return std::string(MF_SHOT_DIR) + "/" + name.substr(0, name.find('.')) + ".png";
}

// The box of `n` in the space of `frame` (both in one tree).
engine::Rect BoxIn(const engine::Node* n, const engine::Node* frame) {
    engine::Size s = n->getContentSize();
    engine::Vec2 a = frame->convertToNodeSpace(n->convertToWorldSpace({0, 0}));
    engine::Vec2 b = frame->convertToNodeSpace(n->convertToWorldSpace({s.width, s.height}));
    // A mirrored node swaps its corners; the smaller coordinate and the absolute difference give
    // the same box either way.
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// `box` starts at the origin of the space `r` is in. With the default slack, a right edge at 201
// passes for a width of 200 and one at 201.5 fails.
bool Inside(const engine::Rect& r, engine::Size box, float slack = 1.f) {
    return r.minX() >= -slack && r.minY() >= -slack && r.maxX() <= box.width + slack &&
           r.maxY() <= box.height + slack;
}

std::string Describe(const engine::Node* n) {
    auto* t = dynamic_cast<const engine::Text*>(n);
    return (n->getName().empty() ? std::string("(unnamed)") : n->getName()) + (t ? " \"" + t->getString() + "\"" : "");
}

class LayoutShots : public ::testing::TestWithParam<const char*> {
protected:
    engine::TestDriver driver;
};

TEST_P(LayoutShots, FilledDialogStaysOnScreenAndInItsRows) {
    const std::string file = GetParam();
    engine::ClearLayoutCache();
    engine::NodePtr root = engine::LoadLayout(file);
    ASSERT_NE(root, nullptr) << file;
    engine::Scene* scene = driver.run();
    scene->addChild(root);
    std::vector<engine::Node*> rows = samples::FillLists(root.get(), file);
    // The rows are cloned by now, so this fills what lies outside the lists, the templates
    // included.
    samples::FillTexts(root.get(), -1);
    driver.frames(2);

    std::vector<engine::Node*> shown;
    samples::CollectShown(root.get(), shown);
    // Rows are not in `shown`, so one that lies beyond its list's visible part does not count as
    // off the screen.
    for (engine::Node* n : shown)
        EXPECT_TRUE(Inside(BoxIn(n, scene), {1280, 720})) << file << ": " << Describe(n) << " is off the screen";
    for (engine::Node* row : rows) {
        std::vector<engine::Node*> parts;
        samples::CollectShown(row, parts);
        for (engine::Node* n : parts)
            EXPECT_TRUE(Inside(BoxIn(n, row), row->getContentSize()))
                << file << ": " << Describe(n) << " spills out of its row " << row->getName();
    }
    // A failed EXPECT does not end the test, so a dialog with bad geometry gets its picture too.
    EXPECT_TRUE(driver.screenshot(ShotPath(file)));
}

INSTANTIATE_TEST_SUITE_P(WarDialogs, LayoutShots, ::testing::ValuesIn(kDialogs),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string n = info.param;
                             n = n.substr(n.find('/') + 1);
                             n = n.substr(0, n.find('.'));
                             // GoogleTest advises against underscores in test names:
                             // "war/UiScene_End.csb" runs as "UiSceneEnd".
                             n.erase(std::remove(n.begin(), n.end(), '_'), n.end());
                             return n;
                         });

} // namespace
