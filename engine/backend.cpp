/*
 * Creates the two drawing targets: a memory surface with a software renderer, and a real window.
 * Both factories report a failure and return null, and both can save what was drawn as a PNG. The
 * window draws in design units through SDL's logical size, which scales and centres the picture.
 */
#include "engine/backend.h"

#include "engine/report.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine {

std::unique_ptr<OffscreenBackend> OffscreenBackend::create(Size design) {
    auto b = std::unique_ptr<OffscreenBackend>(new OffscreenBackend());
    b->surface_ = SDL_CreateRGBSurfaceWithFormat(0, int(design.width), int(design.height), 32,
                                                 SDL_PIXELFORMAT_ARGB8888);
    if (!b->surface_) {
        ReportOnce(std::string("offscreen surface: ") + SDL_GetError());
        return nullptr;
    }
    // The renderer draws straight into the surface, so saveScreenshot() can write the surface
    // without reading pixels back.
    b->renderer_ = SDL_CreateSoftwareRenderer(b->surface_);
    if (!b->renderer_) {
        ReportOnce(std::string("offscreen renderer: ") + SDL_GetError());
        // Returning here destroys the half-built object, whose destructor frees the surface and
        // skips the null renderer.
        return nullptr;
    }
    return b;
}

OffscreenBackend::~OffscreenBackend() {
    // The renderer goes first because it still refers to the surface.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool OffscreenBackend::saveScreenshot(const std::string& pngPath) {
    return surface_ && IMG_SavePNG(surface_, pngPath.c_str()) == 0;
}

std::unique_ptr<WindowBackend> WindowBackend::create(const std::string& title, int width, int height,
                                                     Size design) {
    // Video may already be running, in which case it is not initialised a second time.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        ReportOnce(std::string("no display: ") + SDL_GetError());
        return nullptr;
    }
    auto b = std::unique_ptr<WindowBackend>(new WindowBackend());
    b->design_ = design;
    b->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                  height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!b->window_) {
        ReportOnce(std::string("window: ") + SDL_GetError());
        return nullptr;
    }
    b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Falls back to software drawing when no accelerated renderer with vsync can be made.
    if (!b->renderer_) b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!b->renderer_) {
        ReportOnce(std::string("renderer: ") + SDL_GetError());
        return nullptr;
    }
    // SDL reads this hint when a texture is created, so it is set before the caller can load any.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_RenderSetLogicalSize(b->renderer_, int(design.width), int(design.height));
    // Text input starts switched off; setTextInput() turns it on when text is wanted.
    SDL_StopTextInput();
    return b;
}

WindowBackend::~WindowBackend() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

void WindowBackend::present() { SDL_RenderPresent(renderer_); }

void WindowBackend::setTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

bool WindowBackend::setFullscreen(bool on) {
    // Full screen on the desktop's own mode: no mode switch, the design area scales.
    return SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

bool WindowBackend::saveScreenshot(const std::string& pngPath) {
    int w = 0, h = 0;
    // On a high-density display the output can have more pixels than the window size says, so the
    // surface is sized from the renderer.
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    // Read the whole output, borders included, at its real pixel size.
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0 &&
              IMG_SavePNG(s, pngPath.c_str()) == 0;
    // Restored even when reading or saving failed, otherwise later frames would be drawn unscaled.
    SDL_RenderSetLogicalSize(renderer_, int(design_.width), int(design_.height));
    SDL_FreeSurface(s);
    return ok;
}

void WindowBackend::setTextInput(bool on) {
    if (on) SDL_StartTextInput();
    else SDL_StopTextInput();
}

} // namespace engine
