// Touch and keyboard input. The mouse is touch 0; fingers are numbered from 1.
// Locations are design coordinates (origin bottom-left, y up).
#pragma once

#include "engine/types.h"

#include <functional>
#include <vector>

namespace engine {

struct Touch {
    int id = 0;
    Vec2 location;      // where the touch is now
    Vec2 startLocation; // where it began
    Vec2 previousLocation;
    Vec2 getLocation() const { return location; }
    Vec2 getStartLocation() const { return startLocation; }
    Vec2 getDelta() const { return location - previousLocation; }
};

// A multi-touch listener attached to a node (Node::setTouchListener). It
// receives every touch that no widget took, with all touches of the event.
struct TouchListener {
    std::function<void(const std::vector<Touch>&)> onTouchesBegan;
    std::function<void(const std::vector<Touch>&)> onTouchesMoved;
    std::function<void(const std::vector<Touch>&)> onTouchesEnded;
    std::function<void(const std::vector<Touch>&)> onTouchesCancelled;
};

// Key codes are SDL key codes (SDLK_*).
using KeyCode = int;

struct KeyboardListener {
    std::function<void(KeyCode)> onKeyPressed;
    std::function<void(KeyCode)> onKeyReleased;
};

} // namespace engine
