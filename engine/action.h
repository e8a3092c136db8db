// Actions change a node over time: move, scale, fade, tint, wait, call back,
// remove, and compose them in sequences, spawns and repeats.
#pragma once

#include "engine/types.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace engine {

class Node;

class Action {
public:
    virtual ~Action() = default;
    // Binds the action to its node and resets its progress.
    virtual void start(Node* target);
    // Advances by dt seconds. Returns the part of dt left over when the
    // action finished during this step (0 otherwise).
    virtual float step(float dt) = 0;
    virtual bool isDone() const { return done_; }
    // Ends the action where it is (the node stops running it).
    void stop() { done_ = true; }
    virtual float getDuration() const { return 0; }
    virtual std::shared_ptr<Action> clone() const = 0;
    Node* getTarget() const { return target_; }
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }

protected:
    Node* target_ = nullptr;
    bool done_ = false;
    int tag_ = -1;
};
using ActionPtr = std::shared_ptr<Action>;

// An action spread over a duration: update(t) with t from 0 to 1.
class IntervalAction : public Action {
public:
    explicit IntervalAction(float duration) : duration_(duration > 0 ? duration : 0) {}
    void start(Node* target) override;
    float step(float dt) override;
    float getDuration() const override { return duration_; }

protected:
    virtual void update(float t) = 0;
    float duration_;
    float elapsed_ = 0;
};

class MoveTo : public IntervalAction {
public:
    MoveTo(float duration, Vec2 to) : IntervalAction(duration), to_(to) {}
    static std::shared_ptr<MoveTo> create(float d, Vec2 to) { return std::make_shared<MoveTo>(d, to); }
    void start(Node* target) override;
    ActionPtr clone() const override { return create(duration_, to_); }

protected:
    void update(float t) override;
    Vec2 to_, from_;
};

// A move to the start position plus an offset.
class MoveBy : public MoveTo {
public:
    MoveBy(float duration, Vec2 by) : MoveTo(duration, {}), by_(by) {}
    static std::shared_ptr<MoveBy> create(float d, Vec2 by) { return std::make_shared<MoveBy>(d, by); }
    void start(Node* target) override;
    ActionPtr clone() const override { return create(duration_, by_); }

private:
    Vec2 by_;
};

class ScaleTo : public IntervalAction {
public:
    ScaleTo(float duration, float sx, float sy) : IntervalAction(duration), toX_(sx), toY_(sy) {}
    static std::shared_ptr<ScaleTo> create(float d, float s) { return std::make_shared<ScaleTo>(d, s, s); }
    static std::shared_ptr<ScaleTo> create(float d, float sx, float sy) {
        return std::make_shared<ScaleTo>(d, sx, sy);
    }
    void start(Node* target) override;
    ActionPtr clone() const override { return create(duration_, toX_, toY_); }

protected:
    void update(float t) override;
    float toX_, toY_, fromX_ = 1, fromY_ = 1;
};

class FadeTo : public IntervalAction {
public:
    FadeTo(float duration, std::uint8_t to) : IntervalAction(duration), to_(to) {}
    static std::shared_ptr<FadeTo> create(float d, std::uint8_t to) { return std::make_shared<FadeTo>(d, to); }
    void start(Node* target) override;
    ActionPtr clone() const override { return create(duration_, to_); }

protected:
    void update(float t) override;
    std::uint8_t to_, from_ = 255;
};

inline std::shared_ptr<FadeTo> FadeIn(float d) { return FadeTo::create(d, 255); }
inline std::shared_ptr<FadeTo> FadeOut(float d) { return FadeTo::create(d, 0); }

class TintTo : public IntervalAction {
public:
    TintTo(float duration, Color3B to) : IntervalAction(duration), to_(to) {}
    static std::shared_ptr<TintTo> create(float d, Color3B to) { return std::make_shared<TintTo>(d, to); }
    void start(Node* target) override;
    ActionPtr clone() const override { return create(duration_, to_); }

protected:
    void update(float t) override;
    Color3B to_, from_;
};

class DelayTime : public IntervalAction {
public:
    explicit DelayTime(float d) : IntervalAction(d) {}
    static std::shared_ptr<DelayTime> create(float d) { return std::make_shared<DelayTime>(d); }
    ActionPtr clone() const override { return create(duration_); }

protected:
    void update(float) override {}
};

// An action without duration: it fires once, on its first step, and hands
// the whole step on.
class InstantAction : public Action {
public:
    float step(float dt) final;

protected:
    virtual void fire() = 0;
};

class CallFunc : public InstantAction {
public:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    static std::shared_ptr<CallFunc> create(std::function<void()> fn) {
        return std::make_shared<CallFunc>(std::move(fn));
    }
    ActionPtr clone() const override { return create(fn_); }

protected:
    void fire() override;

private:
    std::function<void()> fn_;
};

// Removes its node from the parent (with clean-up).
class RemoveSelf : public InstantAction {
public:
    static std::shared_ptr<RemoveSelf> create() { return std::make_shared<RemoveSelf>(); }
    ActionPtr clone() const override { return create(); }

protected:
    void fire() override;
};

class Show : public InstantAction {
public:
    static std::shared_ptr<Show> create() { return std::make_shared<Show>(); }
    ActionPtr clone() const override { return create(); }

protected:
    void fire() override;
};

class Hide : public InstantAction {
public:
    static std::shared_ptr<Hide> create() { return std::make_shared<Hide>(); }
    ActionPtr clone() const override { return create(); }

protected:
    void fire() override;
};

// Runs its actions one after the other; time left over by one goes to the next.
class Sequence : public Action {
public:
    explicit Sequence(std::vector<ActionPtr> actions) : actions_(std::move(actions)) {}
    static std::shared_ptr<Sequence> create(std::initializer_list<ActionPtr> a) {
        return std::make_shared<Sequence>(std::vector<ActionPtr>(a));
    }
    static std::shared_ptr<Sequence> create(std::vector<ActionPtr> a) {
        return std::make_shared<Sequence>(std::move(a));
    }
    void start(Node* target) override;
    float step(float dt) override;
    float getDuration() const override;
    ActionPtr clone() const override;

private:
    std::vector<ActionPtr> actions_;
    std::size_t index_ = 0;
};

// Runs its actions together; done when all are.
class Spawn : public Action {
public:
    explicit Spawn(std::vector<ActionPtr> actions) : actions_(std::move(actions)) {}
    static std::shared_ptr<Spawn> create(std::initializer_list<ActionPtr> a) {
        return std::make_shared<Spawn>(std::vector<ActionPtr>(a));
    }
    void start(Node* target) override;
    float step(float dt) override;
    float getDuration() const override;
    ActionPtr clone() const override;

private:
    std::vector<ActionPtr> actions_;
};

// Repeats an action n times, or for ever when n is 0.
class Repeat : public Action {
public:
    Repeat(ActionPtr inner, unsigned times) : inner_(std::move(inner)), times_(times) {}
    static std::shared_ptr<Repeat> create(ActionPtr a, unsigned times) {
        return std::make_shared<Repeat>(std::move(a), times);
    }
    void start(Node* target) override;
    float step(float dt) override;
    ActionPtr clone() const override { return create(inner_->clone(), times_); }

private:
    ActionPtr inner_;
    unsigned times_;
    unsigned count_ = 0;
};

inline std::shared_ptr<Repeat> RepeatForever(ActionPtr a) { return Repeat::create(std::move(a), 0); }

} // namespace engine
