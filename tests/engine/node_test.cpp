/*
 * Exercises the scene tree's basic rules: child order, lookup, cloning, ownership, scheduled
 * updates and coordinate conversion. Tests of pure tree structure or geometry build nodes alone,
 * while those that need time or touches create a TestDriver, put the nodes under its running scene
 * and advance frames. Weak pointers and counters show from outside whether a node is still alive
 * or still updated.
 */
#include "engine/node.h"

#include "engine/action.h"
#include "engine/director.h"
#include "engine/testing/test_driver.h"
#include "engine/text.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
NodePtr Named(const std::string& name, int tag = -1) {
    auto n = Node::create();
    n->setName(name);
    n->setTag(tag);
    return n;
}

// Lists the direct children in the order the node keeps them, which is what the ordering test
// compares.
std::vector<std::string> Names(const Node& n) {
    std::vector<std::string> out;
    for (auto& c : n.getChildren()) out.push_back(c->getName());
    return out;
}
} // namespace

// Equal z values keep insertion order, so "a" stays before "c" although "b" was added between
// them.
TEST(Node, ChildrenOrderByZThenInsertion) {
    auto root = Node::create();
    root->addChild(Named("a"), 1);
    root->addChild(Named("b"), 0);
    root->addChild(Named("c"), 1);
    root->addChild(Named("d"), -1);
    EXPECT_EQ(Names(*root), (std::vector<std::string>{"d", "b", "a", "c"}));
    // Changing z moves a child already in the tree: from 0 to 5, "b" goes from second place to
    // last.
    root->getChildByName("b")->setLocalZOrder(5);
    EXPECT_EQ(Names(*root), (std::vector<std::string>{"d", "a", "c", "b"}));
}

// getChildByName sees direct children, findChild goes deeper, and findByPath takes one direct
// child per segment, so a path that skips Panel_b finds nothing. The empty path is the node
// itself.
TEST(Node, FindDirectRecursiveAndByPath) {
    auto root = Node::create();
    auto win = Named("Panel_win");
    auto inner = Named("Panel_b");
    inner->addChild(Named("Button_0", 7));
    win->addChild(inner);
    root->addChild(win);
    EXPECT_EQ(root->getChildByName("Button_0"), nullptr);
    EXPECT_NE(root->findChild("Button_0"), nullptr);
    EXPECT_EQ(root->findByPath("Panel_win/Panel_b/Button_0")->getTag(), 7);
    EXPECT_EQ(root->findByPath("Panel_win/Button_0"), nullptr);
    EXPECT_EQ(root->findByPath(""), root.get());
    EXPECT_EQ(inner->getChildByTag(7)->getName(), "Button_0");
}

TEST(Node, CloneCopiesSubtreeButNotParentOrCallbacks) {
    TestDriver driver;
    auto row = Text::create("hello", "Consolas", 20);
    row->setName("Panel_row");
    row->setPosition(3, 4);
    row->setTag(9);
    row->setVisible(false);
    row->setColor({1, 2, 3});
    int clicks = 0;
    row->addClickEventListener([&](Widget*) { ++clicks; });
    row->addChild(Named("Text_name"));
    auto parent = Node::create();
    // The row gets a parent so that the null parent of its copy means something.
    parent->addChild(row);

    NodePtr copy = row->clone();
    auto* text = dynamic_cast<Text*>(copy.get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "hello");
    EXPECT_EQ(copy->getParent(), nullptr);
    EXPECT_EQ(copy->getTag(), 9);
    EXPECT_FALSE(copy->isVisible());
    EXPECT_EQ(copy->getColor(), Color3B(1, 2, 3));
    ASSERT_NE(copy->getChildByName("Text_name"), nullptr);
    // The copy owns a child of its own, linked to the copy, not the original's child shared
    // between two trees.
    EXPECT_NE(copy->getChildByName("Text_name"), row->getChildByName("Text_name"));
    EXPECT_EQ(copy->getChildByName("Text_name")->getParent(), copy.get());

    // A tap that reaches the copy does not call the original's click handler.
    driver.run()->addChild(copy);
    // The copy took over the row's hidden state, so it is shown before being tapped.
    copy->setVisible(true);
    text->setTouchEnabled(true);
    std::vector<TouchEventType> copyEvents;
    text->addTouchEventListener([&](Widget*, TouchEventType t) { copyEvents.push_back(t); });
    ASSERT_TRUE(driver.tap(copy.get()));
    // Proof that the tap arrived; without it, zero clicks could simply mean that nothing was
    // touched.
    ASSERT_FALSE(copyEvents.empty());
    EXPECT_EQ(copyEvents.back(), TouchEventType::Ended);
    EXPECT_EQ(clicks, 0);
}

TEST(Node, RemovedChildIsDestroyedAndMayRemoveItselfFromAnAction) {
    TestDriver driver;
    Scene* scene = driver.run();
    // The inner block drops the local pointer, leaving the scene to keep the node alive. The
    // removal then comes from the node's own running sequence, so the node can lose its last owner
    // while its actions are being stepped.
    std::weak_ptr<Node> watch;
    {
        auto n = Node::create();
        watch = n;
        scene->addChild(n);
        n->runAction(Sequence::create({DelayTime::create(0.1f), RemoveSelf::create()}));
    }
    EXPECT_FALSE(watch.expired());
    driver.advance(0.2f);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST(Node, UpdatesRunOnlyWhileInTheRunningSceneAndStopWithCleanup) {
    struct Counter : Node {
        int n = 0;
        void update(float) override { ++n; }
    };
    TestDriver driver;
    Scene* scene = driver.run();
    auto c = std::make_shared<Counter>();
    // Scheduling outside the tree is remembered: no calls come until the node joins the running
    // scene, then one per frame.
    c->scheduleUpdate();
    driver.frames(2);
    EXPECT_EQ(c->n, 0); // not in the tree yet
    scene->addChild(c);
    driver.frames(3);
    EXPECT_EQ(c->n, 3);
    // The local pointer keeps the counter alive through the removal. The true argument asks for
    // the clean-up that drops the schedule, so adding it back is not enough to resume updates.
    scene->removeChild(c.get(), true);
    scene->addChild(c);
    driver.frames(2);
    EXPECT_EQ(c->n, 3); // clean-up unscheduled it
    c->scheduleUpdate();
    c->scheduleUpdate(); // twice is once
    driver.frames(1);
    EXPECT_EQ(c->n, 4);
}

TEST(Node, WorldTransformFollowsAnchorScaleAndParents) {
    auto parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    auto child = Node::create();
    child->setContentSize({10, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 10);
    parent->addChild(child);
    // (5, 10) is the middle of a 10 by 20 child, the point its anchor puts at its position (10,
    // 10). The parent doubles that to (20, 20) and adds (100, 50), giving (120, 70). The second
    // conversion must undo this exactly.
    Vec2 centre = child->convertToWorldSpace({5, 10});
    EXPECT_FLOAT_EQ(centre.x, 120);
    EXPECT_FLOAT_EQ(centre.y, 70);
    Vec2 back = child->convertToNodeSpace({120, 70});
    EXPECT_FLOAT_EQ(back.x, 5);
    EXPECT_FLOAT_EQ(back.y, 10);
}
