#pragma once
// An army's figure on the map: a layout whose timeline holds the animations
// "wait0", and "wait1" to "wait4" and "move1" to "move4" for the four
// directions it can face.
#include <memory>
#include <string>

#include "engine/node.h"
#include "engine/timeline.h"

// The direction (1 to 4) a figure faces for a heading in whole degrees (0 is
// straight up, 90 to the right): 1 for 0..89, 2 for 90..179, 3 for
// -179..-90, 4 for -89..-1. Any other heading (exactly down, or out of
// range) keeps `current`.
int ArmyDirection(int angle, int current);

class ArmyFigure {
public:
    ArmyFigure() = default;
    ArmyFigure(engine::NodePtr node, std::shared_ptr<engine::Timeline> timeline)
        : node_(std::move(node)), timeline_(std::move(timeline)) {}

    // Plays `name` (the base name, "wait" or "move") in the direction of the
    // heading; nothing when neither changes.
    void ActionGo(int angle, const std::string& name);
    // Plays `name` in the current direction (1 before any was chosen).
    void ActionGo_Set0(const std::string& name);

    // The animation playing now ("" without a timeline).
    std::string Playing() const;

private:
    void Play();

    engine::NodePtr node_;
    std::shared_ptr<engine::Timeline> timeline_;
    int direction_ = 0; // 0: not chosen yet
    std::string name_;
};
