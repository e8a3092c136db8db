/*
 * Runs engine scenes without a window and feeds them time and input from code. Construction points
 * the process-wide settings, key file, clock and director at values of its own, and destruction
 * shuts them down again, so two drivers alive at once would overwrite each other's setup. Input
 * helpers turn a path or a design point into touch, key and mouse calls on the director, and the
 * reading helpers look up the node afresh on each call. Time moves only through frames() and
 * advance(), so anything a scene does over time needs one of them between the input and the check.
 */
#include "engine/testing/test_driver.h"

#include "engine/node_path.h"

#include "engine/audio.h"
#include "engine/backend.h"
#include "engine/clock.h"
#include "engine/controls.h"
#include "engine/file_utils.h"
#include "engine/list_view.h"
#include "engine/secret_store.h"
#include "engine/text.h"
#include "engine/user_default.h"
#include "engine/widget.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

namespace engine {

TestDriver::TestDriver(double clockStart) {
    // The last argument 0 keeps a value already present in the environment, so a run can still
    // pick another driver. SDL reads these when a subsystem starts, hence before initOffscreen().
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // mkdtemp replaces the six X in place, so this has to be a writable array rather than a
    // pointer to a literal.
    char pattern[] = "/tmp/marchfold-test-XXXXXX";
    if (char* d = mkdtemp(pattern)) temp_ = d;
    UserDefault::Instance().setFilePath(temp_ + "/settings.xml");
    ProtectedStore::SetKeyFilePath(temp_ + "/secret.key");
    Clock::Set(clockStart);
    Director& d = Director::Instance();
    d.shutdown();
    d.setDesignResolution(1280, 720);
    d.setAnimationInterval(1.f / 30.f);
    d.initOffscreen();
    FileUtils::Instance().addSearchPath("res");
}

TestDriver::~TestDriver() {
    Director::Instance().shutdown();
    Audio::Instance().shutdown();
    Clock::UseWallClock();
    UserDefault::Instance().setFilePath("");
    ProtectedStore::SetKeyFilePath("");
    // With an error_code remove_all reports file system errors through it instead of throwing; an
    // exception leaving a destructor would end the process.
    std::error_code ec;
    if (!temp_.empty()) std::filesystem::remove_all(temp_, ec);
}

// The returned pointer is raw and owns nothing; it is valid only while something else holds the
// scene.
Scene* TestDriver::run(std::shared_ptr<Scene> scene) {
    if (!scene) scene = Scene::create();
    Director::Instance().runWithScene(scene);
    return scene.get();
}

void TestDriver::frames(int n, float dt) {
    for (int i = 0; i < n; ++i) {
        // The clock moves before the step, so code run by the step reads the time at the end of
        // its frame.
        Clock::Advance(dt);
        Director::Instance().step(dt);
    }
}

void TestDriver::advance(float seconds) {
    const float dt = 1.f / 30.f;
    // Rounds up to whole frames: 0.51 s is 15.3 frames, plus 0.999 gives 16.299, so 16 run. Adding
    // 0.999 rather than 1 keeps an exact 15 from becoming 16.
    int n = int(seconds / dt + 0.999f);
    frames(n, dt);
}

Node* TestDriver::find(const std::string& path) const { return FindNodeByPath(scene(), path); }

// The node must not be null. Half the content size is the centre in the node's own space, so the
// conversion accounts for its place in the tree.
Vec2 TestDriver::worldCentre(const Node* node) const {
    Size sz = node->getContentSize();
    return node->convertToWorldSpace({sz.width / 2, sz.height / 2});
}

bool TestDriver::tap(const std::string& path) { return tap(find(path)); }

bool TestDriver::tap(Node* node) {
    // True means that the touch was sent, not that this node got it: the touch goes to a point,
    // where another widget may lie on top.
    if (!node || !node->isVisibleInTree()) return false;
    tapAt(worldCentre(node));
    return true;
}

void TestDriver::tapAt(Vec2 p) {
    Director::Instance().touchBegan(0, p);
    Director::Instance().touchEnded(0, p);
}

void TestDriver::drag(Vec2 from, Vec2 to, int steps) {
    Director& d = Director::Instance();
    d.touchBegan(0, from);
    if (steps < 1) steps = 1;
    // Counting from 1 leaves out the start and makes the last move land on `to`. From x 0 to 80 in
    // 8 steps the moves are at 10, 20 and so on up to 80. Raising steps to 1 above avoids a
    // division by zero.
    for (int i = 1; i <= steps; ++i) d.touchMoved(0, from + (to - from) * (float(i) / float(steps)));
    d.touchEnded(0, to);
}

bool TestDriver::type(const std::string& path, const std::string& text) {
    auto* f = findAs<TextField>(path);
    // The tap gives the field its focus on release, which has to happen before the text is sent.
    // Limits of the field may still drop characters, so check the outcome with textOf().
    if (!f || !tap(f)) return false;
    Director::Instance().textInput(text);
    return true;
}

void TestDriver::key(int sdlKey, int mods) {
    Director::Instance().keyPressed(sdlKey, mods);
    Director::Instance().keyReleased(sdlKey, mods);
}

// tapAt() and drag() use id 0 and pinch() uses 1 and 2, so a finger held down across one of those
// calls needs a different id.
void TestDriver::touchDown(int id, Vec2 p) { Director::Instance().touchBegan(id, p); }
void TestDriver::touchMove(int id, Vec2 p) { Director::Instance().touchMoved(id, p); }
void TestDriver::touchUp(int id, Vec2 p) { Director::Instance().touchEnded(id, p); }

void TestDriver::pinch(Vec2 centre, float fromGap, float toGap, int steps) {
    if (steps < 1) steps = 1;
    // Finger 1 is on the left and finger 2 on the right, each half a gap from the centre. With the
    // centre at x 100 and a gap from 40 to 80 in 4 steps, they start at 80 and 120, stand at 75
    // and 125 after the first step, and end at 60 and 140.
    auto at = [&](float gap, int finger) { return centre + Vec2(finger == 1 ? -gap / 2 : gap / 2, 0); };
    touchDown(1, at(fromGap, 1));
    touchDown(2, at(fromGap, 2));
    float gap = fromGap;
    for (int i = 1; i <= steps; ++i) {
        gap = fromGap + (toGap - fromGap) * (float(i) / float(steps));
        touchMove(1, at(gap, 1));
        touchMove(2, at(gap, 2));
    }
    touchUp(1, at(gap, 1));
    touchUp(2, at(gap, 2));
}

void TestDriver::wheel(Vec2 p, float notchesY, float notchesX) {
    // The director takes the horizontal notches first, the reverse of this method's parameters.
    Director::Instance().mouseWheel(p, notchesX, notchesY);
}

void TestDriver::rightClick(Vec2 p) {
    Director::Instance().mouseButtonDown(MouseButton::Right, p);
    Director::Instance().mouseButtonUp(MouseButton::Right, p);
}

void TestDriver::hover(Vec2 p) { Director::Instance().mouseMoved(p); }

std::string TestDriver::textOf(const std::string& path) const {
    Node* n = find(path);
    // TextField derives from Text, so it must be tried first; as a Text, a password field would
    // return its clear string. A missing node fails all three casts and gives an empty string.
    if (auto* f = dynamic_cast<TextField*>(n)) return f->getDisplayedString();
    if (auto* t = dynamic_cast<Text*>(n)) return t->getString();
    if (auto* b = dynamic_cast<Button*>(n)) return b->getTitleText();
    return {};
}

Color3B TestDriver::textColorOf(const std::string& path) const {
    Node* n = find(path);
    // This covers text fields too, and gives their text colour even while the placeholder is drawn
    // in its own colour.
    if (auto* t = dynamic_cast<Text*>(n)) return t->getTextColor();
    if (auto* b = dynamic_cast<Button*>(n)) return b->getTitleColor();
    return {};
}

std::size_t TestDriver::itemCount(const std::string& listPath) const {
    auto* list = findAs<ListView>(listPath);
    return list ? list->getItemCount() : 0;
}

bool TestDriver::isShown(const std::string& path) const {
    Node* n = find(path);
    return n && n->isVisibleInTree();
}

Color3B TestDriver::pixelAt(Vec2 p) const {
    auto* b = dynamic_cast<OffscreenBackend*>(Director::Instance().getBackend());
    if (!b || !b->surface()) return {};
    SDL_Surface* s = b->surface();
    // Design points count y upwards and surface rows count down from the top: on a surface 720
    // rows high, y 700 is row 20.
    int x = int(p.x), y = int(float(s->h) - p.y);
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return {};
    // The pitch is the length of a row in bytes and may include padding, so the row offset comes
    // from it and not from the width. Dividing by 4 relies on 32-bit pixels.
    Uint32 px = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
    Uint8 r = 0, g = 0, bl = 0;
    SDL_GetRGB(px, s->format, &r, &g, &bl);
    return {r, g, bl};
}

bool TestDriver::screenshot(const std::string& pngPath) const {
    return Director::Instance().saveScreenshot(pngPath);
}

} // namespace engine
