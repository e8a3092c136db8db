/*
 * Runs the program's main loop and turns SDL events into director calls. run() sets up SDL, calls
 * the launch hooks, then alternates between draining the event queue and stepping the director,
 * paced by a schedule or back to back when offscreen. Mouse and finger positions are converted to
 * design units on the way, and fingers get small touch numbers that last while they are down. The
 * finger table, the last mouse position and the current application are shared state of this unit.
 */
#include "engine/application.h"

#include "engine/backend.h"
#include "engine/director.h"

#include <SDL.h>

#include <map>
#include <set>

namespace engine {

namespace {
// The most recently constructed application.
Application* g_app = nullptr;
GLContextAttrs g_attrs;

Vec2 ToDesign(float logicalX, float logicalY) {
    // SDL counts y downwards from the top while design units count upwards from the bottom: with a
    // design height of 320, y = 20 becomes 300.
    return {logicalX, Director::Instance().getDesignSize().height - logicalY};
}

// Finger positions come in window fractions; map them to the design area.
Vec2 FingerToDesign(float fx, float fy) {
    Director& d = Director::Instance();
    auto* wb = dynamic_cast<WindowBackend*>(d.getBackend());
    // Without a window there are no borders or scaling to undo, so the fractions apply directly to
    // the design size.
    if (!wb) return ToDesign(fx * d.getDesignSize().width, fy * d.getDesignSize().height);
    int w = 0, h = 0;
    SDL_GetWindowSize(wb->window(), &w, &h);
    float lx = 0, ly = 0;
    SDL_RenderWindowToLogical(wb->renderer(), int(fx * float(w)), int(fy * float(h)), &lx, &ly);
    return ToDesign(lx, ly);
}

// Fingers are touches from 1 up (the mouse is touch 0). A finger takes the
// smallest free number when it goes down and keeps it until it goes up.
std::map<std::pair<SDL_TouchID, SDL_FingerID>, int>& Fingers() {
    static std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers;
    return fingers;
}

int FingerDown(const SDL_TouchFingerEvent& f) {
    auto& fingers = Fingers();
    auto key = std::make_pair(f.touchId, f.fingerId);
    // A repeated down event for a finger already in the table keeps its number.
    if (auto it = fingers.find(key); it != fingers.end()) return it->second;
    std::set<int> used;
    for (auto& [k, id] : fingers) used.insert(id);
    // With 1 and 3 in use the search stops at 2; with nothing in use it gives 1.
    int id = 1;
    while (used.count(id)) ++id;
    fingers[key] = id;
    return id;
}

// The number of a finger that is down, or 0 when it is unknown.
int FingerId(const SDL_TouchFingerEvent& f) {
    auto& fingers = Fingers();
    auto it = fingers.find(std::make_pair(f.touchId, f.fingerId));
    // Finger numbers start at 1, so 0 cannot be mistaken for one and the callers can test the
    // result as a condition.
    return it == fingers.end() ? 0 : it->second;
}

MouseButton ButtonOf(Uint8 b) {
    if (b == SDL_BUTTON_RIGHT) return MouseButton::Right;
    if (b == SDL_BUTTON_MIDDLE) return MouseButton::Middle;
    // Every other button falls through to Left, which is why the event loop lets only the three
    // known buttons get here.
    return MouseButton::Left;
}

// Where the mouse was last seen, in design units (wheel events have none).
Vec2 g_mouse;
} // namespace

Application::Application() { g_app = this; }
Application::~Application() {
    // An application constructed later has taken the slot over, and destroying an older one must
    // not clear it.
    if (g_app == this) g_app = nullptr;
}
Application* Application::getInstance() { return g_app; }

void Application::setGLContextAttrs(const GLContextAttrs& attrs) {
    g_attrs = attrs;
    // SDL applies these attributes to windows created afterwards, so they have to be set before
    // the window exists; run() offers initGLContextAttrs() for that.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencilBits);
}

const GLContextAttrs& Application::getGLContextAttrs() { return g_attrs; }

void Application::setBackground(bool background) {
    // One change may be reported by both an app event and a window event; the hook still runs once
    // per change.
    if (background_ == background) return;
    background_ = background;
    if (background) applicationDidEnterBackground();
    else applicationWillEnterForeground();
}

void Application::handleEvents() {
    Director& d = Director::Instance();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: d.requestQuit(); break;
        case SDL_APP_WILLENTERBACKGROUND: setBackground(true); break;
        case SDL_APP_DIDENTERFOREGROUND: setBackground(false); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) setBackground(true);
            else if (e.window.event == SDL_WINDOWEVENT_RESTORED) setBackground(false);
            // What the window shows must be drawn again.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_RESTORED)
                d.setNeedsRedraw();
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Mouse events that SDL makes up from touches are dropped here and in the other mouse
            // cases, since the finger cases already handle the touch.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            g_mouse = ToDesign(float(e.button.x), float(e.button.y));
            if (e.button.button == SDL_BUTTON_LEFT || e.button.button == SDL_BUTTON_RIGHT ||
                e.button.button == SDL_BUTTON_MIDDLE)
                d.mouseButtonDown(ButtonOf(e.button.button), g_mouse);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            g_mouse = ToDesign(float(e.motion.x), float(e.motion.y));
            // Motion with the left button held is a drag of touch 0, and motion with no button is
            // a hover. With only other buttons held, just the remembered position changes.
            if (e.motion.state & SDL_BUTTON_LMASK) d.touchMoved(0, g_mouse);
            else if (e.motion.state == 0) d.mouseMoved(g_mouse);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            g_mouse = ToDesign(float(e.button.x), float(e.button.y));
            if (e.button.button == SDL_BUTTON_LEFT || e.button.button == SDL_BUTTON_RIGHT ||
                e.button.button == SDL_BUTTON_MIDDLE)
                d.mouseButtonUp(ButtonOf(e.button.button), g_mouse);
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // A flipped wheel reports reversed values; the sign turns them back, so -1 becomes 1.
            float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            d.mouseWheel(g_mouse, sign * e.wheel.preciseX, sign * e.wheel.preciseY);
            break;
        }
        case SDL_FINGERDOWN:
            d.touchBegan(FingerDown(e.tfinger), FingerToDesign(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            // Motion of a finger whose press was not recorded gives 0 and is ignored.
            if (int id = FingerId(e.tfinger)) d.touchMoved(id, FingerToDesign(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (int id = FingerId(e.tfinger)) {
                // The number is released before the director hears of the end, so it is already
                // free while touchEnded() runs.
                Fingers().erase(std::make_pair(e.tfinger.touchId, e.tfinger.fingerId));
                d.touchEnded(id, FingerToDesign(e.tfinger.x, e.tfinger.y));
            }
            break;
        case SDL_KEYDOWN: d.keyPressed(e.key.keysym.sym, e.key.keysym.mod); break;
        case SDL_KEYUP: d.keyReleased(e.key.keysym.sym, e.key.keysym.mod); break;
        case SDL_TEXTINPUT: d.textInput(e.text.text); break;
        default: break;
        }
    }
}

int Application::run(unsigned long long maxFrames) {
    // Video is not started here; WindowBackend::create() does that when a window is wanted, so an
    // offscreen run does not depend on this call for it.
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return 1;
    // Both conversions are switched off so that a gesture arrives as mouse or as touch, not as
    // both.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    initGLContextAttrs();
    if (!applicationDidFinishLaunching()) return 1;
    Director& d = Director::Instance();
    Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    Uint64 due = last;
    unsigned long long frames = 0;
    // Read after the launch hook, which is where the program sets up the director and its backend.
    bool offscreen = d.getBackend() && d.getBackend()->isOffscreen();
    d.setSkipUnchangedFrames(!offscreen);
    while (!d.isQuitRequested() && (maxFrames == 0 || frames < maxFrames)) {
        handleEvents();
        if (!d.isAnimating()) {
            // The null argument leaves the event in the queue for handleEvents() on the next pass.
            // The clock is reset after the wait so idle time does not enter the next dt, and idle
            // passes do not count towards maxFrames.
            SDL_WaitEventTimeout(nullptr, 100);
            last = due = SDL_GetPerformanceCounter();
            continue;
        }
        float interval = d.getAnimationInterval();
        if (offscreen) {
            // No display to pace against: run frames back to back at the interval.
            d.step(interval);
            ++frames;
            continue;
        }
        // Frames are due on a fixed schedule, one interval apart, so that
        // the late wake-ups of the sleep do not add up: the loop sleeps
        // until a frame is due (or less than a millisecond from it).
        const Uint64 now = SDL_GetPerformanceCounter();
        const Uint64 period = Uint64(double(interval) * double(freq));
        if (now < due) {
            const double wait = double(due - now) / double(freq);
            // A wait of 5.4 ms sleeps 5 ms and goes round again, reading events on the way; 0.9 ms
            // is too short to sleep, so the frame runs at once.
            if (wait >= 0.001) {
                SDL_Delay(Uint32(wait * 1000.0));
                continue;
            }
        }
        // More than a frame behind (a long stall): the schedule starts again.
        due = now > due + period ? now + period : due + period;
        const double dt = double(now - last) / double(freq);
        last = now;
        // The step is capped so that a stall of 2 seconds moves the actions on by only 0.25.
        d.step(float(dt > 0.25 ? 0.25 : dt));
        ++frames;
    }
    return 0;
}

} // namespace engine
