// Tree changes during propagation: a table of every phase (enter, exit,
// update, touch, action) against every change (adding siblings, removing
// self, removing the parent, reordering). Run under ASan in the sanitizer
// build: a use-after-free anywhere fails the run.
#include "engine/action.h"
#include "engine/director.h"
#include "engine/node.h"
#include "engine/testing/test_driver.h"
#include "engine/widget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace engine;

namespace {

enum class Phase { Enter, Exit, Update, Touch, Action };
enum class Change { AddSiblings, RemoveSelf, RemoveParent, Reorder };

const char* PhaseName(Phase p) {
    switch (p) {
    case Phase::Enter: return "Enter";
    case Phase::Exit: return "Exit";
    case Phase::Update: return "Update";
    case Phase::Touch: return "Touch";
    case Phase::Action: return "Action";
    }
    return "?";
}
const char* ChangeName(Change c) {
    switch (c) {
    case Change::AddSiblings: return "AddSiblings";
    case Change::RemoveSelf: return "RemoveSelf";
    case Change::RemoveParent: return "RemoveParent";
    case Change::Reorder: return "Reorder";
    }
    return "?";
}

std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// A node that logs its lifecycle and updates, and runs a change once from
// the hook of the phase under test.
class Probe : public Widget {
public:
    explicit Probe(std::string name) {
        setName(std::move(name));
        setContentSize({100, 100});
        setTouchEnabled(true);
    }
    std::function<void()> onEnterDo, onExitDo, onUpdateDo;
    int updates = 0;

