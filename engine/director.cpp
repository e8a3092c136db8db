/*
 * Keeps one scene running on one back end and stands between the frame loop, the input and the
 * node tree. Nodes enter themselves in two lists of weak references; each step walks copies of
 * these lists, prunes the entries that are finished and then decides whether to draw. Input goes
 * to the touch dispatcher, the focused text field or the listeners found in the tree. The scene is
 * owned here but other nodes are not, so code that calls a handler first holds the node it works
 * on. Without a back end steps still run, but nothing is drawn.
 */
#include "engine/director.h"

#include "engine/backend.h"
#include "engine/renderer.h"
#include "engine/text.h"
#include "engine/touch_dispatch.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

namespace {
using Kind = TouchDispatcher::Kind;

// Calls one handler (pressed or released) of the keyboard listeners in the
// running scene, top-most first, until one consumes the key.
void DeliverKey(Node* scene, KeyCode key, KeyMods mods,
                std::function<bool(KeyCode, KeyMods)> KeyboardListener::*handler) {
    for (auto& w : TouchDispatcher::ListenerNodes(scene, Kind::Keyboard)) {
        NodePtr n = w.lock();
        // Checked again for each node, as a handler called earlier in this loop may have removed
        // it or taken its listener away.
        if (!n || !n->isRunning() || !n->getKeyboardListener()) continue;
        auto cb = n->getKeyboardListener()->*handler; // the handler may drop its listener
        if (cb && cb(key, mods)) return;
    }
}

// The same for one handler of the mouse listeners.
void DeliverMouse(Node* scene, const MouseEvent& e,
                  std::function<bool(const MouseEvent&)> MouseListener::*handler) {
    for (auto& w : TouchDispatcher::ListenerNodes(scene, Kind::Mouse)) {
        NodePtr n = w.lock();
        if (!n || !n->isRunning() || !n->getMouseListener()) continue;
        auto cb = n->getMouseListener()->*handler;
        if (cb && cb(e)) return;
    }
}

// Whether a text field can take the keyboard focus now.
bool Focusable(const TextField& f) {
    // A field hidden by an ancestor is refused as well, since the keyboard would then type into
    // something unseen.
    return f.isRunning() && f.isVisibleInTree() && f.isEnabled() && f.isTouchEnabled();
}

// The nearest ancestor with a keyboard listener (a screen or a dialog), or
// the root: the text fields of one screen share it.
const Node* FocusScope(const Node* n) {
    // Starts at the parent, so a listener on the field itself does not make a scope of its own.
    // The result is null for a node without a parent.
    const Node* p = n->getParent();
    while (p && p->getParent() && !p->getKeyboardListener()) p = p->getParent();
    return p;
}

// The text fields below n in drawing order (parents before children).
void CollectFields(Node* n, std::vector<TextField*>& out) {
    // A hidden node ends the walk for its whole subtree.
    if (!n->isVisible()) return;
    if (auto* f = dynamic_cast<TextField*>(n)) out.push_back(f);
    for (auto& c : n->getChildren()) CollectFields(c.get(), out);
}
} // namespace

Director& Director::Instance() {
    static Director director;
    return director;
}

Director::Director() : touches_(std::make_unique<TouchDispatcher>()) {}

Director::~Director() { shutdown(); }

void Director::dropBackend() {
    // The renderer's textures go before the back end that made them.
    renderer_.reset();
    backend_.reset();
}

bool Director::useBackend(std::unique_ptr<Backend> b) {
    if (!b) return false;
    redraw_ = true;
    // Needs the SDL renderer of b, so it is made before b is moved away.
    renderer_ = std::make_unique<Renderer>(b->renderer(), design_);
    backend_ = std::move(b);
    return true;
}

bool Director::initOffscreen() {
    // The old back end goes first, so when the new one cannot be made the director is left with
    // none.
    dropBackend();
    return useBackend(OffscreenBackend::create(design_));
}

bool Director::initWindow(const std::string& title, int width, int height) {
    dropBackend();
    title_ = title;
    if (!useBackend(WindowBackend::create(title, width, height, design_))) return false;
    // Full screen may have been chosen before any window was open; the kept state is applied now.
    if (fullscreen_) backend_->setFullscreen(true);
    return true;
}

void Director::setWindowTitle(const std::string& title) {
    if (title == title_) return;
    title_ = title;
    if (backend_) backend_->setTitle(title_);
}

void Director::toggleFullscreen() {
    fullscreen_ = !fullscreen_;
    if (backend_) backend_->setFullscreen(fullscreen_);
    redraw_ = true;
}

