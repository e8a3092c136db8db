// The textures a render-to-texture node (Node::setRenderToTexture) is drawn
// from: square tiles of its subtree, in screen pixels, on a grid fixed to
// the node's origin. A tile is drawn when it first comes on screen and kept
// until something in the subtree changes within it; moving the node moves
// its tiles with it.
#pragma once

#include "engine/types.h"

#include <cstdint>
#include <map>
#include <utility>

struct SDL_Texture;

namespace engine {

class Node;
class Renderer;

class RenderTexture {
public:
    // Tile side in pixels, and how many tiles one node keeps at most (the
    // least recently drawn go first).
    static constexpr int kTile = 512;
    static constexpr std::size_t kMaxTiles = 48;

    RenderTexture() = default;
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    // Something in the subtree changed: every tile is drawn again when next
    // shown.
    void invalidate() { dirty_ = true; }
    // The drawing changed within a box of the node's own coordinates: the
    // tiles it touches are drawn again when next shown.
    void invalidate(const Rect& box);
    // The box that the visible nodes of a subtree cover, with room for
    // drawing that spills out of them, in the coordinates `toOwner` maps to
    // (empty when nothing is drawn).
    static Rect SubtreeBox(const Node& subtree, const Transform& toOwner);
    // Draws the node's subtree through its tiles. `world` is the node's own
    // transform; `color` and `opacity` the ones it inherits.
    void draw(Node& node, Renderer& r, const Transform& world, Color3B color, std::uint8_t opacity);
    std::size_t tileCount() const { return tiles_.size(); }
    // Tiles drawn again since the node was made (tests and benchmarks).
    unsigned long long redrawCount() const { return redraws_; }

private:
    struct Tile {
        SDL_Texture* texture = nullptr;
        bool valid = false;
        bool opaque = false;
        unsigned long long lastFrame = 0;
    };
    // What the tiles were drawn for: the node's world scale, tint and opacity.
    struct Look {
        float sx = 0, sy = 0;
        Color3B color;
        std::uint8_t opacity = 0;
        bool operator==(const Look&) const = default;
    };
    void drop();
    void trim(unsigned long long frame);
    // The subtree's box in the node's own coordinates.
    Rect bounds(Node& node);

    std::map<std::pair<int, int>, Tile> tiles_;
    unsigned long long rendererId_ = 0;
    Look look_;
    bool dirty_ = true;
    bool boundsKnown_ = false;
    Rect bounds_;
    unsigned long long redraws_ = 0;
};

} // namespace engine
