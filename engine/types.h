// Small value types shared by the whole engine layer: points, sizes,
// rectangles and colours. Coordinates are design units with the origin at the
// bottom-left corner of the design area and y pointing up.
#pragma once

#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;
    Vec2() = default;
    Vec2(float x_, float y_) : x(x_), y(y_) {}
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    bool operator==(const Vec2&) const = default;
};

struct Size {
    float width = 0;
    float height = 0;
    Size() = default;
    Size(float w, float h) : width(w), height(h) {}
    bool operator==(const Size&) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;
    Rect() = default;
    Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    float minX() const { return origin.x; }
    float minY() const { return origin.y; }
    float maxX() const { return origin.x + size.width; }
    float maxY() const { return origin.y + size.height; }
    bool empty() const { return size.width <= 0 || size.height <= 0; }
    bool contains(Vec2 p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    bool intersects(const Rect& o) const {
        return !(o.minX() > maxX() || o.maxX() < minX() || o.minY() > maxY() || o.maxY() < minY());
    }
    Rect intersection(const Rect& o) const;
};

inline Rect Rect::intersection(const Rect& o) const {
    float x0 = minX() > o.minX() ? minX() : o.minX();
    float y0 = minY() > o.minY() ? minY() : o.minY();
    float x1 = maxX() < o.maxX() ? maxX() : o.maxX();
    float y1 = maxY() < o.maxY() ? maxY() : o.maxY();
    if (x1 < x0) x1 = x0;
    if (y1 < y0) y1 = y0;
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// An RGB colour of 8-bit components.
struct Color3B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    Color3B() = default;
    constexpr Color3B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_) : r(r_), g(g_), b(b_) {}
    bool operator==(const Color3B&) const = default;

    static constexpr Color3B White() { return {255, 255, 255}; }
    static constexpr Color3B Black() { return {0, 0, 0}; }
};

// The two colours multiplied component by component: a tint applied to a colour.
constexpr Color3B Modulate(Color3B a, Color3B b) {
    return {std::uint8_t(a.r * b.r / 255), std::uint8_t(a.g * b.g / 255), std::uint8_t(a.b * b.b / 255)};
}

// An affine transform without rotation: scale then translate. It maps a
// node's local coordinates (origin at the bottom-left of its content box)
// to design coordinates.
struct Transform {
    float sx = 1, sy = 1, tx = 0, ty = 0;
    Vec2 apply(Vec2 p) const { return {p.x * sx + tx, p.y * sy + ty}; }
    Vec2 applyInverse(Vec2 p) const {
        return {sx != 0 ? (p.x - tx) / sx : 0.f, sy != 0 ? (p.y - ty) / sy : 0.f};
    }
    Transform then(const Transform& local) const {
        // this ∘ local: first local, then this.
        return {sx * local.sx, sy * local.sy, sx * local.tx + tx, sy * local.ty + ty};
    }
    // The design-space rectangle covered by the local rectangle (0,0)-(w,h).
    Rect applyToBox(Size s) const;
};

inline Rect Transform::applyToBox(Size s) const {
    Vec2 a = apply({0, 0});
    Vec2 b = apply({s.width, s.height});
    float x0 = a.x < b.x ? a.x : b.x, x1 = a.x < b.x ? b.x : a.x;
    float y0 = a.y < b.y ? a.y : b.y, y1 = a.y < b.y ? b.y : a.y;
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

} // namespace engine