void Director::shutdown() {
    if (scene_) {
        // Moved out first: scene_ is already null while the nodes leave, and old keeps the tree
        // alive until cleanup is done.
        auto old = std::move(scene_);
        old->exitTree();
        old->cleanup();
    }
    touches_->clear();
    // Cleared after the scene has left, so entries added by its exit handlers go too. The design
    // size and the animation interval are not reset.
    updates_.clear();
    actionNodes_.clear();
    focusedField_.reset();
    dropBackend();
    animating_ = true;
    quit_ = false;
    fullscreen_ = false;
    title_.clear();
    skipUnchanged_ = false;
    redraw_ = true;
    undrawn_ = 0;
    drawn_ = 0;
    totalTime_ = 0;
    frames_ = 0;
}

// Offscreen this makes a new back end and a new Renderer, so pointers kept from getBackend or
// getRenderer no longer hold.
void Director::setDesignResolution(float w, float h) {
    design_ = Size(w, h);
    if (backend_) {
        // The back end is made for one design size; make it again.
        if (backend_->isOffscreen()) initOffscreen();
        else if (auto* wb = static_cast<WindowBackend*>(backend_.get())) SDL_RenderSetLogicalSize(wb->renderer(), int(w), int(h));
    }
}

void Director::runWithScene(std::shared_ptr<Scene> scene) {
    if (scene_ == scene) return;
    auto old = std::move(scene_);
    // Touches in progress belong to the old tree and must not carry on into the new scene. The old
    // scene leaves completely before the new one enters; a null scene just ends the running one.
    touches_->clear();
    if (old) {
        old->exitTree();
        old->cleanup();
    }
    scene_ = std::move(scene);
    if (scene_) scene_->enterTree();
    redraw_ = true;
}

// Stores the node's generation of this moment. An entry made at 3 is dead once the node is at 4,
// so an old entry left in the list cannot update a rescheduled node twice.
void Director::registerUpdate(Node* node) { updates_.push_back({node->weak_from_this(), node->updateGeneration_}); }

void Director::registerActions(Node* node) { actionNodes_.push_back(node->weak_from_this()); }

void Director::step(float dt) {
    if (!animating_) return;
    totalTime_ += dt;
    ++frames_;

    // Actions: nodes may be removed or destroyed by the actions themselves.
    auto acting = actionNodes_;
    // Walks a copy, because an action may register further nodes and make the vector reallocate.
    // Nodes added here get their first action step in the next frame.
    for (auto& w : acting)
        if (NodePtr n = w.lock(); n && n->running_) n->stepActions(dt);
    std::erase_if(actionNodes_, [](const std::weak_ptr<Node>& w) {
        NodePtr n = w.lock();
        if (!n) return true;
        // Nodes out of actions leave the list, and the cleared flag records that they must
        // register again. A node that is not running but still has actions stays and goes on
        // later.
        if (n->actions_.empty()) {
            n->actionsRegistered_ = false;
            return true;
        }
        return false;
    });

    // Scheduled updates, in the order they were scheduled.
    auto scheduled = updates_;
    for (auto& s : scheduled) {
        NodePtr n = s.node.lock();
        // Tested just before each call, as an earlier update in this loop may have unscheduled or
        // removed the node.
        if (n && n->updateScheduled_ && n->updateGeneration_ == s.generation && n->running_) n->update(dt);
    }
    std::erase_if(updates_, [](const Scheduled& s) {
        NodePtr n = s.node.lock();
        return !n || !n->updateScheduled_ || n->updateGeneration_ != s.generation;
    });

    // The counter goes up only when skipping is on and nothing changed. With a limit of 30, 29
    // idle frames are skipped after a drawn one and the 30th is drawn.
    if (!skipUnchanged_ || redraw_ || ++undrawn_ >= kMostFramesUndrawn) drawScene();
}

void Director::drawScene() {
    // Cleared before the visit, so that a change made while drawing asks for another frame instead
    // of being lost.
    redraw_ = false;
    undrawn_ = 0;
    if (!renderer_ || !backend_) return;
    ++drawn_;
    renderer_->beginFrame();
    if (scene_) scene_->visit(*renderer_, Transform{}, Color3B::White(), 255);
    renderer_->endFrame();
    backend_->present();
}

bool Director::saveScreenshot(const std::string& pngPath) {
    return backend_ && backend_->saveScreenshot(pngPath);
}

void Director::touchBegan(int id, Vec2 p) {
    // Only the start of a touch needs the scene, to find its target; the later calls pass just the
    // id and the point.
    if (scene_) touches_->began(scene_.get(), id, p);
}
void Director::touchMoved(int id, Vec2 p) { touches_->moved(id, p); }
void Director::touchEnded(int id, Vec2 p) { touches_->ended(id, p); }
void Director::touchCancelled(int id, Vec2 p) { touches_->cancelled(id, p); }

