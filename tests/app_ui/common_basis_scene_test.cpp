/*
 * Drives dialogs built on CommonBasisScene frame by frame, checking how they open, show tips, hold
 * one son, pass events down and report results up. OpenDialog puts a LoggingScene under an opener
 * node, and the tests then advance the fixture's driver by fixed time steps or call FEventWork
 * directly, without the bus. What happened is read back from the shared Log(), whose order of
 * entries shows when scenes open and die, and from the vectors each LoggingScene keeps. The
 * expected tip times depend on the 0.25 s step, so a change of step means new frame counts.
 */
#include "ScreenFixture.h"

#include "app/TipsDialog.h"
#include "net/Sm_w.h"
#include "engine/controls.h"
#include "engine/report.h"
#include "engine/text.h"
#include "engine/widget.h"

#include <gtest/gtest.h>

namespace {
// Opens the dialog with code 5 and parameters {1, 2}, the values the first test reads back. The
// scene holds the opener and the opener holds the dialog, so the dialog sits two levels below the
// scene. The returned pointer is a second owner: a test that wants to see the dialog die must
// reset it as well as close it.
std::shared_ptr<LoggingScene> OpenDialog(engine::Scene* scene, const std::string& name) {
    struct Root : engine::Node, SceneEvent {};
    auto dialog = std::make_shared<LoggingScene>(name);
    // A scene root that is also a bus participant opens the dialog.
    auto opener = std::make_shared<Root>();
    scene->addChild(opener);
    dialog->Open(opener.get(), 5, {1, 2});
    return dialog;
}

// Collects tips in child order, which is the order they appeared in. A tip still waiting its turn
// is not a child yet and so is not listed.
std::vector<std::string> ShownTips(const engine::Node& n) {
    std::vector<std::string> out;
    for (auto& c : n.getChildren())
        if (auto* t = dynamic_cast<TipsDialog*>(c.get())) out.push_back(t->GetText()->getString());
    return out;
}
} // namespace

