// Drawing in design coordinates on an SDL renderer whose logical size is the
// design area. Owns the textures it makes (pictures, rendered texts, scaled
// copies of pictures and render targets).
//
// Speed: on a software renderer (the offscreen back end) a picture drawn at
// another size than its own, mirrored, or (up to 256 x 256 pixels) tinted or
// translucent is drawn from a copy made once and kept while it is used,
// never scaled, mirrored or tinted again each frame; a text is drawn from a
// texture in its own colour; a translucent rectangle is blended from a
// picture of its colour; rectangles are snapped to whole pixels. On a
// hardware renderer the renderer scales and tints, and pictures of one
// texture drawn one after the other go out as one batch of geometry.
#pragma once

#include "engine/picture.h"
#include "engine/types.h"

#include <SDL_rect.h>

#include <map>
#include <string>
#include <tuple>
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
    // Whether the SDL renderer draws in software.
    bool isSoftware() const { return software_; }
    // The id of the renderer alive now (0 when none): textures a node keeps
    // are only its own while this id is the one they were made under.
    static unsigned long long LiveId();
    unsigned long long id() const { return id_; }
    unsigned long long frame() const { return frame_; }

    void beginFrame();
    void endFrame();

    // Batching of pictures that share a texture (on by default on hardware
    // renderers, off on software ones, where blits are faster).
    void setBatching(bool on);
    bool isBatching() const { return batching_; }

    // Render to texture. A target is a texture of w x h pixels; between
    // beginTarget and endTarget everything is drawn into it, with design
    // units mapped 1:1 to its pixels and the origin at its bottom-left
    // corner. Targets nest. False / null where the renderer has none.
    bool canRenderToTexture() const { return targets_; }
    SDL_Texture* makeTarget(int w, int h);
    void beginTarget(SDL_Texture* target, int w, int h);
    void endTarget();
    bool isDrawingToTarget() const { return !saved_.empty(); }
    // Call before endTarget: readies the current target to be drawn with
    // drawTexture and tells whether it is opaque (then it is copied, not
    // blended). A software renderer reads it back once for that.
    bool settleTarget(SDL_Texture* target);
    // Draws a whole settled target of w x h pixels with its bottom-left
    // corner at a design point, copied (opaque) or blended.
    void drawTexture(SDL_Texture* t, int w, int h, Vec2 bottomLeft, bool opaque);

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
    // Scaled copies of pictures kept now, and their bytes.
    std::size_t getScaledCount() const { return scaled_.size(); }
    std::size_t getScaledBytes() const { return scaledBytes_; }
    // Bytes of scaled copies kept at most (the least recently used go first).
    static constexpr std::size_t kScaledBudget = 64u << 20;

private:
    struct Scaled {
        SDL_Texture* texture = nullptr;
        std::size_t bytes = 0;
        int blending = -1;
        unsigned long long lastFrame = 0;
    };
    // Picture, source rectangle (x, y, w, h), drawn size, mirroring, and the
    // tint and opacity the copy holds (r, g, b, a from the high byte down).
    using ScaledKey = std::tuple<const Picture*, int, int, int, int, int, int, int, std::uint32_t>;
    struct Batch {
        SDL_Texture* texture = nullptr;
        std::vector<float> xy, uv;
        std::vector<std::uint8_t> colors; // r, g, b, a of each vertex
        std::vector<int> indices;
    };
    struct Saved {
        SDL_Texture* target;
        Size design;
        std::vector<Rect> clips;
    };
    Scaled* scaledCopy(Picture& pic, const SDL_Rect& src, int w, int h, int flip, Color3B color,
                       std::uint8_t opacity);
    void trimScaled();
    void queueQuad(SDL_Texture* t, const SDL_Rect& src, int texW, int texH, const Rect& dst, int flip,
                   Color3B color, std::uint8_t opacity);
    void flush();
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        SDL_Rect ink{0, 0, 0, 0}; // the part that is not clear
        unsigned long long lastFrame = 0;
    };
    // The texture of a text: in its colour on a software renderer, in white
    // (tinted as drawn) on a hardware one.
    TextTexture* textTexture(const TextStyle& style, const std::string& text, float wrapWidth, Color3B color);
    void applyClip();
    void shapeRect(const Rect& world, Color3B color, std::uint8_t opacity, bool filled);
    // A translucent filled rectangle on a software renderer's screen, drawn
    // from a picture of its colour; false when that picture cannot be made.
    bool fillTranslucent(const SDL_FRect& pixels, Color3B color, std::uint8_t opacity);
    struct Solid {
        SDL_Texture* texture = nullptr;
        unsigned long long lastFrame = 0;
    };
    static constexpr int kSolidSide = 256;

    SDL_Renderer* sdl_;
    Size design_;
    bool software_ = false;
    bool targets_ = false;
    bool batching_ = false;
    unsigned long long id_ = 0;
    std::vector<Rect> clips_;
    std::unordered_map<std::string, TextTexture> texts_;
    std::unordered_map<std::uint32_t, Solid> solids_; // by colour
    std::map<ScaledKey, Scaled> scaled_;
    std::size_t scaledBytes_ = 0;
    Batch batch_;
    std::vector<Saved> saved_;
    unsigned long long frame_ = 0;
    unsigned long long draws_ = 0;
};

} // namespace engine
