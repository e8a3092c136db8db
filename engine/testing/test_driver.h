// Drives screens in tests: an offscreen director at the design size of the
// game, frames with a fixed dt and a hand-moved clock, widgets found by name
// path, taps, drags, typing, and screenshots. Tests need no display and no
// audio device (audio runs silently).
#pragma once

#include "engine/director.h"
#include "engine/node.h"
#include "engine/types.h"

#include <memory>
#include <string>

namespace engine {

class TextField;
class Widget;

class TestDriver {
public:
    // Sets up the offscreen back end (1280 x 720, 1/30 s frames), the search
    // path "res", a manual clock at `clockStart`, and a key-value store and
    // key file in a fresh temporary folder.
    explicit TestDriver(double clockStart = 1'000'000'000.0);
    ~TestDriver();
    TestDriver(const TestDriver&) = delete;
    TestDriver& operator=(const TestDriver&) = delete;

    // Runs a scene (an empty one when none is given) and returns it.
    Scene* run(std::shared_ptr<Scene> scene = nullptr);
    Scene* scene() const { return Director::Instance().getRunningScene(); }

    // Frames with dt seconds each; the clock moves with them.
    void frames(int n, float dt = 1.f / 30.f);
    // Frames of 1/30 s until at least `seconds` have passed.
    void advance(float seconds);

    // A node by name path from the running scene ("Panel_win/Button_back");
    // a path starting with "**/" searches the whole tree for its first name.
    // A name followed by [i] takes the node's item i (ListView::getItem), or
    // for a node that is no list view its child i in drawing order:
    // "**/ListView_rooms[2]/Text_name" is the name in the third row, not in
    // the hidden row template the rows were cloned from.
    Node* find(const std::string& path) const;
    template <class T> T* findAs(const std::string& path) const { return dynamic_cast<T*>(find(path)); }

    // Touches: a tap is a touch that begins and ends at one point. Tapping a
    // node taps the centre of its box; false when the node is missing or
    // not visible.
    bool tap(const std::string& path);
    bool tap(Node* node);
    void tapAt(Vec2 designPoint);
    void drag(Vec2 from, Vec2 to, int steps = 8);
    // Taps a text field and types into it.
    bool type(const std::string& path, const std::string& text);
    // Presses and releases a key (SDLK_*) with modifiers (KMOD_*).
    void key(int sdlKey, int mods = 0);

    // Single touches by id (fingers are 1, 2, ...; the mouse is 0), for
    // gestures of several fingers.
    void touchDown(int id, Vec2 p);
    void touchMove(int id, Vec2 p);
    void touchUp(int id, Vec2 p);
    // Two fingers (ids 1 and 2) on a horizontal line through `centre`, from
    // `fromGap` to `toGap` apart, in `steps` moves of each finger.
    void pinch(Vec2 centre, float fromGap, float toGap, int steps = 8);
    // Mouse: wheel notches at a point (y > 0 scrolls up), a right click, and
    // hover (motion with no button pressed).
    void wheel(Vec2 p, float notchesY, float notchesX = 0);
    void rightClick(Vec2 p);
    void hover(Vec2 p);

    // What a widget shows: the text of a label or button title, or the
    // displayed text of a text field (asterisks in password mode).
    std::string textOf(const std::string& path) const;
    // The text colour of a label or text field, or the title colour of a
    // button.
    Color3B textColorOf(const std::string& path) const;
    // The number of items of a list view (0 when it is missing).
    std::size_t itemCount(const std::string& listPath) const;
    bool isShown(const std::string& path) const;
    Vec2 worldCentre(const Node* node) const;

    // The pixel drawn at a design point in the last frame.
    Color3B pixelAt(Vec2 designPoint) const;
    bool screenshot(const std::string& pngPath) const;
    // The temporary folder of this driver (removed afterwards).
    const std::string& tempDir() const { return temp_; }

private:
    std::string temp_;
};

} // namespace engine
