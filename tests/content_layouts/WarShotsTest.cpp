// Pictures of the war drawn from the war layouts, animations and pictures:
// a sample war map with the HUD (with and without a city's orders), and a
// battle in progress with heroes and soldier figures on its points. They are
// saved in the test's output folder (MF_SHOT_DIR) for a person to look at.
#include "SampleWar.h"

#include "LayoutSamples.h"

#include "engine/controls.h"
#include "engine/layout.h"
#include "engine/testing/test_driver.h"
#include "engine/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string Shot(const std::string& name) {
    std::filesystem::create_directories(MF_SHOT_DIR);
    return std::string(MF_SHOT_DIR) + "/" + name;
}

class WarShots : public ::testing::Test {
protected:
    engine::TestDriver driver;
    void SetUp() override { engine::ClearLayoutCache(); }
};

TEST_F(WarShots, WarMapWithTheHud) {
    engine::Scene* scene = driver.run();
    samples::SampleWar war(scene);
    for (const auto& city : war.cities()) {
        ASSERT_NE(city.widget, nullptr) << city.name;
        auto* name = dynamic_cast<engine::Text*>(city.widget->findByPath("Text_name"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->getString(), city.name);
        auto* flag = city.widget->findByPath("Text_flag");
        ASSERT_NE(flag, nullptr);
        EXPECT_EQ(flag->getChildrenCount(), 1u) << city.name << " has no flag";
    }
    driver.frames(7);
    EXPECT_TRUE(driver.screenshot(Shot("war_map.png")));
    war.showOrders();
    driver.frames(4);
    EXPECT_TRUE(driver.screenshot(Shot("war_map_orders.png")));
}

// Heroes with their soldiers on the points of a battle, as the battle view
// places them: a clone of Panel_unit at (15, 15) in the point panel and one
// figure under each of its twelve holders.
void FillBattle(engine::Node* root, int position) {
    const int kinds[] = {100, 101, 200, 201, 202, 203, 300, 100};
    engine::Node* unit = root->findByPath("Panel_win/Panel_unit");
    ASSERT_NE(unit, nullptr);
    for (int side = 0; side < 2; ++side) {
        // Layout 0 has side 0 on the right facing up-left (4), side 1 facing
        // down-right (2); layout 1 has side 0 on the left facing up-right (1),
        // side 1 facing down-left (3).
        const int direction = position == 0 ? (side == 0 ? 4 : 2) : (side == 0 ? 1 : 3);
        for (int point = 0; point < 7; ++point) {
            engine::Node* panel =
                root->findByPath("Panel_win/Panel_point" + std::to_string(side) + "_" + std::to_string(point));
            ASSERT_NE(panel, nullptr);
            engine::NodePtr u = unit->clone();
            u->setVisible(true);
            u->setPosition(15, 15);
            samples::FillTexts(u.get(), point + side * 3);
            const int kind = kinds[(point + side * 2) % 8];
            const int shown = 12 - (point * 3 + side) % 9;
            for (int i = 0; i < 12; ++i) {
                engine::AnimatedLayout fig =
                    engine::LoadAnimatedLayout("animation/soldier" + std::to_string(kind) + ".csb");
                ASSERT_NE(fig.node, nullptr);
                fig.timeline->play((point == 1 ? "attack" : "wait") + std::to_string(direction), point != 1);
                fig.node->setVisible(i < shown);
                u->findByPath("Text_" + std::to_string(i))->addChild(fig.node);
            }
            if (auto* type = dynamic_cast<engine::ImageView*>(u->findByPath("Image_attackType")))
                type->loadTexture("attackType" + std::to_string(point % 3) + ".png");
            panel->addChild(u);
        }
        const std::string city = "Panel_win/Panel_point" + std::to_string(side) + "_9";
        engine::Node* cityPanel = root->findByPath(city);
        ASSERT_NE(cityPanel, nullptr);
        if (auto* icon = dynamic_cast<engine::ImageView*>(cityPanel->findByPath("Image_icon")))
            icon->loadTexture("sCity" + std::to_string(direction) + ".png");
        engine::AnimatedLayout flag = engine::LoadAnimatedLayout("animation/flag" + std::to_string(side ? 4 : 0) + ".csb");
        flag.timeline->play("default", true);
        dynamic_cast<engine::Text*>(flag.node->getChildByName("Text_name"))->setString(side ? "cor" : "ali");
        cityPanel->findByPath("Text_flag")->addChild(flag.node);
    }
    // The player's selected point, and the damage of a hit rising over a point.
    if (auto* select = dynamic_cast<engine::Panel*>(root->findByPath("Panel_win/Panel_point0_2/Panel_select")))
        select->setBackGroundColor({0, 255, 0});
    root->findByPath("Panel_win/Panel_unitCommand")->setVisible(true);
    engine::Node* target = root->findByPath("Panel_win/Panel_point1_0");
    engine::AnimatedLayout hit = engine::LoadAnimatedLayout("animation/hitBlade.csb");
    hit.timeline->play("animation0", false);
    hit.node->setPosition(15, 15);
    target->addChild(hit.node);
    auto damage = engine::Text::create();
    damage->setFontName("Consolas");
    damage->setFontSize(30);
    damage->setTextColor({255, 0, 0});
    damage->setString("864");
    damage->setPosition(15, 75);
    target->addChild(damage);
    for (const char* city : {"Panel_win/Panel_point0_9", "Panel_win/Panel_point1_9"})
        for (const char* text : {"Text_soldier"})
            dynamic_cast<engine::Text*>(root->findByPath(std::string(city) + "/" + text))->setString("24200");
    samples::FillTexts(root->findByPath("Panel_win"), -1);
}

// The point and city panels of a battle layout, which must not overlap.
std::vector<engine::Node*> PointPanels(engine::Node* root) {
    std::vector<engine::Node*> out;
    for (int side = 0; side < 2; ++side)
        for (int point : {0, 1, 2, 3, 4, 5, 6, 7, 9})
            out.push_back(root->findByPath("Panel_win/Panel_point" + std::to_string(side) + "_" + std::to_string(point)));
    return out;
}

float Overlap(const engine::Node* a, const engine::Node* b) {
    engine::Rect ra = a->getBoundingBox(), rb = b->getBoundingBox();
    float w = std::min(ra.maxX(), rb.maxX()) - std::max(ra.minX(), rb.minX());
    float h = std::min(ra.maxY(), rb.maxY()) - std::max(ra.minY(), rb.minY());
    return w > 0 && h > 0 ? w * h : 0;
}

TEST_F(WarShots, BattleInProgressInBothOrientations) {
    for (int position = 0; position < 2; ++position) {
        engine::Scene* scene = driver.run();
        engine::NodePtr root = engine::LoadLayout("war/UiScene_Battlefield" + std::to_string(position) + ".csb");
        ASSERT_NE(root, nullptr);
        scene->addChild(root);
        std::vector<engine::Node*> panels = PointPanels(root.get());
        for (std::size_t i = 0; i < panels.size(); ++i) {
            ASSERT_NE(panels[i], nullptr);
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_EQ(Overlap(panels[i], panels[j]), 0.f)
                    << "layout " << position << ": " << panels[i]->getName() << " overlaps " << panels[j]->getName();
            engine::Rect r = panels[i]->getBoundingBox();
            EXPECT_TRUE(r.minX() >= 0 && r.minY() >= 0 && r.maxX() <= 1280 && r.maxY() <= 676)
                << "layout " << position << ": " << panels[i]->getName() << " is not on the field below the top bar";
        }
        FillBattle(root.get(), position);
        driver.frames(3);
        EXPECT_TRUE(driver.screenshot(Shot("battle" + std::to_string(position) + ".png")));
    }
}

} // namespace
