// Timelines animate the nodes of a layout: tracks of keyframes (position,
// scale, opacity, colour, visibility, sprite frame) addressed by name path
// from the layout's root, and named animations that are time ranges of the
// tracks, played once or looped, with a call-back at their end.
//
// A timeline is an action: run it on the layout's root (Node::runAction),
// then play an animation by name.
#pragma once

#include "engine/action.h"
#include "engine/types.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

class Timeline : public Action {
public:
    enum class Property { Position, Scale, Opacity, Color, Visible, Frame };
    struct Key {
        float time = 0;
        float a = 0, b = 0, c = 0; // x/y, sx/sy, opacity, r/g/b, visible
        std::string frame;         // picture or sprite-frame name
    };
    struct Track {
        std::string target; // name path from the root; empty for the root itself
        Property property = Property::Position;
        std::vector<Key> keys; // ascending time
    };
    struct Animation {
        std::string name;
        float start = 0, end = 0; // seconds
    };

    static std::shared_ptr<Timeline> create() { return std::make_shared<Timeline>(); }
    void addTrack(Track t) { tracks_.push_back(std::move(t)); }
    void addAnimation(Animation a) { animations_[a.name] = a; }
    bool IsAnimationInfoExists(const std::string& name) const { return animations_.count(name) != 0; }
    const std::map<std::string, Animation>& getAnimations() const { return animations_; }

    // Starts the named animation from its first frame; false (and nothing
    // plays) when the timeline has no such animation.
    bool play(const std::string& name, bool loop);
    void pause() { playing_ = false; }
    void resume() { if (!current_.empty()) playing_ = true; }
    bool isPlaying() const { return playing_; }
    const std::string& getCurrentAnimation() const { return current_; }
    float getCurrentTime() const { return time_; }
    // Shows the tracks at a moment and stops playing.
    void gotoTimeAndPause(float seconds);

    // Called when the named animation reaches its end (each round when looped).
    void setAnimationEndCallFunc(const std::string& name, std::function<void()> fn);
    // Called when any animation reaches its end.
    void setLastFrameCallFunc(std::function<void()> fn) { lastFrame_ = std::move(fn); }

    void start(Node* target) override;
    float step(float dt) override;
    bool isDone() const override { return false; }
    std::shared_ptr<Action> clone() const override;

private:
    void apply(float t);
    void finishRound(const std::string& name);

    std::vector<Track> tracks_;
    std::vector<std::weak_ptr<Node>> bound_; // one per track
    std::map<std::string, Animation> animations_;
    std::map<std::string, std::function<void()>> endCallbacks_;
    std::function<void()> lastFrame_;
    std::string current_;
    bool playing_ = false;
    bool loop_ = false;
    float time_ = 0;
};

} // namespace engine
