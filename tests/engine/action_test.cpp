/*
 * Checks how a node's actions advance when stepActions is handed fixed time steps, with no driver
 * or real clock behind them. Each test attaches actions to a fresh node, steps it by hand, then
 * reads position, opacity, scale and the running count. Finished or stopped actions must leave
 * that count at zero.
 */
#include "engine/action.h"

#include "engine/node.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
void Step(Node& n, int frames, float dt) {
    for (int i = 0; i < frames; ++i) n.stepActions(dt);
}
} // namespace

TEST(Action, MoveToReachesTargetExactlyAndFinishes) {
    auto n = Node::create();
    n->setPosition(10, 20);
    n->runAction(MoveTo::create(1.f, {10, 300}));
    // 15 of the 30 frames are half the second, so y is 20 + 140 = 160; the next 20 frames
    // overshoot the end and must not pass 300.
    Step(*n, 15, 1.f / 30.f);
    EXPECT_NEAR(n->getPositionY(), 20 + 280 * 0.5f, 0.01f);
    Step(*n, 20, 1.f / 30.f);
    EXPECT_FLOAT_EQ(n->getPositionY(), 300);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST(Action, SequenceCarriesLeftOverTimeAndCallsBackInOrder) {
    auto n = Node::create();
    std::vector<int> calls;
    n->runAction(Sequence::create({MoveBy::create(0.5f, {10, 0}), CallFunc::create([&] { calls.push_back(1); }),
                                   MoveBy::create(0.5f, {10, 0}), CallFunc::create([&] { calls.push_back(2); })}));
    // The first move takes 0.5 s, the callback no time, and the 0.25 s left over is half the
    // second move: 10 + 5 = 15.
    n->stepActions(0.75f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 15);
    EXPECT_EQ(calls, std::vector<int>{1});
    n->stepActions(0.25f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 20);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST(Action, RepeatAndSpawnAndFade) {
    auto n = Node::create();
    int count = 0;
    n->runAction(Repeat::create(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++count; })}), 3));
    n->runAction(Spawn::create({FadeOut(0.2f), ScaleTo::create(0.4f, 2.f)}));
    Step(*n, 10, 0.05f);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(n->getOpacity(), 0);
    EXPECT_FLOAT_EQ(n->getScale(), 2.f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST(Action, CallBackMayStopAllActionsOfItsNode) {
    auto n = Node::create();
    n->runAction(Sequence::create({CallFunc::create([&] { n->stopAllActions(); }), MoveBy::create(1, {5, 0})}));
    n->runAction(MoveBy::create(1, {0, 5}));
    n->stepActions(0.5f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(n->getPositionX(), 0);
}
