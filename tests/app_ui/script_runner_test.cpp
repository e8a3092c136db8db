// Script mode's own rules: a step another area adds is checked when the
// script is read and run in its turn; a tap on a list row below the list's
// view scrolls the row into view first, as a player would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ScriptRunner.h"
#include "engine/controls.h"
#include "engine/director.h"
#include "engine/list_view.h"
#include "engine/testing/test_driver.h"

namespace {

TEST(ScriptRunnerTest, AnAddedStepIsCheckedWhenReadAndRunsInItsTurn) {
    engine::TestDriver driver;
    driver.run();
    std::vector<std::vector<std::string>> ran;
    ScriptRunner::AddVerb("knock", {[](const std::vector<std::string>& w) {
                                        return w.size() == 1 ? std::string() : std::string("knock needs one door");
                                    },
                                    [&](const std::vector<std::string>& w) {
                                        ran.push_back(w);
                                        return w[0] == "locked" ? std::string("the door is locked") : std::string();
                                    }});
    ScriptRunner script;
    std::string error;
    EXPECT_FALSE(script.Parse("bad.script", "frames 1\nknock\n", error));
    EXPECT_NE(error.find("bad.script:2: knock: knock needs one door"), std::string::npos) << error;

    ASSERT_TRUE(script.Parse("good.script", "knock front\nframes 1\nknock locked\nknock never\n", error)) << error;
    script.RunFrame();
    EXPECT_EQ(ran, (std::vector<std::vector<std::string>>{{"front"}}));
    script.RunFrame();
    script.RunFrame();
    EXPECT_EQ(ran.size(), 2u);
    EXPECT_TRUE(script.Failed());
    EXPECT_EQ(script.ExitCode(), 1);
    EXPECT_TRUE(engine::Director::Instance().isQuitRequested());
}

TEST(ScriptRunnerTest, ATapOnARowBelowTheViewScrollsItIntoViewFirst) {
    engine::TestDriver driver;
    engine::Scene* scene = driver.run();
    auto list = engine::ListView::create();
    list->setName("ListView_rows");
    list->setContentSize({300, 200});
    list->setPosition({640, 360});
    scene->addChild(list);
    int tapped = -1;
    for (int i = 0; i < 20; ++i) {
        auto row = engine::Button::create();
        row->setContentSize({300, 50});
        row->addClickEventListener([&tapped, i](engine::Widget*) { tapped = i; });
        list->pushBackCustomItem(row);
    }
    ScriptRunner script;
    std::string error;
    ASSERT_TRUE(script.Parse("rows.script", "tap **/ListView_rows[17]\n", error)) << error;
    script.RunFrame();
    EXPECT_FALSE(script.Failed());
    EXPECT_EQ(tapped, 17);
    EXPECT_GT(list->getScrollOffset(), 0.f);
}

} // namespace