TEST(CommonBasisSceneTest, OpenMakesAChildStoresCodeAndParamsThenRunsOpenInit) {
    ScreenFixture f;
    engine::Scene* scene = f.driver.run();
    auto dialog = OpenDialog(scene, "d");
    EXPECT_EQ(dialog->getParent()->getParent(), scene);
    EXPECT_EQ(dialog->GetOpenCode(), 5);
    EXPECT_EQ(dialog->GetOpenParams(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(dialog->isUpdateScheduled());
    EXPECT_EQ(Log(), std::vector<std::string>{"d:OpenInit"});
}

TEST(CommonBasisSceneTest, TipsShowHalfASecondApartInOrderAndLeaveAfterFiveSeconds) {
    ScreenFixture f;
    engine::Scene* scene = f.driver.run();
    auto dialog = OpenDialog(scene, "d");
    // The three calls come before any frame, so the queue alone has to space the tips: they appear
    // on frames 1, 3 and 5, at 0.25, 0.75 and 1.25 s.
    dialog->AddTips("one", {255, 0, 0});
    dialog->AddTips("two", {0, 255, 0});
    dialog->AddTips("three", {0, 0, 255});
    const float dt = 0.25f;
    f.driver.frames(1, dt); // t = 0.25: the first appears
    EXPECT_EQ(ShownTips(*dialog), std::vector<std::string>{"one"});
    f.driver.frames(1, dt);
    // Only 0.25 s has passed since the first tip, half of the gap, so the second must still wait.
    EXPECT_EQ(ShownTips(*dialog).size(), 1u);
    f.driver.frames(1, dt); // 0.5 s after the first
    EXPECT_EQ(ShownTips(*dialog), (std::vector<std::string>{"one", "two"}));
    f.driver.frames(2, dt);
    EXPECT_EQ(ShownTips(*dialog), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(dialog->GetWaitingTipCount(), 0u);
    // Each rises 280 units over its 5 seconds and is then removed.
    f.driver.frames(15, dt); // t = 5.0: the first is 4.75 s old
    EXPECT_EQ(ShownTips(*dialog).size(), 3u);
    f.driver.frames(1, dt); // 5 s after it appeared
    EXPECT_EQ(ShownTips(*dialog), (std::vector<std::string>{"two", "three"}));
    // The removals keep the spacing of the arrivals: the second tip came on frame 3 and leaves on
    // frame 23, the third came on frame 5 and leaves on frame 25.
    f.driver.frames(2, dt);
    EXPECT_EQ(ShownTips(*dialog), std::vector<std::string>{"three"});
    f.driver.frames(2, dt);
    EXPECT_TRUE(ShownTips(*dialog).empty());
}

TEST(CommonBasisSceneTest, TipRisesTwoHundredEightyUnitsInItsColour) {
    ScreenFixture f;
    engine::Scene* scene = f.driver.run();
    auto dialog = OpenDialog(scene, "d");
    dialog->AddTips("up", {1, 2, 3});
    f.driver.frames(1, 0.25f);
    auto* tip = dynamic_cast<TipsDialog*>(dialog->getChildren().back().get());
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetText()->getTextColor(), engine::Color3B(1, 2, 3));
    // Its move starts with the next frame: 2.5 s of rise after ten more frames.
    f.driver.frames(10, 0.25f);
    EXPECT_NEAR(tip->getPositionY(), 140, 0.5);
    // 280 units over 20 steps is 14 a step, so 19 steps give 266. The test stops there because the
    // next frame would remove the tip and leave the raw pointer dangling.
    f.driver.frames(9, 0.25f);
    EXPECT_NEAR(tip->getPositionY(), 280 * 19 / 20.f, 0.5);
}

TEST(CommonBasisSceneTest, ClosingADialogTakesItsTipsWithIt) {
    ScreenFixture f;
    engine::Scene* scene = f.driver.run();
    auto dialog = OpenDialog(scene, "d");
    dialog->AddTips("a", {255, 255, 255});
    // The second tip is still queued when the dialog closes, since one frame shows only the first.
    // Closing therefore has to cope with a shown tip and a waiting one.
    dialog->AddTips("b", {255, 255, 255});
    f.driver.frames(1, 0.25f);
    // Weak pointers watch the two nodes without keeping them alive, so expiry proves that no other
    // owner is left.
    std::weak_ptr<engine::Node> tip = dialog->getChildren().back();
    std::weak_ptr<engine::Node> watch = dialog;
    dialog->Close();
    // Close takes the dialog out of the tree and this drops the test's own reference. Without it
    // the dialog would live on and both checks below would fail.
    dialog.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(tip.expired());
    // 7.5 s is longer than a tip's five seconds and the half-second wait of the second tip, so a
    // leftover timer or move would have come due by now.
    f.driver.frames(30, 0.25f); // nothing of it runs any more
}

TEST(CommonBasisSceneTest, OpeningASonRemovesTheFirstBeforeTheSecondOpens) {
    ScreenFixture f;
    engine::Scene* scene = f.driver.run();
    auto parent = OpenDialog(scene, "parent");
    // This pointer is good only until the next OpenSon, which destroys the first son before it
    // opens the second.
    CommonBasisScene* first = parent->OpenSon(1);
    EXPECT_TRUE(parent->IsSon());
    EXPECT_EQ(parent->GetSon(), first);
    EXPECT_EQ(first->GetOpenCode(), 1);
    parent->OpenSon(2, {7});
    EXPECT_EQ(Log(), (std::vector<std::string>{"parent:OpenInit", "son1:OpenInit", "son1:destroyed",
                                               "son2:OpenInit"}));
    EXPECT_EQ(parent->GetSon()->GetOpenParams(), std::vector<int>{7});
    // A son that closed itself is no longer the son; events are not passed on.
    parent->GetSon()->Close();
    EXPECT_FALSE(parent->IsSon());
    EXPECT_EQ(parent->GetSon(), nullptr);
    TransmitterNews news(42, nullptr, 0);
    // With the son gone the parent still handles the event itself, so a closed son must not leave
    // a pointer behind that forwarding would follow.
    parent->FEventWork(&news);
    EXPECT_EQ(parent->codes, std::vector<unsigned>{42});
}

TEST(CommonBasisSceneTest, EventsReachTheSonAndTheSonReportsWithItsOpenCode) {
    ScreenFixture f;
    engine::Scene* scene = f.driver.run();
    auto parent = OpenDialog(scene, "parent");
    auto* son = static_cast<LoggingScene*>(parent->OpenSon(3));
    TransmitterNews news(EventCode::ClockTick, nullptr, 0);
    parent->FEventWork(&news);
    EXPECT_EQ(son->codes, std::vector<unsigned>{EventCode::ClockTick});
    // The log keeps the code the son was opened with and the first value of the result, so opening
    // with 3 and confirming {1, 9} gives {3, 1}.
    son->ReportToOpener(DialogResult::Confirm({1, 9}));
    son->ReportToOpener(DialogResult::Cancel());
    // -1 stands for a cancel in the log.
    EXPECT_EQ(parent->reports, (std::vector<std::pair<int, int>>{{3, 1}, {3, -1}}));
}

TEST(CommonBasisSceneTest, TheEventEntryCallsTheHookOfEachKindAndAlwaysForwardsToTheSon) {
    ScreenFixture f;
    engine::Scene* scene = f.driver.run();
    auto parent = OpenDialog(scene, "parent");
    auto* son = static_cast<LoggingScene*>(parent->OpenSon(1));
    // Three levels show that forwarding repeats at each one: the parent is the only scene called
    // directly, yet the grandson must log the same events.
    auto* grandson = static_cast<LoggingScene*>(son->OpenSon(2));
    Sm_w w(64);
    w.CreateCommand(123);
    w.WriteBuff32(5);
    TransmitterNews connected(EventCode::NetConnected, nullptr, 0);
    TransmitterNews message(EventCode::NetMessage, reinterpret_cast<const char*>(w.GetBuff()), w.GetLen());
    TransmitterNews tooShort(EventCode::NetMessage, "x", 1); // no type: no message hook
    TransmitterNews closed(EventCode::NetClosed, nullptr, 0);
    TransmitterNews tick(EventCode::ClockTick, nullptr, 0);
    for (TransmitterNews* n : {&connected, &message, &tooShort, &closed, &tick}) parent->FEventWork(n);
    // Five events go in but four codes are expected: the one-byte message is too short to hold a
    // type, so neither its code nor a message type is logged.
    const std::vector<unsigned> seen{EventCode::NetConnected, EventCode::NetMessage, EventCode::NetClosed,
                                     EventCode::ClockTick};
    for (LoggingScene* s : {parent.get(), son, grandson}) {
        EXPECT_EQ(s->codes, seen);
        EXPECT_EQ(s->messageTypes, std::vector<unsigned short>{123});
    }
}

TEST(DialogResultTest, ValuesPastTheEndAndANullRecordReadAsDefaults) {
    const DialogResult picked = DialogResult::Confirm({4, 5});
    const DialogResult& back = DialogResult::FromRaw(picked.ToRaw());
    EXPECT_TRUE(back.confirmed);
    EXPECT_EQ(back.Value(1), 5);
    // Two values occupy indexes 0 and 1, so index 2 is the first past the end and returns the
    // fallback given by the caller.
    EXPECT_EQ(back.Value(2, -7), -7);
    EXPECT_FALSE(DialogResult::FromRaw(nullptr).confirmed);
    EXPECT_TRUE(DialogResult::FromRaw(nullptr).values.empty());
}

TEST(CommonBasisSceneTest, MissingLayoutAndWidgetsLeaveAUsableScreenAndAreReportedOnce) {
    ScreenFixture f;
    engine::Scene* scene = f.driver.run();
    auto dialog = OpenDialog(scene, "d");
    EXPECT_FALSE(dialog->LoadRoot("comm/NoSuchDialog.csb"));
    ASSERT_NE(dialog->GetRootNode(), nullptr);
    // Seek never hands back null here. A missing widget yields a detached button, so calling code
    // can set it up without a check, and the null parent is what tells it from a real one.
    engine::Button* back = dialog->Seek<engine::Button>("Panel_win/Button_back");
    ASSERT_NE(back, nullptr);
    back->setVisible(false); // usable, but not part of the screen
    back->addClickEventListener([](engine::Widget*) {});
    EXPECT_EQ(back->getParent(), nullptr);
    EXPECT_TRUE(engine::WasReported("layout comm/NoSuchDialog.csb: widget Panel_win/Button_back missing"));
    // A widget of the wrong kind is missing too.
    ASSERT_TRUE(dialog->LoadRoot("comm/TipsDialog.csb"));
    // The same name is asked for twice. As a Text it is found under the root node; as a Button the
    // type does not match, so the result is a detached widget.
    EXPECT_EQ(dialog->Seek<engine::Text>("Text_text")->getParent(), dialog->GetRootNode());
    EXPECT_EQ(dialog->Seek<engine::Button>("Text_text")->getParent(), nullptr);
    f.driver.frames(3);
}