    void update(float) override {
        ++updates;
        Log().push_back("update:" + getName());
        Once(onUpdateDo);
    }

protected:
    void onEnter() override {
        Log().push_back("enter:" + getName());
        Once(onEnterDo);
    }
    void onExit() override {
        Log().push_back("exit:" + getName());
        Once(onExitDo);
    }

private:
    static void Once(std::function<void()>& f) {
        if (!f) return;
        auto run = std::move(f);
        f = nullptr;
        run();
    }
};

std::shared_ptr<Probe> MakeProbe(const std::string& name, Vec2 at = {}) {
    auto p = std::make_shared<Probe>(name);
    p->setPosition(at);
    p->scheduleUpdate();
    return p;
}

int Count(const std::string& entry) { return int(std::count(Log().begin(), Log().end(), entry)); }

long IndexOf(const std::string& entry, bool last = false) {
    auto& log = Log();
    if (last) {
        auto it = std::find(log.rbegin(), log.rend(), entry);
        return it == log.rend() ? -1 : long(log.rend() - it) - 1;
    }
    auto it = std::find(log.begin(), log.end(), entry);
    return it == log.end() ? -1 : long(it - log.begin());
}

struct Case {
    Phase phase;
    Change change;
};

class TreeChanges : public ::testing::TestWithParam<Case> {};

TEST_P(TreeChanges, AreSafeAndWellDefined) {
    const Case c = GetParam();
    Log().clear();
    TestDriver driver;
    Scene* scene = driver.run();

    // scene > parent > a, b (the probe that changes the tree), c; b has a
    // child of its own.
    auto parent = MakeProbe("parent");
    auto a = MakeProbe("a", {0, 0});
    auto b = MakeProbe("b", {300, 300});
    auto bChild = MakeProbe("b.child", {60, 60});
    auto cc = MakeProbe("c", {600, 0});
    b->addChild(bChild);
    parent->addChild(a);
    parent->addChild(b);
    parent->addChild(cc);
    std::vector<std::shared_ptr<Probe>> siblings;
    std::weak_ptr<Node> watchB = b, watchParent = parent;

    Probe* bp = b.get();
    Probe* pp = parent.get();
    std::function<void()> change;
    switch (c.change) {
    case Change::AddSiblings:
        change = [&, pp] {
            for (int i = 0; i < 3; ++i) {
                auto s = MakeProbe("s" + std::to_string(i));
                siblings.push_back(s);
                pp->addChild(s, i - 1);
            }
        };
        break;
    case Change::RemoveSelf: change = [bp] { bp->removeFromParent(); }; break;
    case Change::RemoveParent: change = [pp] { pp->removeFromParent(); }; break;
    case Change::Reorder:
        change = [bp, pp] {
            bp->setLocalZOrder(-5);
            // Out and in again: moved to the end of its z-order.
            NodePtr keepA = pp->getChildren().back();
            pp->removeChild(keepA.get(), false);
            pp->addChild(keepA, 3);
        };
        break;
    }

    // Nothing below holds a or b or the parent but the tree (and the
    // weak watchers), so a bad walk touches freed memory.
    a.reset();
    cc.reset();
    bChild.reset();

    switch (c.phase) {
    case Phase::Enter:
        b->onEnterDo = change;
        b.reset();
        scene->addChild(parent);
        break;
    case Phase::Exit:
        scene->addChild(parent);
        b->onExitDo = change;
        b.reset();
        Log().clear();
        parent->removeFromParent();
        break;
    case Phase::Update:
        scene->addChild(parent);
        b->onUpdateDo = change;
        b.reset();
        Log().clear();
        driver.frames(1);
        break;
    case Phase::Touch:
        scene->addChild(parent);
        b->addClickEventListener([&change](Widget*) { change(); });
        b.reset();
        Log().clear();
        driver.tapAt({320, 320});
        break;
    case Phase::Action:
        scene->addChild(parent);
        b->runAction(Sequence::create({DelayTime::create(0.01f), CallFunc::create([&change] { change(); })}));
        b.reset();
        Log().clear();
        driver.frames(1);
        break;
    }
    Node* parentNode = watchParent.lock().get();
    parent.reset();
    driver.frames(3);

    // Every node enters at most once more than it exits, and runs exactly
    // when it entered more often than it exited.
    std::map<std::string, Node*> nodes;
    std::function<void(Node*)> collect = [&](Node* n) {
        nodes[n->getName()] = n;
        for (auto& ch : n->getChildren()) collect(ch.get());
    };
    if (auto p = watchParent.lock()) collect(p.get());
    for (auto& s : siblings) nodes[s->getName()] = s.get();
    for (auto& [name, n] : nodes) {
        int in = Count("enter:" + name), out = Count("exit:" + name);
        const bool early = name == "parent" || name == "a" || name == "b" || name == "c" || name == "b.child";
        if (c.phase != Phase::Enter && early) in += 1; // entered before the log was cleared
        EXPECT_TRUE(in - out == 0 || in - out == 1) << name << " entered " << in << " exited " << out;
        EXPECT_EQ(n->isRunning(), in - out == 1) << name;
    }
    // Enter goes parent first, exit children first.
    if (IndexOf("enter:parent") >= 0 && IndexOf("enter:a") >= 0) {
        EXPECT_LT(IndexOf("enter:parent"), IndexOf("enter:a"));
    }
    if (IndexOf("enter:b") >= 0 && IndexOf("enter:b.child") >= 0) {
        EXPECT_LT(IndexOf("enter:b"), IndexOf("enter:b.child"));
    }
    if (IndexOf("exit:parent") >= 0 && IndexOf("exit:a") >= 0) {
        EXPECT_GT(IndexOf("exit:parent"), IndexOf("exit:a"));
    }
    if (IndexOf("exit:b") >= 0 && IndexOf("exit:b.child") >= 0) {
        EXPECT_GT(IndexOf("exit:b"), IndexOf("exit:b.child"));
    }

    switch (c.change) {
    case Change::AddSiblings: {
        ASSERT_EQ(siblings.size(), 3u);
        const bool parentRuns = parentNode && watchParent.lock() && parentNode->isRunning();
        for (auto& s : siblings) {
            // A child added during a walk enters once, after the walk.
            EXPECT_EQ(Count("enter:" + s->getName()), parentRuns ? 1 : 0) << s->getName();
            EXPECT_EQ(s->isRunning(), parentRuns);
            if (c.phase == Phase::Enter) {
                EXPECT_GT(IndexOf("enter:" + s->getName()), IndexOf("enter:c"));
            }
            if (parentRuns) {
                EXPECT_GE(s->updates, 2) << s->getName();
            }
        }
        break;
    }
    case Change::RemoveSelf: {
        // A node removed during a walk gets no further calls.
        long out = IndexOf("exit:b", true);
        ASSERT_GE(out, 0);
        for (long i = out + 1; i < long(Log().size()); ++i) {
            EXPECT_EQ(Log()[std::size_t(i)].find(":b"), std::string::npos) << Log()[std::size_t(i)];
        }
        EXPECT_TRUE(watchB.expired());
        break;
    }
    case Change::RemoveParent: {
        EXPECT_TRUE(watchParent.expired());
        EXPECT_TRUE(watchB.expired());
        long out = IndexOf("exit:parent", true);
        ASSERT_GE(out, 0);
        for (long i = out + 1; i < long(Log().size()); ++i) ADD_FAILURE() << "after exit: " << Log()[std::size_t(i)];
        break;
    }
    case Change::Reorder: {
        auto p = watchParent.lock();
        if (c.phase == Phase::Exit) {
            EXPECT_FALSE(p && p->isRunning());
        } else {
            ASSERT_TRUE(p);
            EXPECT_EQ(p->getChildren().front()->getName(), "b");
            for (const char* n : {"a", "b", "c", "b.child"}) {
                ASSERT_TRUE(nodes.count(n)) << n;
                EXPECT_TRUE(nodes[n]->isRunning()) << n;
                if (c.phase == Phase::Enter) {
                    EXPECT_EQ(Count(std::string("enter:") + n), 1) << n;
                }
            }
        }
        break;
    }
    }
    // A running node gets one update a frame, never two.
    for (auto& [name, n] : nodes) {
        auto* probe = dynamic_cast<Probe*>(n);
        if (probe && probe->isRunning()) {
            EXPECT_LE(probe->updates, 5) << name;
        }
    }
}

std::vector<Case> AllCases() {
    std::vector<Case> out;
    for (Phase p : {Phase::Enter, Phase::Exit, Phase::Update, Phase::Touch, Phase::Action})
        for (Change c : {Change::AddSiblings, Change::RemoveSelf, Change::RemoveParent, Change::Reorder})
            out.push_back({p, c});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Table, TreeChanges, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(PhaseName(info.param.phase)) + "_" + ChangeName(info.param.change);
                         });

