#pragma once
// The scroll bounds of the war map and the clamping of its offset.
#include "engine/types.h"

// The map's extent in map pixels: left and bottom are where it may start,
// right and top where it may end.
struct MapBounds {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;
};

// The root position (x, y) kept so that the map at `scale` covers the
// visible area: first no further right or up than its left and bottom
// bounds allow, then no further left or down than its right and top bounds
// allow. A map smaller than the screen therefore stays pinned to the
// screen's right and top edges.
inline engine::Vec2 ClampView(engine::Vec2 p, float scale, engine::Size visible, MapBounds b) {
    float x = p.x < -b.left * scale ? p.x : -b.left * scale;
    float y = p.y < -b.bottom * scale ? p.y : -b.bottom * scale;
    const float minX = visible.width - scale * b.right;
    const float minY = visible.height - scale * b.top;
    x = x > minX ? x : minX;
    y = y > minY ? y : minY;
    return {x, y};
}

// The local z-order of a widget standing at map height y: nearer (lower)
// widgets draw over farther ones.
inline int DepthOrder(float y) { return static_cast<int>(10000.0f - y); }
