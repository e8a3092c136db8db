/*
 * Keeps a node's subtree as square tile textures and copies those to the screen, drawing the
 * subtree again only for tiles that are missing or marked invalid. Invalidation just sets flags;
 * the next draw does the work, first dropping tiles made for another renderer, scale, tint or
 * opacity, then refreshing the visible ones. The cached bounds limit which tiles are considered,
 * so they must cover everything the subtree draws. Trimming comes last, once the tiles in use
 * carry the current frame number.
 */
#include "engine/render_texture.h"

#include "engine/node.h"
#include "engine/renderer.h"

#include <SDL.h>

#include <cmath>
#include <vector>

namespace engine {

namespace {
// Room around the subtree's boxes for drawing that spills out of them.
constexpr float kMargin = 16;

Rect Union(const Rect& a, const Rect& b) {
    float x0 = std::fmin(a.minX(), b.minX()), y0 = std::fmin(a.minY(), b.minY());
    float x1 = std::fmax(a.maxX(), b.maxX()), y1 = std::fmax(a.maxY(), b.maxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// The boxes of the visible nodes below n, in the coordinates `t` maps from.
void Gather(const Node& n, const Transform& t, Rect& box, bool& any) {
    // A hidden node hides its whole subtree, so its children are not visited either.
    if (!n.isVisible()) return;
    Size s = n.getContentSize();
    // A node without a size adds no box, but its children still may.
    if (s.width > 0 || s.height > 0) {
        Rect b = t.applyToBox(s);
        box = any ? Union(box, b) : b;
        any = true;
    }
    const Vec2 off = n.childOffset();
    for (auto& c : n.getChildren()) Gather(*c, t.then(c->localTransform(off)), box, any);
}

// Rounds toward minus infinity, as tiles left of or below the origin have negative indices: -1 /
// 512 gives -1, where a plain int cast would give 0 and merge two columns.
int FloorDiv(float v, int d) { return int(std::floor(v / float(d))); }

Rect Grown(const Rect& r, float by) {
    return Rect(r.minX() - by, r.minY() - by, r.size.width + 2 * by, r.size.height + 2 * by);
}
} // namespace

Rect RenderTexture::SubtreeBox(const Node& subtree, const Transform& toOwner) {
    bool any = false;
    Rect box;
    Gather(subtree, toOwner, box, any);
    return any ? Grown(box, kMargin) : Rect();
}

void RenderTexture::invalidate(const Rect& box) {
    // When everything is dirty already, the next draw redraws all tiles and measures the bounds
    // afresh.
    if (dirty_ || box.empty()) return;
    // The known bounds only grow here; they shrink again after a full invalidation.
    if (boundsKnown_) bounds_ = bounds_.empty() ? box : Union(bounds_, box);
    // The tiles were drawn at the scale look_ holds, their grid on the
    // node's origin rounded to a pixel: a pixel and a half more around.
    const float x0 = look_.sx * box.minX() - 1.5f, x1 = look_.sx * box.maxX() + 1.5f;
    const float y0 = look_.sy * box.minY() - 1.5f, y1 = look_.sy * box.maxY() + 1.5f;
    // At scale 1 a box from x = 500 to 520 widens to 498.5 to 521.5 and touches columns 0 and 1.
    // Tiles are looked up with find, so none are created for places not yet shown.
    for (int j = FloorDiv(y0, kTile); j <= FloorDiv(y1, kTile); ++j)
        for (int i = FloorDiv(x0, kTile); i <= FloorDiv(x1, kTile); ++i)
            if (auto t = tiles_.find({i, j}); t != tiles_.end()) t->second.valid = false;
}

RenderTexture::~RenderTexture() { drop(); }

void RenderTexture::drop() {
    // Textures of a renderer that is gone went with it.
    if (rendererId_ == Renderer::LiveId())
        for (auto& [at, t] : tiles_)
            if (t.texture) SDL_DestroyTexture(t.texture);
    tiles_.clear();
}

Rect RenderTexture::bounds(Node& node) {
    if (!boundsKnown_) {
        bounds_ = SubtreeBox(node, Transform{});
        boundsKnown_ = true;
    }
    return bounds_;
}

void RenderTexture::trim(unsigned long long frame) {
    while (tiles_.size() > kMaxTiles) {
        auto oldest = tiles_.begin();
        for (auto it = tiles_.begin(); it != tiles_.end(); ++it)
            if (it->second.lastFrame < oldest->second.lastFrame) oldest = it;
        // If even the oldest tile was drawn this frame, all were, and the map may stay above
        // kMaxTiles rather than lose tiles in use.
        if (oldest->second.lastFrame == frame) return; // all on screen now
        if (oldest->second.texture) SDL_DestroyTexture(oldest->second.texture);
        tiles_.erase(oldest);
    }
}

void RenderTexture::draw(Node& node, Renderer& r, const Transform& world, Color3B color, std::uint8_t opacity) {
    if (rendererId_ != r.id()) {
        // Must come before the new id is stored: drop compares the old id with the live renderer
        // to decide whether the textures still exist to be destroyed.
        drop();
        rendererId_ = r.id();
    }
    // The position is left out on purpose: a node that only moves keeps its tiles. Opacities
    // multiply, so 128 under an inherited 128 gives 64.
    const Look look{world.sx, world.sy, Modulate(node.getColor(), color),
                    std::uint8_t(node.getOpacity() * opacity / 255)};
    if (!(look == look_)) {
        drop();
        look_ = look;
    }
    if (dirty_) {
        // The textures are kept and drawn into again; only their content is out of date.
        for (auto& [at, t] : tiles_) t.valid = false;
        dirty_ = false;
        boundsKnown_ = false;
    }
    const Rect b = bounds(node);
    if (b.empty()) return;
    // The part of the bounds, in screen coordinates, that the current clip lets through.
    const Rect visible = r.currentClip().intersection(
        Transform{world.sx, world.sy, world.tx + world.sx * b.minX(), world.ty + world.sy * b.minY()}.applyToBox(b.size));
    if (visible.empty()) return;
    // The grid starts at the node's origin, on a whole pixel.
    const int ox = int(std::floor(world.tx + 0.5f)), oy = int(std::floor(world.ty + 0.5f));
    const int i0 = FloorDiv(visible.minX() - float(ox), kTile), i1 = FloorDiv(visible.maxX() - float(ox), kTile);
    const int j0 = FloorDiv(visible.minY() - float(oy), kTile), j1 = FloorDiv(visible.maxY() - float(oy), kTile);
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i) {
            // With world.tx = 100.3 the origin is 100, so column 1 starts at x = 612.
            const int x = ox + i * kTile, y = oy + j * kTile;
            // Inserts an empty tile when there is none, which is why a failed makeTarget erases it
            // again.
            Tile& t = tiles_[{i, j}];
            if (!t.valid) {
                if (!t.texture) t.texture = r.makeTarget(kTile, kTile);
                if (!t.texture) {
                    tiles_.erase({i, j});
                    continue;
                }
                r.beginTarget(t.texture, kTile, kTile);
                // Shifts the content by the tile's corner, so that corner lands on the target's
                // own origin.
                node.visitContent(r, Transform{world.sx, world.sy, world.tx - float(x), world.ty - float(y)}, color,
                                  opacity);
                // Has to run before endTarget, since it reads back the current target at the size
                // beginTarget set.
                t.opaque = r.settleTarget(t.texture);
                r.endTarget();
                t.valid = true;
                ++redraws_;
            }
            t.lastFrame = r.frame();
            r.drawTexture(t.texture, kTile, kTile, Vec2(float(x), float(y)), t.opaque);
        }
    trim(r.frame());
}

} // namespace engine