// The lifecycle order of a small tree, in and out.
TEST(Lifecycle, EnterGoesParentFirstAndExitChildrenFirst) {
    Log().clear();
    TestDriver driver;
    Scene* scene = driver.run();
    auto root = MakeProbe("root");
    auto x = MakeProbe("x");
    auto y = MakeProbe("y");
    auto x1 = MakeProbe("x1");
    x->addChild(x1);
    root->addChild(x);
    root->addChild(y);
    scene->addChild(root);
    EXPECT_EQ(Log(), (std::vector<std::string>{"enter:root", "enter:x", "enter:x1", "enter:y"}));
    Log().clear();
    root->removeFromParent();
    EXPECT_EQ(Log(), (std::vector<std::string>{"exit:x1", "exit:x", "exit:y", "exit:root"}));
    EXPECT_FALSE(x1->isRunning());
}

// A dialog opens a son while it is being entered, and the son's handler
// closes the dialog; a scene is replaced from a handler of its own.
TEST(Lifecycle, DialogOpensASonWhileEnteredAndAHandlerClosesItsDialog) {
    Log().clear();
    TestDriver driver;
    Scene* scene = driver.run();
    auto dialog = MakeProbe("dialog");
    std::weak_ptr<Node> watch = dialog;
    Probe* d = dialog.get();
    dialog->onEnterDo = [d] {
        auto son = MakeProbe("son", {500, 500});
        son->addClickEventListener([](Widget* w) { w->getParent()->removeFromParent(); });
        d->addChild(son);
        EXPECT_FALSE(son->isRunning()); // it enters after its parent's walk
    };
    scene->addChild(dialog);
    dialog.reset();
    EXPECT_EQ(Log(), (std::vector<std::string>{"enter:dialog", "enter:son"}));
    driver.tapAt({550, 550});
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(Count("exit:son"), 1);
    EXPECT_EQ(Count("exit:dialog"), 1);

    auto next = Scene::create();
    auto button = MakeProbe("replacer", {100, 100});
    button->addClickEventListener([next](Widget*) { Director::Instance().runWithScene(next); });
    scene->addChild(button);
    driver.tapAt({150, 150});
    EXPECT_EQ(driver.scene(), next.get());
    EXPECT_FALSE(button->isRunning());
    driver.frames(2);
}

} // namespace
