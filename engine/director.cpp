#include "engine/director.h"

#include "engine/backend.h"
#include "engine/renderer.h"
#include "engine/text.h"
#include "engine/touch_dispatch.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

namespace {
// Calls one handler (pressed or released) of each keyboard listener in the
// running scene, top-most first.
void DeliverKey(Node* scene, KeyCode key, std::function<void(KeyCode)> KeyboardListener::*handler) {
    for (auto& w : TouchDispatcher::ListenerNodes(scene, true))
        if (NodePtr n = w.lock(); n && n->isRunning() && n->getKeyboardListener() &&
                                  n->getKeyboardListener()->*handler) {
            auto cb = n->getKeyboardListener()->*handler;
            cb(key);
        }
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
    renderer_ = std::make_unique<Renderer>(b->renderer(), design_);
    backend_ = std::move(b);
    return true;
}

bool Director::initOffscreen() {
    dropBackend();
    return useBackend(OffscreenBackend::create(design_));
}

bool Director::initWindow(const std::string& title, int width, int height) {
    dropBackend();
    return useBackend(WindowBackend::create(title, width, height, design_));
}

void Director::shutdown() {
    if (scene_) {
        auto old = std::move(scene_);
        if (old->isRunning()) old->onExit();
        old->cleanup();
    }
    touches_->clear();
    updates_.clear();
    actionNodes_.clear();
    focusedField_.reset();
    dropBackend();
    animating_ = true;
    quit_ = false;
    totalTime_ = 0;
    frames_ = 0;
}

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
    touches_->clear();
    if (old) {
        if (old->isRunning()) old->onExit();
        old->cleanup();
    }
    scene_ = std::move(scene);
    if (scene_) scene_->onEnter();
}

void Director::registerUpdate(Node* node) { updates_.push_back({node->weak_from_this(), node->updateGeneration_}); }

void Director::registerActions(Node* node) { actionNodes_.push_back(node->weak_from_this()); }

void Director::step(float dt) {
    if (!animating_) return;
    totalTime_ += dt;
    ++frames_;

    // Actions: nodes may be removed or destroyed by the actions themselves.
    auto acting = actionNodes_;
    for (auto& w : acting)
        if (NodePtr n = w.lock(); n && n->running_) n->stepActions(dt);
    std::erase_if(actionNodes_, [](const std::weak_ptr<Node>& w) {
        NodePtr n = w.lock();
        if (!n) return true;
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
        if (n && n->updateScheduled_ && n->updateGeneration_ == s.generation && n->running_) n->update(dt);
    }
    std::erase_if(updates_, [](const Scheduled& s) {
        NodePtr n = s.node.lock();
        return !n || !n->updateScheduled_ || n->updateGeneration_ != s.generation;
    });

    drawScene();
}

void Director::drawScene() {
    if (!renderer_ || !backend_) return;
    renderer_->beginFrame();
    if (scene_) scene_->visit(*renderer_, Transform{}, Color3B::White(), 255);
    renderer_->endFrame();
    backend_->present();
}

bool Director::saveScreenshot(const std::string& pngPath) {
    return backend_ && backend_->saveScreenshot(pngPath);
}

void Director::touchBegan(int id, Vec2 p) {
    if (scene_) touches_->began(scene_.get(), id, p);
}
void Director::touchMoved(int id, Vec2 p) { touches_->moved(id, p); }
void Director::touchEnded(int id, Vec2 p) { touches_->ended(id, p); }
void Director::touchCancelled(int id, Vec2 p) { touches_->cancelled(id, p); }

void Director::keyPressed(KeyCode key) {
    if (TextField* f = getFocusedTextField()) {
        NodePtr keep = f->shared_from_this();
        if (key == SDLK_BACKSPACE) f->deleteBackward();
        else if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE) f->detachWithIME();
        return;
    }
    DeliverKey(scene_.get(), key, &KeyboardListener::onKeyPressed);
}

void Director::keyReleased(KeyCode key) {
    if (getFocusedTextField()) return;
    DeliverKey(scene_.get(), key, &KeyboardListener::onKeyReleased);
}

void Director::textInput(const std::string& utf8) {
    if (TextField* f = getFocusedTextField()) {
        NodePtr keep = f->shared_from_this();
        f->insertText(utf8);
    }
}

void Director::setFocusedTextField(TextField* field) {
    TextField* old = getFocusedTextField();
    if (old == field) return;
    focusedField_.reset();
    if (old) old->detachWithIME();
    if (field) focusedField_ = field->weak_from_this();
    if (backend_) backend_->setTextInput(field != nullptr);
}

TextField* Director::getFocusedTextField() const {
    NodePtr n = focusedField_.lock();
    return n ? static_cast<TextField*>(n.get()) : nullptr;
}

} // namespace engine