void Director::keyPressed(KeyCode key, KeyMods mods) {
    // Comes before the text field, otherwise Alt+Enter would submit the field being edited.
    if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (mods & KMOD_ALT)) {
        toggleFullscreen();
        return;
    }
    if (TextField* f = getFocusedTextField()) {
        // Submitting or leaving a field may run code that removes it, so it is held until the key
        // is handled.
        NodePtr keep = f->shared_from_this();
        if (key == SDLK_BACKSPACE) f->deleteBackward();
        else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) f->submit();
        else if (key == SDLK_ESCAPE) f->detachWithIME();
        else if (key == SDLK_TAB) focusNextTextField((mods & KMOD_SHIFT) != 0);
        return;
    }
    DeliverKey(scene_.get(), key, mods, &KeyboardListener::onKeyPressed);
}

void Director::keyReleased(KeyCode key, KeyMods mods) {
    if (getFocusedTextField()) return;
    DeliverKey(scene_.get(), key, mods, &KeyboardListener::onKeyReleased);
}

void Director::focusNextTextField(bool backward) {
    TextField* from = getFocusedTextField();
    if (!from || !scene_) return;
    NodePtr keep = from->shared_from_this();
    const Node* scope = FocusScope(from);
    std::vector<TextField*> all;
    CollectFields(scene_.get(), all);
    std::vector<TextField*> fields;
    for (TextField* f : all)
        if (f == from || (Focusable(*f) && FocusScope(f) == scope)) fields.push_back(f);
    auto it = std::find(fields.begin(), fields.end(), from);
    // Nothing to move to, or the current field lies in a hidden part of the tree and was not
    // collected.
    if (fields.size() < 2 || it == fields.end()) return;
    std::size_t i = std::size_t(it - fields.begin());
    // Wraps at both ends. Adding the size first keeps the unsigned index from going below zero:
    // with 3 fields, backward from 0 gives (0 + 2) % 3 = 2.
    std::size_t next = backward ? (i + fields.size() - 1) % fields.size() : (i + 1) % fields.size();
    NodePtr keepNext = fields[next]->shared_from_this(); // its listener may remove it
    fields[next]->attachWithIME();
}

void Director::mouseButtonDown(MouseButton button, Vec2 p) {
    if (button == MouseButton::Left) return touchBegan(0, p);
    DeliverMouse(scene_.get(), {p, button}, &MouseListener::onButtonDown);
}

void Director::mouseButtonUp(MouseButton button, Vec2 p) {
    if (button == MouseButton::Left) return touchEnded(0, p);
    DeliverMouse(scene_.get(), {p, button}, &MouseListener::onButtonUp);
}

void Director::mouseMoved(Vec2 p) { DeliverMouse(scene_.get(), {p}, &MouseListener::onHover); }

void Director::mouseWheel(Vec2 p, float wheelX, float wheelY) {
    if (!scene_) return;
    MouseEvent e{p};
    e.wheelX = wheelX;
    e.wheelY = wheelY;
    // Holds each node while its wheel handler runs, so its parent can still be read afterwards.
    // Locking the weak reference gives null where shared_from_this would throw.
    auto hold = [](Node* n) { return n ? n->weak_from_this().lock() : nullptr; };
    for (NodePtr n = hold(TouchDispatcher::WidgetAt(scene_.get(), p)); n; n = hold(n->getParent()))
        if (auto* w = dynamic_cast<Widget*>(n.get()); w && w->isRunning() && w->onMouseWheel(e)) return;
    DeliverMouse(scene_.get(), e, &MouseListener::onWheel);
}

void Director::textInput(const std::string& utf8) {
    // Text that arrives with no field focused is dropped.
    if (TextField* f = getFocusedTextField()) {
        NodePtr keep = f->shared_from_this();
        f->insertText(utf8);
    }
}

void Director::setFocusedTextField(TextField* field) {
    TextField* old = getFocusedTextField();
    if (old == field) return;
    // Cleared before the old field is told, so if that calls back here with null, nothing is
    // focused any more and the call returns at once.
    focusedField_.reset();
    if (old) old->detachWithIME();
    // A weak reference, so a destroyed field loses the focus by itself.
    if (field) focusedField_ = field->weak_from_this();
    if (backend_) backend_->setTextInput(field != nullptr);
}

TextField* Director::getFocusedTextField() const {
    NodePtr n = focusedField_.lock();
    // The cast holds because only setFocusedTextField fills focusedField_, and it takes a
    // TextField. The returned pointer owns nothing; callers that run handlers take a shared
    // reference first.
    return n ? static_cast<TextField*>(n.get()) : nullptr;
}

} // namespace engine
