// Script mode's own rules: a script that cannot be read is refused; a step
// another area adds is checked when the script is read and run in its turn;
// a tap on a list row below the list's view scrolls the row into view first,
// as a player would.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/ScriptRunner.h"
#include "engine/controls.h"
#include "engine/director.h"
#include "engine/list_view.h"
#include "engine/testing/test_driver.h"

namespace {

TEST(ScriptRunnerTest, AScriptThatCannotBeReadIsRefused) {
    const std::string folder = std::filesystem::temp_directory_path().string();
    for (const std::string& file : {folder, folder + "/marchfold-no-such.script"}) {
        ScriptRunner script;
        std::string error;
        EXPECT_FALSE(script.Load(file, error)) << file;
        EXPECT_EQ(error, "the script " + file + " cannot be read");
    }
}

TEST(ScriptRunnerTest, AnAddedStepIsCheckedWhenReadAndRunsInItsTurn) {
    engine::TestDriver driver;
    driver.run();
    std::vector<std::vector<std::string>> ran;
    ScriptRunner::AddVerb("knock", {[](const std::vector<std::string>& w) {
                                        return w.size() == 1 ? std::string() : std::string("knock needs one door");
                                    },
                                    [&](const std::vector<std::string>& w, int waited) {
                                        ran.push_back(w);
                                        ScriptRunner::Outcome o;
                                        // "slow" answers on its third frame.
                                        o.done = w[0] != "slow" || waited >= 2;
                                        if (w[0] == "locked") o.failure = "the door is locked";
                                        return o;
                                    }});
    ScriptRunner script;
    std::string error;
    EXPECT_FALSE(script.Parse("bad.script", "frames 1\nknock\n", error));
    EXPECT_NE(error.find("bad.script:2: knock: knock needs one door"), std::string::npos) << error;

    ASSERT_TRUE(script.Parse("good.script", "knock front\nknock slow\nknock locked\nknock never\n", error)) << error;
    script.RunFrame();
    EXPECT_EQ(ran, (std::vector<std::vector<std::string>>{{"front"}, {"slow"}}));
    script.RunFrame();
    EXPECT_EQ(ran.size(), 3u);
    EXPECT_FALSE(script.Failed());
    script.RunFrame(); // slow is done; locked fails in the same frame
    EXPECT_EQ(ran.size(), 5u);
    EXPECT_EQ(ran.back(), (std::vector<std::string>{"locked"}));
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
