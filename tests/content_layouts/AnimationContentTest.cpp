// The animation layouts, loaded as the screens load them: every animation
// the screens play by name is in its layout's timeline and can be played,
// the widgets the screens look up are there, and every soldier kind of the
// data has its figure and its hit effect.
#include "ContentTables.h"

#include "data/XmlManager.h"
#include "engine/layout.h"
#include "engine/sprite.h"
#include "engine/testing/test_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class AnimationContent : public ::testing::Test {
protected:
    engine::TestDriver driver;
    void SetUp() override { engine::ClearLayoutCache(); }
};

// Loads an animation layout and checks that its timeline holds the named
// animations, each a time range that can be played.
void ExpectAnimations(const std::string& file, const std::vector<std::string>& names) {
    engine::AnimatedLayout a = engine::LoadAnimatedLayout(file);
    ASSERT_NE(a.node, nullptr) << file << " cannot be loaded";
    ASSERT_NE(a.timeline, nullptr) << file << " has no timeline";
    const auto& all = a.timeline->getAnimations();
    for (const std::string& name : names) {
        auto it = all.find(name);
        if (it == all.end()) {
            ADD_FAILURE() << file << " has no animation " << name;
            continue;
        }
        EXPECT_GT(it->second.end, it->second.start) << file << ": animation " << name << " is empty";
        EXPECT_TRUE(a.timeline->play(name, false)) << file << ": " << name;
    }
}

TEST_F(AnimationContent, AnimationLayoutsHoldTheirNamedAnimationsAndWidgets) {
    auto rows = tables::ReadTable("animation_layouts.tsv");
    ASSERT_GE(rows.size(), 14u) << "the animation table is missing or cut short";
    for (const auto& row : rows) {
        ASSERT_GE(row.size(), 2u);
        ExpectAnimations(row[0], tables::Split(row[1]));
        engine::NodePtr root = engine::LoadLayout(row[0]);
        if (!root) continue;
        for (const std::string& widget : tables::Split(row.size() > 2 ? row[2] : ""))
            EXPECT_TRUE(tables::IsKind(root->getChildByName(widget), "text")) << row[0] << ": no text " << widget;
    }
}

TEST_F(AnimationContent, EverySoldierKindHasItsFigureAndHitAnimations) {
    XmlManager& xml = *XmlManager::Instance();
    xml.Reset();
    ASSERT_TRUE(xml.LoadFromFolder(tables::SourceDir() + "/res"));
    ASSERT_FALSE(xml.Soldiers().empty());
    for (const auto& [kind, soldier] : xml.Soldiers()) {
        SCOPED_TRACE("soldier kind " + std::to_string(kind));
        ExpectAnimations(soldier.animation,
                         {"wait1", "wait2", "wait3", "wait4", "attack1", "attack2", "attack3", "attack4"});
        ExpectAnimations(soldier.hitAnimation, {"animation0"});
    }
    xml.Reset();
}

// Directions 1 to 4 are up-right, down-right, down-left and up-left: the up
// ones show the figure's back, the left ones mirror it.
struct Facing {
    int direction;
    const char* view;
    float scaleX;
};
const Facing kFacings[] = {{1, "/back_", 1.f}, {2, "/front_", 1.f}, {3, "/front_", -1.f}, {4, "/back_", -1.f}};

// Plays one animation of a figure layout and returns its figure sprite.
engine::Sprite* PlayFigure(engine::AnimatedLayout& a, const std::string& name) {
    if (!a.node || !a.timeline || !a.timeline->play(name, true)) return nullptr;
    return dynamic_cast<engine::Sprite*>(a.node->getChildByName("Sprite_figure"));
}

TEST_F(AnimationContent, FiguresFaceTheDirectionOfTheirAnimation) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> figures = {
        {"animation/armyHero.csb", {"wait", "move"}},
        {"animation/armyTransport.csb", {"wait", "move"}},
        {"animation/soldier100.csb", {"wait", "attack"}},
        {"animation/soldier202.csb", {"wait", "attack"}},
        {"animation/soldier300.csb", {"wait", "attack"}},
    };
    for (const auto& [file, bases] : figures) {
        engine::AnimatedLayout a = engine::LoadAnimatedLayout(file);
        for (const std::string& base : bases)
            for (const Facing& f : kFacings) {
                const std::string name = base + std::to_string(f.direction);
                engine::Sprite* fig = PlayFigure(a, name);
                ASSERT_NE(fig, nullptr) << file << " " << name;
                EXPECT_NE(fig->getSpriteFrameName().find(f.view), std::string::npos)
                    << file << " " << name << " shows " << fig->getSpriteFrameName();
                EXPECT_EQ(fig->getScaleX(), f.scaleX) << file << " " << name;
                // The figure moves on to its next frame within the animation.
                const std::string first = fig->getSpriteFrameName();
                const auto& range = a.timeline->getAnimations().at(name);
                a.timeline->step((range.end - range.start) * 0.75f);
                EXPECT_NE(fig->getSpriteFrameName(), first) << file << " " << name << " does not move";
                EXPECT_EQ(fig->getScaleX(), f.scaleX) << file << " " << name << " flips while playing";
            }
    }
}

TEST_F(AnimationContent, AnAttackPlayedOnceEndsAndCallsBack) {
    engine::AnimatedLayout a = engine::LoadAnimatedLayout("animation/soldier101.csb");
    ASSERT_NE(a.timeline, nullptr);
    int ends = 0;
    a.timeline->setAnimationEndCallFunc("attack3", [&ends] { ++ends; });
    ASSERT_TRUE(a.timeline->play("attack3", false));
    for (int i = 0; i < 60 && a.timeline->isPlaying(); ++i) a.timeline->step(1.f / 30.f);
    EXPECT_FALSE(a.timeline->isPlaying()) << "an attack lasts less than two seconds";
    EXPECT_EQ(ends, 1);
    // It stops on its own last frame, not on the next animation's first one.
    auto* fig = dynamic_cast<engine::Sprite*>(a.node->getChildByName("Sprite_figure"));
    ASSERT_NE(fig, nullptr);
    EXPECT_NE(fig->getSpriteFrameName().find("front_attack"), std::string::npos) << fig->getSpriteFrameName();
    EXPECT_EQ(fig->getScaleX(), -1.f);
}

} // namespace
