#include "engine/application.h"

#include "engine/backend.h"
#include "engine/director.h"

#include <SDL.h>

namespace engine {

namespace {
Application* g_app = nullptr;
GLContextAttrs g_attrs;

Vec2 ToDesign(float logicalX, float logicalY) {
    return {logicalX, Director::Instance().getDesignSize().height - logicalY};
}

// Finger positions come in window fractions; map them to the design area.
Vec2 FingerToDesign(float fx, float fy) {
    Director& d = Director::Instance();
    auto* wb = dynamic_cast<WindowBackend*>(d.getBackend());
    if (!wb) return ToDesign(fx * d.getDesignSize().width, fy * d.getDesignSize().height);
    int w = 0, h = 0;
    SDL_GetWindowSize(wb->window(), &w, &h);
    float lx = 0, ly = 0;
    SDL_RenderWindowToLogical(wb->renderer(), int(fx * float(w)), int(fy * float(h)), &lx, &ly);
    return ToDesign(lx, ly);
}

// Fingers are touches from 1 up (the mouse is touch 0).
int FingerTouchId(const SDL_TouchFingerEvent& f) { return int(f.fingerId % 1000) + 1; }
} // namespace

Application::Application() { g_app = this; }
Application::~Application() {
    if (g_app == this) g_app = nullptr;
}
Application* Application::getInstance() { return g_app; }

void Application::setGLContextAttrs(const GLContextAttrs& attrs) {
    g_attrs = attrs;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencilBits);
}

const GLContextAttrs& Application::getGLContextAttrs() { return g_attrs; }

void Application::setBackground(bool background) {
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
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                d.touchBegan(0, ToDesign(float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
                d.touchMoved(0, ToDesign(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                d.touchEnded(0, ToDesign(float(e.button.x), float(e.button.y)));
            break;
        case SDL_FINGERDOWN:
            d.touchBegan(FingerTouchId(e.tfinger), FingerToDesign(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            d.touchMoved(FingerTouchId(e.tfinger), FingerToDesign(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            d.touchEnded(FingerTouchId(e.tfinger), FingerToDesign(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_KEYDOWN: d.keyPressed(e.key.keysym.sym); break;
        case SDL_KEYUP: d.keyReleased(e.key.keysym.sym); break;
        case SDL_TEXTINPUT: d.textInput(e.text.text); break;
        default: break;
        }
    }
}

int Application::run(unsigned long long maxFrames) {
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return 1;
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    initGLContextAttrs();
    if (!applicationDidFinishLaunching()) return 1;
    Director& d = Director::Instance();
    Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    unsigned long long frames = 0;
    bool offscreen = d.getBackend() && d.getBackend()->isOffscreen();
    while (!d.isQuitRequested() && (maxFrames == 0 || frames < maxFrames)) {
        handleEvents();
        if (!d.isAnimating()) {
            SDL_WaitEventTimeout(nullptr, 100);
            last = SDL_GetPerformanceCounter();
            continue;
        }
        float interval = d.getAnimationInterval();
        if (offscreen) {
            // No display to pace against: run frames back to back at the interval.
            d.step(interval);
            ++frames;
            continue;
        }
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = double(now - last) / double(freq);
        if (dt < interval) {
            SDL_Delay(Uint32((interval - dt) * 1000.0));
            continue;
        }
        last = now;
        d.step(float(dt > 0.25 ? 0.25 : dt));
        ++frames;
    }
    return 0;
}

} // namespace engine
