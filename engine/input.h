// Input: touches, keys and the mouse. Locations are design coordinates
// (origin bottom-left, y up).
//
// Touches: the left mouse button is touch 0; fingers are touches numbered
// from 1, and each finger keeps its number from began to ended (or
// cancelled). The top-most enabled widget under a touch takes it; touches
// no widget takes go to the touch listeners.
//
// Keys, the wheel, the right and middle buttons and hover (mouse motion with
// no button pressed) go to their listeners top-most first (in reverse
// drawing order, visible nodes of the running scene only); a handler that
// returns true consumes the event and the listeners below get nothing.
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

// A touch listener attached to a node (Node::setTouchListener). Each call
// carries the touches that changed in one input event; the back ends report
// one touch per event, so the vector holds exactly one touch. A gesture of
// several fingers tells them apart by Touch::id. Every listener of the
// scene gets the touch (touch listeners do not consume).
struct TouchListener {
    std::function<void(const std::vector<Touch>&)> onTouchesBegan;
    std::function<void(const std::vector<Touch>&)> onTouchesMoved;
    std::function<void(const std::vector<Touch>&)> onTouchesEnded;
    std::function<void(const std::vector<Touch>&)> onTouchesCancelled;
};

// Key codes are SDL key codes (SDLK_*); modifiers are SDL's KMOD_* bits
// (KMOD_SHIFT, KMOD_CTRL, KMOD_ALT, ...).
using KeyCode = int;
using KeyMods = int;

// Return true to consume the key: listeners below get nothing. A modal
// dialog therefore takes Escape and Enter before the screen beneath it.
struct KeyboardListener {
    std::function<bool(KeyCode, KeyMods)> onKeyPressed;
    std::function<bool(KeyCode, KeyMods)> onKeyReleased;
};

enum class MouseButton { Left = 1, Middle = 2, Right = 3 };

struct MouseEvent {
    Vec2 location;                        // the pointer, in design units
    MouseButton button = MouseButton::Left; // button events only
    // Wheel events only: notches, y > 0 away from the user (scroll up),
    // x > 0 to the right.
    float wheelX = 0, wheelY = 0;
};

// Return true to consume the event. The wheel first reaches the widgets
// under the pointer (a list view scrolls and consumes it), then the
// listeners. The left button is touch 0 and never comes here.
struct MouseListener {
    std::function<bool(const MouseEvent&)> onWheel;
    std::function<bool(const MouseEvent&)> onButtonDown; // right or middle button
    std::function<bool(const MouseEvent&)> onButtonUp;
    std::function<bool(const MouseEvent&)> onHover; // motion with no button pressed
};

} // namespace engine
