/*
 * Feeds small XML layouts to the parser and checks the node tree, the timeline and the results for
 * bad input. The same text is parsed twice, by ParseLayout for the nodes and by ParseTimeline for
 * the animations, and the two meet when the timeline runs as an action on the root and moves its
 * targets, named by path. Time passes for a timeline once play has picked an animation and actions
 * are stepped, either by hand with stepActions or through the driver's frames.
 */
#include "engine/layout.h"

#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/report.h"
#include "engine/sprite.h"
#include "engine/testing/test_driver.h"
#include "engine/text.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace engine;

namespace {
// Both animations share one time axis: "default" covers 0 to 1 and "wait1" covers 1 to 2. In the
// first range x goes from 0 to 100; in the second x stays at 100 while y goes from 50 to 150, so a
// test can tell which range is playing. The opacity keys are listed with the later one first, so
// right values depend on time order, not file order.
const char* kLayout = R"(<?xml version="1.0"?>
<Layout width="1280" height="720">
  <Panel name="Panel_win" x="640" y="360" anchor="0.5,0.5" width="600" height="400" bgColor="20,30,40" touch="true">
    <Text name="Text_title" x="300" y="380" text="Title" fontSize="30" textColor="255,0,0" hAlign="center"/>
    <Button name="Button_back" x="50" y="30" width="80" height="40" title="Back" tag="3"/>
    <TextField name="TextField_1" x="300" y="200" width="300" height="40" password="true" maxLength="8"/>
    <CheckBox name="CheckBox_a" x="20" y="100" width="30" height="30" selected="true"/>
    <Slider name="Slider_0" x="300" y="100" width="200" height="20" percent="40"/>
    <LoadingBar name="LoadingBar_speed" x="300" y="60" width="200" height="10" percent="25" direction="right"/>
    <ListView name="ListView_select" x="10" y="150" width="200" height="200" margin="4" direction="vertical"/>
    <Panel name="Panel_row" width="200" height="50" visible="false"><Text name="Text_name" text="row"/></Panel>
    <Node name="Node_anim"><Sprite name="Sprite_fig" x="0" y="0"/></Node>
  </Panel>
  <Timeline>
    <Animation name="default" start="0" end="1"/>
    <Animation name="wait1" start="1" end="2"/>
    <Track target="Panel_win/Node_anim" property="position">
      <Key time="0" value="0,0"/>
      <Key time="1" value="100,50"/>
      <Key time="2" value="100,150"/>
    </Track>
    <Track target="Panel_win/Node_anim" property="opacity">
      <Key time="1" value="0"/>
      <Key time="0" value="255"/>
    </Track>
  </Timeline>
</Layout>)";
} // namespace

// Expected values are the attributes of kLayout in typed form, for example "255,0,0" as a Color3B
// and direction="right" as an enum value. Where a lookup is followed by ASSERT_NE, a missing
// widget ends the test before its pointer is used.
TEST(Layout, BuildsWidgetsWithTheirKindsAndProperties) {
    NodePtr root = ParseLayout(kLayout, "test.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getContentSize(), Size(1280, 720));
    auto* win = FindAs<Panel>(root.get(), "Panel_win");
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->getContentSize(), Size(600, 400));
    EXPECT_EQ(win->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(win->isTouchEnabled());
    auto* title = FindAs<Text>(root.get(), "Panel_win/Text_title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Title");
    EXPECT_EQ(title->getTextColor(), Color3B(255, 0, 0));
    EXPECT_EQ(title->getFontSize(), 30);
    auto* back = FindAs<Button>(root.get(), "Panel_win/Button_back");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getTag(), 3);
    EXPECT_EQ(back->getTitleText(), "Back");
    auto* field = FindAs<TextField>(root.get(), "Panel_win/TextField_1");
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->isPasswordEnabled());
    EXPECT_EQ(field->getMaxLength(), 8u);
    EXPECT_TRUE(FindAs<CheckBox>(root.get(), "Panel_win/CheckBox_a")->isSelected());
    EXPECT_EQ(FindAs<Slider>(root.get(), "Panel_win/Slider_0")->getPercent(), 40);
    auto* bar = FindAs<LoadingBar>(root.get(), "Panel_win/LoadingBar_speed");
    EXPECT_FLOAT_EQ(bar->getPercent(), 25);
    EXPECT_EQ(bar->getDirection(), LoadingBarDirection::Right);
    auto* list = FindAs<ListView>(root.get(), "Panel_win/ListView_select");
    ASSERT_NE(list, nullptr);
    EXPECT_FLOAT_EQ(list->getItemsMargin(), 4);
    // Path lookup ignores visibility, so a hidden template row can still be found.
    EXPECT_FALSE(root->findByPath("Panel_win/Panel_row")->isVisible());
    EXPECT_NE(FindAs<Sprite>(root.get(), "Panel_win/Node_anim/Sprite_fig"), nullptr);
}

