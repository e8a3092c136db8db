/*
 * Changes nodes over time, either spread over a duration or in a single step. start() binds the
 * target and captures the values to blend from, and each step(dt) returns the time the action did
 * not need. Sequence feeds that remainder to its next child and Repeat to its next round, so
 * chained timed actions keep exact time. start() must come before step(), because the blending
 * updates write through the target without checking it.
 */
#include "engine/action.h"

#include "engine/node.h"

#include <algorithm>

namespace engine {

namespace {
// Children hold their own target and progress, so a copied composite needs its own clones; sharing
// the pointers would let two composites advance the same child.
std::vector<ActionPtr> CloneAll(const std::vector<ActionPtr>& actions) {
    std::vector<ActionPtr> copies;
    for (auto& a : actions) copies.push_back(a->clone());
    return copies;
}
} // namespace

void Action::start(Node* target) {
    target_ = target;
    done_ = false;
}

void IntervalAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
}

float IntervalAction::step(float dt) {
    if (done_) return dt;
    elapsed_ += dt;
    // With duration 1, elapsed 0.9 and dt 0.3, elapsed becomes 1.2: the action lands exactly on
    // its goal with update(1) and hands back 0.2.
    if (duration_ <= 0 || elapsed_ >= duration_) {
        update(1.f);
        done_ = true;
        return duration_ <= 0 ? dt : elapsed_ - duration_;
    }
    update(elapsed_ / duration_);
    return 0;
}

void MoveTo::start(Node* target) {
    IntervalAction::start(target);
    from_ = target->getPosition();
}
void MoveTo::update(float t) { target_->setPosition(from_ + (to_ - from_) * t); }

void MoveBy::start(Node* target) {
    MoveTo::start(target);
    // The goal is worked out at every start, so a repeated MoveBy travels on by its offset each
    // round.
    to_ = from_ + by_;
}

void ScaleTo::start(Node* target) {
    IntervalAction::start(target);
    fromX_ = target->getScaleX();
    fromY_ = target->getScaleY();
}
void ScaleTo::update(float t) {
    target_->setScale(fromX_ + (toX_ - fromX_) * t, fromY_ + (toY_ - fromY_) * t);
}

void FadeTo::start(Node* target) {
    IntervalAction::start(target);
    from_ = target->getOpacity();
}
void FadeTo::update(float t) {
    // Adding 0.5 rounds where the cast alone would truncate: 255 to 0 at t = 0.5 gives 128.
    target_->setOpacity(static_cast<std::uint8_t>(from_ + (float(to_) - float(from_)) * t + 0.5f));
}

void TintTo::start(Node* target) {
    IntervalAction::start(target);
    from_ = target->getColor();
}
void TintTo::update(float t) {
    auto mix = [t](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(a + (float(b) - float(a)) * t + 0.5f);
    };
    target_->setColor({mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)});
}

float InstantAction::step(float dt) {
    if (!done_) {
        done_ = true;
        fire();
    }
    return dt;
}

void CallFunc::fire() {
    if (fn_) fn_();
}

void RemoveSelf::fire() {
    if (target_) target_->removeFromParent(true);
}

void Show::fire() { target_->setVisible(true); }

void Hide::fire() { target_->setVisible(false); }

void Sequence::start(Node* target) {
    Action::start(target);
    index_ = 0;
    if (!actions_.empty()) actions_[0]->start(target);
    else done_ = true;
}

float Sequence::step(float dt) {
    while (!done_ && index_ < actions_.size()) {
        float left = actions_[index_]->step(dt);
        if (!actions_[index_]->isDone()) return 0;
        dt = left;
        // A call-back may have stopped this sequence (stopAllActions).
        if (done_) return dt;
        // The next child starts only when its turn comes, so it captures the values the previous
        // one left behind.
        if (++index_ < actions_.size()) actions_[index_]->start(target_);
    }
    done_ = true;
    return dt;
}

float Sequence::getDuration() const {
    float d = 0;
    for (auto& a : actions_) d += a->getDuration();
    return d;
}

ActionPtr Sequence::clone() const { return create(CloneAll(actions_)); }

void Spawn::start(Node* target) {
    Action::start(target);
    for (auto& a : actions_) a->start(target);
    done_ = actions_.empty();
}

float Spawn::step(float dt) {
    if (done_) return dt;
    float left = dt;
    bool all = true;
    for (auto& a : actions_) {
        if (a->isDone()) continue;
        float l = a->step(dt);
        // The smallest remainder belongs to the child that finished last: remainders of 0.3 and
        // 0.1 give 0.1.
        if (a->isDone()) left = std::min(left, l);
        else all = false;
    }
    if (!all) return 0;
    done_ = true;
    return left;
}

float Spawn::getDuration() const {
    float d = 0;
    for (auto& a : actions_) d = std::max(d, a->getDuration());
    return d;
}

ActionPtr Spawn::clone() const { return std::make_shared<Spawn>(CloneAll(actions_)); }

void Repeat::start(Node* target) {
    Action::start(target);
    count_ = 0;
    inner_->start(target);
}

float Repeat::step(float dt) {
    // An inner action without duration would loop for ever within one step;
    // it then runs once per step.
    bool instant = inner_->getDuration() <= 0;
    while (!done_) {
        float left = inner_->step(dt);
        if (!inner_->isDone()) return 0;
        ++count_;
        if (times_ != 0 && count_ >= times_) {
            done_ = true;
            return left;
        }
        // Restarting clears the inner action's done state and captures fresh starting values for
        // the next round.
        inner_->start(target_);
        if (instant || left <= 0) return 0;
        dt = left;
    }
    return dt;
}

} // namespace engine
