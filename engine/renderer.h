// Drawing in design coordinates on an SDL renderer whose logical size is the
// design area. Owns the textures it makes (pictures and rendered texts).
#pragma once

#include "engine/picture.h"
#include "engine/types.h"

#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

struct TextStyle {
    std::string font = "Consolas";
    int size = 20;
};

class Renderer {
public:
    Renderer(SDL_Renderer* sdl, Size design);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* sdl() const { return sdl_; }
    Size getDesignSize() const { return design_; }

    void beginFrame();
    void endFrame();

    // Clip rectangles nest: each is intersected with the one around it.
    void pushClip(const Rect& world);
    void popClip();
    const Rect& currentClip() const { return clips_.back(); }
    bool isOnScreen(const Rect& world) const;

    // Draws the part `src` of a picture (pixels, top-left origin; empty for
    // the whole) over the local box (0,0)-(box) mapped by `world`.
    void drawPicture(Picture& pic, const Rect& src, const Transform& world, Size box, Color3B color,
                     std::uint8_t opacity);
    void fillRect(const Rect& world, Color3B color, std::uint8_t opacity) { shapeRect(world, color, opacity, true); }
    void strokeRect(const Rect& world, Color3B color, std::uint8_t opacity) { shapeRect(world, color, opacity, false); }
    // Draws a text with its top-left corner at the local point `topLeft`.
    void drawText(const TextStyle& style, const std::string& text, float wrapWidth,
                  const Transform& world, Vec2 topLeft, Color3B color, std::uint8_t opacity);

    unsigned long long getDrawCount() const { return draws_; }

private:
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        unsigned long long lastFrame = 0;
    };
    TextTexture* textTexture(const TextStyle& style, const std::string& text, float wrapWidth);
    void applyClip();
    void shapeRect(const Rect& world, Color3B color, std::uint8_t opacity, bool filled);

    SDL_Renderer* sdl_;
    Size design_;
    std::vector<Rect> clips_;
    std::unordered_map<std::string, TextTexture> texts_;
    unsigned long long frame_ = 0;
    unsigned long long draws_ = 0;
};

} // namespace engine
