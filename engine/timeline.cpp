/*
 * Plays keyframe tracks on the nodes below a target. start() resolves each track's path to a node
 * once, play() picks a time range, and step() moves the time on and hands it to apply(), which
 * writes the values of every bound track. Names select only the time range, so all animations
 * share the same tracks and the same time axis. The action never reports itself done, so it can
 * play one animation after another, and end call-backs run after the final values are set.
 */
#include "engine/timeline.h"

#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/widget.h"

namespace engine {

void Timeline::start(Node* target) {
    Action::start(target);
    // bound_ runs parallel to tracks_, so a path without a node still adds an empty entry. A track
    // added later stays without effect until the next start().
    bound_.clear();
    for (auto& t : tracks_) {
        Node* n = target ? target->findByPath(t.target) : nullptr;
        bound_.push_back(n ? n->weak_from_this() : std::weak_ptr<Node>());
    }
}

bool Timeline::play(const std::string& name, bool loop) {
    auto it = animations_.find(name);
    // An unknown name returns before any state changes, so an animation already playing goes on.
    if (it == animations_.end()) return false;
    current_ = name;
    loop_ = loop;
    playing_ = true;
    time_ = it->second.start;
    // Shows the first frame at once instead of at the next step. Before start() nothing is bound,
    // so this call has no visible effect then.
    apply(time_);
    return true;
}

void Timeline::gotoTimeAndPause(float seconds) {
    playing_ = false;
    // The time is on the shared axis, not relative to an animation's start. The current animation
    // stays selected, so resume() goes on from here.
    time_ = seconds;
    apply(time_);
}

void Timeline::setAnimationEndCallFunc(const std::string& name, std::function<void()> fn) {
    endCallbacks_[name] = std::move(fn);
}

void Timeline::finishRound(const std::string& name) {
    // Copies: a call-back may replace them or play another animation.
    auto it = endCallbacks_.find(name);
    auto byName = it == endCallbacks_.end() ? std::function<void()>() : it->second;
    // Both functions are fetched before either runs, so this round still calls the old one if the
    // first call-back sets another.
    auto last = lastFrame_;
    if (byName) byName();
    if (last) last();
}

float Timeline::step(float dt) {
    if (!playing_ || !target_) return 0;
    auto it = animations_.find(current_);
    if (it == animations_.end()) return 0;
    // A copy, because a call-back may change the animation while its name is still in use here.
    const Animation a = it->second;
    // The target may be removed by a call-back below; keep it meanwhile.
    NodePtr keep = target_->shared_from_this();
    time_ += dt;
    if (time_ < a.end) {
        apply(time_);
        return 0;
    }
    float length = a.end - a.start;
    // Keeps the overshoot when looping: for a range from 1.0 to 1.5, time 1.6 becomes 1.1. A step
    // spanning several rounds still reports one end. A looped range of zero length takes the other
    // branch and stops, as subtracting 0 would never finish.
    if (loop_ && length > 0) {
        while (time_ >= a.end) time_ -= length;
        apply(time_);
    } else {
        time_ = a.end;
        apply(time_);
        // Cleared before the call-backs, so that a play() made from one of them stays in force.
        playing_ = false;
    }
    finishRound(a.name);
    return 0;
}

void Timeline::apply(float t) {
    for (std::size_t i = 0; i < tracks_.size() && i < bound_.size(); ++i) {
        NodePtr n = bound_[i].lock();
        const Track& tr = tracks_[i];
        // The node may have been destroyed since start(); its track is then skipped and the others
        // go on.
        if (!n || tr.keys.empty()) continue;
        // The last key at or before t, and the next one.
        std::size_t k = 0;
        while (k + 1 < tr.keys.size() && tr.keys[k + 1].time <= t) ++k;
        const Key& from = tr.keys[k];
        const Key& to = k + 1 < tr.keys.size() ? tr.keys[k + 1] : from;
        // Stays 0 before the first key and after the last, which holds that key's value. With keys
        // at 1 and 2 and t 1.25 it is 0.25, so 10 to 20 gives 12.5. Two keys at the same time do
        // not divide by zero.
        float f = 0;
        if (&to != &from && to.time > from.time && t > from.time) f = (t - from.time) / (to.time - from.time);
        auto lerp = [f](float x, float y) { return x + (y - x) * f; };
        switch (tr.property) {
        case Property::Position: n->setPosition(lerp(from.a, to.a), lerp(from.b, to.b)); break;
        case Property::Scale: n->setScale(lerp(from.a, to.a), lerp(from.b, to.b)); break;
        // The cast cuts off the fraction, so adding a half rounds to the nearest value: 127.6
        // becomes 128.
        case Property::Opacity: n->setOpacity(std::uint8_t(lerp(from.a, to.a) + 0.5f)); break;
        case Property::Color:
            n->setColor({std::uint8_t(lerp(from.a, to.a) + 0.5f), std::uint8_t(lerp(from.b, to.b) + 0.5f),
                         std::uint8_t(lerp(from.c, to.c) + 0.5f)});
            break;
        // Visibility and frames cannot be blended; they hold the earlier key's value until the
        // next key is reached.
        case Property::Visible: n->setVisible(from.a != 0); break;
        case Property::Frame:
            if (auto* s = dynamic_cast<Sprite*>(n.get())) {
                // apply() runs on every step, so the picture is set only when its name differs.
                if (s->getSpriteFrameName() != from.frame) s->setSpriteFrame(from.frame);
            } else if (auto* img = dynamic_cast<ImageView*>(n.get())) {
                if (img->getTextureName() != from.frame) img->loadTexture(from.frame, TextureResType::SpriteFrame);
            }
            break;
        }
    }
}

// The copy has neither bound nodes nor call-backs and is not playing; it needs its own start(),
// play() and listeners.
std::shared_ptr<Action> Timeline::clone() const {
    auto c = create();
    c->tracks_ = tracks_;
    c->animations_ = animations_;
    return c;
}

} // namespace engine
