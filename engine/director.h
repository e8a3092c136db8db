// The director runs one scene: it steps actions and scheduled updates once
// per frame, draws through the back end, and routes input to the tree.
#pragma once

#include "engine/input.h"
#include "engine/node.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Backend;
class Renderer;
class TextField;
class TouchDispatcher;

class Director {
public:
    static Director& Instance();

    // Back ends. The offscreen one needs no display; the window one opens an
    // SDL window with a hardware renderer when available. Each call replaces
    // the previous back end.
    bool initOffscreen();
    bool initWindow(const std::string& title, int width, int height);
    bool hasBackend() const { return backend_ != nullptr; }
    Backend* getBackend() const { return backend_.get(); }
    Renderer* getRenderer() const { return renderer_.get(); }
    // Drops the scene, every scheduled update and the back end.
    void shutdown();
    // The window's title (kept, and shown once a window is open).
    void setWindowTitle(const std::string& title);
    const std::string& getWindowTitle() const { return title_; }
    // Full screen on and off; Alt+Enter toggles it. The state is kept
    // offscreen too, where nothing shows it.
    void toggleFullscreen();
    bool isFullscreen() const { return fullscreen_; }

    // The design area: every screen is laid out in these units; the back end
    // shows all of it, keeping its aspect ratio (borders fill the rest).
    void setDesignResolution(float w, float h);
    Size getDesignSize() const { return design_; }
    Size getVisibleSize() const { return design_; }
    void setAnimationInterval(float seconds) { interval_ = seconds > 0 ? seconds : interval_; }
    float getAnimationInterval() const { return interval_; }
    // Stopping the frame loop freezes updates, actions and drawing until it
    // is started again (background and foreground).
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void setDisplayStats(bool on) { displayStats_ = on; }

    void runWithScene(std::shared_ptr<Scene> scene);
    void replaceScene(std::shared_ptr<Scene> scene) { runWithScene(std::move(scene)); }
    Scene* getRunningScene() const { return scene_.get(); }

    // One frame with dt seconds: actions, then scheduled updates, then
    // drawing. Does nothing while the frame loop is stopped.
    void step(float dt);
    void drawScene();
    // On (the window's frame loop turns it on), a frame in which nothing on
    // screen changed is not drawn again, so that an idle client costs next
    // to nothing; at least one frame in kMostFramesUndrawn still is. Off
    // (offscreen and on the test driver), every frame is drawn.
    void setSkipUnchangedFrames(bool on) { skipUnchanged_ = on; }
    // The next frame is drawn: Node::contentChanged calls this for every
    // change through the engine's setters; the window does when it was
    // exposed, resized or switched to full screen.
    void setNeedsRedraw() { redraw_ = true; }
    // Frames drawn so far.
    unsigned long long getDrawnFrameCount() const { return drawn_; }
    static constexpr int kMostFramesUndrawn = 30;
    // Seconds of frames run so far and their count.
    double getTotalTime() const { return totalTime_; }
    unsigned long long getFrameCount() const { return frames_; }
    bool saveScreenshot(const std::string& pngPath);

    void requestQuit() { quit_ = true; }
    bool isQuitRequested() const { return quit_; }

    // Input, in design coordinates (see input.h). The back end calls these;
    // tests call them through the test driver.
    void touchBegan(int id, Vec2 p);
    void touchMoved(int id, Vec2 p);
    void touchEnded(int id, Vec2 p);
    void touchCancelled(int id, Vec2 p);
    // Alt+Enter toggles full screen. Other keys go to the focused text field when there is one (Backspace,
    // Enter submits, Escape ends the editing, Tab and Shift+Tab move the
    // focus; every other key is taken too), else to the keyboard listeners,
    // top-most first, until one consumes the key.
    void keyPressed(KeyCode key, KeyMods mods = 0);
    void keyReleased(KeyCode key, KeyMods mods = 0);
    void textInput(const std::string& utf8);
    // The left button is touch 0; the others go to the mouse listeners.
    void mouseButtonDown(MouseButton button, Vec2 p);
    void mouseButtonUp(MouseButton button, Vec2 p);
    // Motion with no button pressed (hover).
    void mouseMoved(Vec2 p);
    // Wheel notches at the pointer p: first the widgets under p and their
    // ancestors (a list view scrolls), then the mouse listeners.
    void mouseWheel(Vec2 p, float wheelX, float wheelY);
    void setFocusedTextField(TextField* field);
    TextField* getFocusedTextField() const;
    // Moves the keyboard focus from the focused text field to the next (or
    // previous) one of its screen; see TextField.
    void focusNextTextField(bool backward);

    // Used by Node.
    void registerUpdate(Node* node);
    void registerActions(Node* node);

private:
    Director();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    void dropBackend();
    // Takes a newly made back end (false when it could not be made).
    bool useBackend(std::unique_ptr<Backend> b);

    struct Scheduled {
        std::weak_ptr<Node> node;
        unsigned generation;
    };

    std::unique_ptr<Backend> backend_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<TouchDispatcher> touches_;
    std::shared_ptr<Scene> scene_;
    std::vector<Scheduled> updates_;
    std::vector<std::weak_ptr<Node>> actionNodes_;
    std::weak_ptr<Node> focusedField_;
    Size design_{1280, 720};
    float interval_ = 1.f / 60.f;
    bool animating_ = true;
    bool displayStats_ = false;
    bool quit_ = false;
    bool fullscreen_ = false;
    bool skipUnchanged_ = false;
    bool redraw_ = true;
    int undrawn_ = 0;
    unsigned long long drawn_ = 0;
    std::string title_;
    double totalTime_ = 0;
    unsigned long long frames_ = 0;
};

} // namespace engine
