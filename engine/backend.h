// Back ends put frames somewhere: a window, or an offscreen surface that
// needs no display (tests and benchmarks). Both draw the design area and can
// save what was last drawn as a PNG picture.
#pragma once

#include "engine/types.h"

#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace engine {

class Backend {
public:
    virtual ~Backend() = default;
    virtual SDL_Renderer* renderer() const = 0;
    virtual void present() = 0;
    virtual bool saveScreenshot(const std::string& pngPath) = 0;
    virtual bool isOffscreen() const = 0;
    // The window's keyboard text input, on while a text field is focused.
    virtual void setTextInput(bool on) { (void)on; }
    // The window's title and full-screen state; an offscreen back end has neither.
    virtual void setTitle(const std::string& title) { (void)title; }
    virtual bool setFullscreen(bool on) { (void)on; return false; }
};

// Software rendering into a surface the size of the design area.
class OffscreenBackend : public Backend {
public:
    static std::unique_ptr<OffscreenBackend> create(Size design);
    ~OffscreenBackend() override;
    SDL_Renderer* renderer() const override { return renderer_; }
    void present() override {}
    bool saveScreenshot(const std::string& pngPath) override;
    bool isOffscreen() const override { return true; }
    SDL_Surface* surface() const { return surface_; }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

// An SDL window; the renderer's logical size is the design area, so the
// whole area shows with its aspect ratio kept and borders around it.
class WindowBackend : public Backend {
public:
    static std::unique_ptr<WindowBackend> create(const std::string& title, int width, int height,
                                                 Size design);
    ~WindowBackend() override;
    SDL_Renderer* renderer() const override { return renderer_; }
    void present() override;
    bool saveScreenshot(const std::string& pngPath) override;
    bool isOffscreen() const override { return false; }
    void setTextInput(bool on) override;
    void setTitle(const std::string& title) override;
    bool setFullscreen(bool on) override;
    SDL_Window* window() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    Size design_;
};

} // namespace engine