TEST(Layout, TimelinePlaysOnceOrLoopedAndCallsBackAtTheEnd) {
    NodePtr root = ParseLayout(kLayout, "test.csb");
    auto tl = ParseTimeline(kLayout, "test.csb");
    ASSERT_NE(tl, nullptr);
    EXPECT_TRUE(tl->IsAnimationInfoExists("wait1"));
    // An unknown animation name is refused through the return value.
    EXPECT_FALSE(tl->play("missing", false));
    root->runAction(tl);
    int ends = 0;
    tl->setAnimationEndCallFunc("default", [&] { ++ends; });
    ASSERT_TRUE(tl->play("default", false));
    Node* anim = root->findByPath("Panel_win/Node_anim");
    // Halfway through "default": x is 50 and opacity is 127.5, which the tolerance of 1 accepts
    // rounded either way.
    root->stepActions(0.5f);
    EXPECT_NEAR(anim->getPositionX(), 50, 0.01);
    EXPECT_NEAR(anim->getOpacity(), 128, 1);
    // The total of 1.1 overshoots the end at 1. Without looping the time is held at the end, so x
    // is exactly 100, the callback has run once and playing stops.
    root->stepActions(0.6f);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(tl->isPlaying());
    EXPECT_FLOAT_EQ(anim->getPositionX(), 100);

    // The finished timeline is still attached to the root and can be played again. Time starts at
    // 1, the start of "wait1", so after 0.5 it stands at 1.5 and y is 50 + 0.5 * 100 = 100.
    ASSERT_TRUE(tl->play("wait1", true));
    root->stepActions(0.5f);
    EXPECT_NEAR(anim->getPositionY(), 100, 0.01);
    root->stepActions(0.75f); // wraps to 1.25
    EXPECT_TRUE(tl->isPlaying());
    // A quarter of the way from 50 to 150. Carrying on to 2.25 without the wrap would have left y
    // at 150.
    EXPECT_NEAR(anim->getPositionY(), 75, 0.01);
    // The callback belongs to "default", so passing the end of "wait1" must not count.
    EXPECT_EQ(ends, 1);
}

TEST(Layout, AnimatedLayoutFromAFileRunsItsTimelineOnTheRoot) {
    TestDriver driver;
    std::string path = driver.tempDir() + "/flag.csb";
    {
        FILE* f = std::fopen(path.c_str(), "w");
        std::fputs(kLayout, f);
        // Closing flushes the buffered text, so this has to come before the load below.
        std::fclose(f);
    }
    AnimatedLayout a = LoadAnimatedLayout(path);
    ASSERT_NE(a.node, nullptr);
    ASSERT_NE(a.timeline, nullptr);
    // The loader has already attached the timeline to the root, which is why this test has no
    // runAction call of its own.
    EXPECT_EQ(a.node->getNumberOfRunningActions(), 1u);
    Scene* scene = driver.run();
    scene->addChild(a.node);
    ASSERT_TRUE(a.timeline->play("default", true));
    // 15 frames of 1/30 make half a second, so x should be near 50. The wider tolerance leaves
    // room for the rounding of the summed steps.
    driver.frames(15, 1.f / 30.f);
    EXPECT_NEAR(a.node->findByPath("Panel_win/Node_anim")->getPositionX(), 50, 0.5);
    EXPECT_EQ(LoadAnimatedLayout("missing.csb").node, nullptr);
}

// Picture and visibility tracks switch at their keys instead of blending: a value holds until the
// next key's time is reached.
TEST(Layout, FrameTracksSwapSpriteAndImagePictures) {
    TestDriver driver;
    const char* xml = R"(<Layout>
      <Sprite name="Sprite_a" image="UI_wjbz_dikuang_004.png"/>
      <ImageView name="Image_b"/>
      <Timeline>
        <Animation name="blink" start="0" end="1"/>
        <Track target="Sprite_a" property="frame">
          <Key time="0" value="UI_wjbz_dikuang_004.png"/><Key time="0.5" value="UI_wjbz_dikuang_004_c.png"/>
        </Track>
        <Track target="Image_b" property="frame"><Key time="0.5" value="UI_wjbz_dikuang_004_b.png"/></Track>
        <Track target="Sprite_a" property="visible"><Key time="0" value="true"/><Key time="0.75" value="false"/></Track>
      </Timeline></Layout>)";
    NodePtr root = ParseLayout(xml, "frames.csb");
    auto tl = ParseTimeline(xml, "frames.csb");
    ASSERT_TRUE(root && tl);
    root->runAction(tl);
    tl->play("blink", false);
    auto* sprite = FindAs<Sprite>(root.get(), "Sprite_a");
    auto* image = FindAs<ImageView>(root.get(), "Image_b");
    EXPECT_EQ(sprite->getSpriteFrameName(), "UI_wjbz_dikuang_004.png");
    // At 0.6 both keys at 0.5 have passed, while the visibility key at 0.75 has not.
    root->stepActions(0.6f);
    EXPECT_EQ(sprite->getSpriteFrameName(), "UI_wjbz_dikuang_004_c.png");
    EXPECT_EQ(image->getTextureName(), "UI_wjbz_dikuang_004_b.png");
    // The XML gives this view no size, so 64 by 32 comes from the picture the track put in.
    EXPECT_EQ(image->getContentSize(), Size(64, 32));
    EXPECT_TRUE(sprite->isVisible());
    // 0.8 is past the key at 0.75, which hides the sprite.
    root->stepActions(0.2f);
    EXPECT_FALSE(sprite->isVisible());
}

TEST(Layout, MissingOrMalformedFilesGiveNullAndAreReportedOnce) {
    TestDriver driver;
    EXPECT_EQ(LoadLayout("no/such/layout.csb"), nullptr);
    EXPECT_TRUE(WasReported("layout not found: no/such/layout.csb"));
    EXPECT_EQ(LoadTimeline("no/such/layout.csb"), nullptr);
    // The unclosed Panel makes the whole document fail; no partial tree is returned.
    EXPECT_EQ(ParseLayout("<Layout><Panel></Layout>", "broken.csb"), nullptr);
    // Well-formed XML is refused too when its root element is not Layout.
    EXPECT_EQ(ParseLayout("<Other/>", "other.csb"), nullptr);
    // An unknown element is skipped with its subtree; the rest still loads.
    NodePtr n = ParseLayout("<Layout><Gadget name='x'/><Panel name='y'/></Layout>", "unknown.csb");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->getChildrenCount(), 1u);
    // A layout without a timeline has none.
    EXPECT_EQ(ParseTimeline("<Layout/>", "plain.csb"), nullptr);
}
