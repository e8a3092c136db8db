#include "engine/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {
// Frames a rendered text may go unused before its texture is freed.
constexpr unsigned long long kTextKeepFrames = 120;
// Frames a scaled copy of a picture may go unused before it is freed.
constexpr unsigned long long kScaledKeepFrames = 600;
// Scaled copies are made up to this size; larger ones are scaled as drawn.
constexpr int kScaledMaxSide = 2048;
// Pictures drawn tinted or translucent get a copy that holds the tint up to
// this many pixels; larger ones are tinted as drawn.
constexpr int kBakedMaxPixels = 256 * 256;

// Software blending rounds alpha down a little, so a target covered by
// opaque drawing may hold 253 here and there: that counts as opaque.
constexpr Uint32 kOpaqueAlpha = 240;

// "Over" for colours already multiplied by their alpha (render targets of
// hardware renderers).
const SDL_BlendMode kPremultiplied =
    SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                               SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);

unsigned long long g_rendererCount = 0;
unsigned long long g_liveRenderer = 0;

SDL_FRect ToSdl(const Rect& r, float designHeight) {
    return SDL_FRect{r.origin.x, designHeight - r.maxY(), r.size.width, r.size.height};
}

int Round(float v) { return int(std::floor(v + 0.5f)); }

// The whole pixels a design rectangle covers: each edge to its nearest pixel
// edge, so that rectangles that touch share an edge.
SDL_Rect Snap(const Rect& r, float designHeight) {
    int x0 = Round(r.minX()), x1 = Round(r.maxX());
    int y0 = Round(designHeight - r.maxY()), y1 = Round(designHeight - r.minY());
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

// Frees the textures of a cache that went unused for kTextKeepFrames.
template <class Cache> void DropUnused(Cache& cache, unsigned long long frame) {
    for (auto it = cache.begin(); it != cache.end();) {
        if (frame - it->second.lastFrame > kTextKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = cache.erase(it);
        } else {
            ++it;
        }
    }
}

// Mirrors a 32-bit surface in place, left to right and / or top to bottom.
void Mirror(SDL_Surface* s, int flip) {
    if (flip == SDL_FLIP_NONE || SDL_LockSurface(s) != 0) return;
    auto row = [s](int y) { return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch); };
    if (flip & SDL_FLIP_HORIZONTAL)
        for (int y = 0; y < s->h; ++y) std::reverse(row(y), row(y) + s->w);
    if (flip & SDL_FLIP_VERTICAL)
        for (int y = 0; y < s->h / 2; ++y) std::swap_ranges(row(y), row(y) + s->w, row(s->h - 1 - y));
    SDL_UnlockSurface(s);
}

// The smallest box of an ARGB8888 surface that holds all its pixels that
// are not clear (empty when none is).
SDL_Rect InkedBox(SDL_Surface* s) {
    if (SDL_LockSurface(s) != 0) return SDL_Rect{0, 0, s->w, s->h};
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y) {
        const auto* p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if (p[x] >> 24) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = y;
            }
    }
    SDL_UnlockSurface(s);
    return x1 < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Multiplies the pixels of an ARGB8888 surface by a tint and an opacity,
// rounded as SDL rounds them when it tints as it draws.
void Tint(SDL_Surface* s, Color3B color, std::uint8_t opacity) {
    if ((color == Color3B::White() && opacity == 255) || SDL_LockSurface(s) != 0) return;
    auto times = [](Uint32 v, Uint32 by) {
        v = v * by + 1;
        return (v + (v >> 8)) >> 8;
    };
    for (int y = 0; y < s->h; ++y) {
        auto* p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const Uint32 v = p[x];
            p[x] = times(v >> 24, opacity) << 24 | times((v >> 16) & 0xFF, color.r) << 16 |
                   times((v >> 8) & 0xFF, color.g) << 8 | times(v & 0xFF, color.b);
        }
    }
    SDL_UnlockSurface(s);
}

void SetBlend(SDL_Texture* t, int& current, int blend) {
    if (current == blend) return;
    SDL_SetTextureBlendMode(t, SDL_BlendMode(blend));
    current = blend;
}
} // namespace

Renderer::Renderer(SDL_Renderer* sdl, Size design) : sdl_(sdl), design_(design) {
    clips_.push_back(Rect(0, 0, design.width, design.height));
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(sdl_, &info) == 0)
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || (info.name && std::strcmp(info.name, "software") == 0);
    batching_ = !software_;
    targets_ = SDL_RenderTargetSupported(sdl_) == SDL_TRUE;
    id_ = ++g_rendererCount;
    g_liveRenderer = id_;
}

Renderer::~Renderer() {
    for (auto& [key, t] : texts_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    for (auto& [key, c] : scaled_) SDL_DestroyTexture(c.texture);
    for (auto& [key, c] : solids_) SDL_DestroyTexture(c.texture);
    ReleasePictureTextures();
    if (g_liveRenderer == id_) g_liveRenderer = 0;
}

unsigned long long Renderer::LiveId() { return g_liveRenderer; }

void Renderer::setBatching(bool on) {
    flush();
    batching_ = on;
}

void Renderer::beginFrame() {
    ++frame_;
    clips_.resize(1);
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
}

void Renderer::endFrame() {
    flush();
    trimScaled();
    if (frame_ % kTextKeepFrames == 0) {
        DropUnused(texts_, frame_);
        DropUnused(solids_, frame_);
    }
}

void Renderer::trimScaled() {
    const bool sweep = frame_ % kTextKeepFrames == 0;
    if (!sweep && scaledBytes_ <= kScaledBudget) return;
    // Over the budget, the least recently used copies go until a quarter of
    // it is free again; on a sweep, copies long unused go too.
    std::vector<std::pair<unsigned long long, ScaledKey>> byAge;
    for (auto& [key, c] : scaled_) byAge.emplace_back(c.lastFrame, key);
    std::sort(byAge.begin(), byAge.end());
    for (auto& [last, key] : byAge) {
        const bool old = frame_ - last > kScaledKeepFrames;
        if (!old && (scaledBytes_ <= kScaledBudget / 4 * 3 || last == frame_)) break;
        auto it = scaled_.find(key);
        scaledBytes_ -= it->second.bytes;
        SDL_DestroyTexture(it->second.texture);
        scaled_.erase(it);
    }
}

Renderer::Scaled* Renderer::scaledCopy(Picture& pic, const SDL_Rect& src, int w, int h, int flip, Color3B color,
                                       std::uint8_t opacity) {
    if (!pic.surface || w > kScaledMaxSide || h > kScaledMaxSide) return nullptr;
    ScaledKey key{&pic, src.x, src.y, src.w, src.h, w, h, flip, color.r << 24 | color.g << 16 | color.b << 8 | opacity};
    auto it = scaled_.find(key);
    if (it == scaled_.end()) {
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!out) return nullptr;
        SDL_Rect from = src;
        // Both ARGB8888: the pixels are copied as they are, never blended.
        if ((w == src.w && h == src.h) || SDL_SoftStretchLinear(pic.surface, &from, out, nullptr) != 0)
            SDL_SoftStretch(pic.surface, &from, out, nullptr);
        Mirror(out, flip);
        Tint(out, color, opacity);
        Scaled c;
        c.texture = SDL_CreateTextureFromSurface(sdl_, out);
        SDL_FreeSurface(out);
        if (!c.texture) return nullptr;
        c.bytes = std::size_t(w) * std::size_t(h) * 4;
        scaledBytes_ += c.bytes;
        it = scaled_.emplace(key, c).first;
    }
    it->second.lastFrame = frame_;
    return &it->second;
}

void Renderer::queueQuad(SDL_Texture* t, const SDL_Rect& s, int texW, int texH, const Rect& dst, int flip,
                         Color3B color, std::uint8_t opacity) {
    if (batch_.texture != t) {
        flush();
        batch_.texture = t;
        // The tint travels in the vertices.
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
    }
    float u0 = float(s.x) / float(texW), u1 = float(s.x + s.w) / float(texW);
    float v0 = float(s.y) / float(texH), v1 = float(s.y + s.h) / float(texH);
    if (flip & SDL_FLIP_HORIZONTAL) std::swap(u0, u1);
    if (flip & SDL_FLIP_VERTICAL) std::swap(v0, v1);
    SDL_FRect d = ToSdl(dst, design_.height);
    const int base = int(batch_.xy.size() / 2);
    batch_.xy.insert(batch_.xy.end(), {d.x, d.y, d.x + d.w, d.y, d.x + d.w, d.y + d.h, d.x, d.y + d.h});
    batch_.uv.insert(batch_.uv.end(), {u0, v0, u1, v0, u1, v1, u0, v1});
    for (int k = 0; k < 4; ++k) batch_.colors.insert(batch_.colors.end(), {color.r, color.g, color.b, opacity});
    batch_.indices.insert(batch_.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Renderer::flush() {
    if (batch_.texture && !batch_.indices.empty()) {
        SDL_RenderGeometryRaw(sdl_, batch_.texture, batch_.xy.data(), int(2 * sizeof(float)),
                              reinterpret_cast<const SDL_Color*>(batch_.colors.data()), int(sizeof(SDL_Color)), batch_.uv.data(), int(2 * sizeof(float)),
                              int(batch_.xy.size() / 2), batch_.indices.data(), int(batch_.indices.size()),
                              int(sizeof(int)));
    }
    batch_.texture = nullptr;
    batch_.xy.clear();
    batch_.uv.clear();
    batch_.colors.clear();
    batch_.indices.clear();
}

SDL_Texture* Renderer::makeTarget(int w, int h) {
    if (w <= 0 || h <= 0 || !canRenderToTexture()) return nullptr;
    return SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
}

void Renderer::beginTarget(SDL_Texture* target, int w, int h) {
    flush();
    saved_.push_back({SDL_GetRenderTarget(sdl_), design_, clips_});
    SDL_SetRenderTarget(sdl_, target);
    design_ = Size(float(w), float(h));
    clips_.assign(1, Rect(0, 0, float(w), float(h)));
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
    SDL_RenderClear(sdl_);
}

void Renderer::endTarget() {
    if (saved_.empty()) return;
    flush();
    Saved s = std::move(saved_.back());
    saved_.pop_back();
    SDL_SetRenderTarget(sdl_, s.target);
    design_ = s.design;
    clips_ = std::move(s.clips);
    applyClip();
}

bool Renderer::settleTarget(SDL_Texture* target) {
    flush();
    if (!software_) return false; // drawn with premultiplied blending
    const int w = int(design_.width), h = int(design_.height);
    std::vector<Uint32> pixels(std::size_t(w) * std::size_t(h));
    if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) != 0) return false;
    // Drawing into a clear target leaves colours multiplied by their alpha:
    // divide it out, so that the target blends as a picture does.
    bool opaque = true, changed = false;
    for (Uint32& p : pixels) {
        Uint32 a = p >> 24;
        if (a == 0xFF) continue;
        Uint32 q = p;
        if (a >= kOpaqueAlpha) {
            q = p | 0xFF000000u;
        } else {
            opaque = false;
            if (a == 0) continue;
            auto un = [a](Uint32 c) { return std::min<Uint32>(255, (c * 255 + a / 2) / a); };
            q = a << 24 | un((p >> 16) & 0xFF) << 16 | un((p >> 8) & 0xFF) << 8 | un(p & 0xFF);
        }
        changed |= q != p;
        p = q;
    }
    if (changed) SDL_UpdateTexture(target, nullptr, pixels.data(), w * 4);
    return opaque;
}

void Renderer::drawTexture(SDL_Texture* t, int w, int h, Vec2 bottomLeft, bool opaque) {
    Rect world(bottomLeft.x, bottomLeft.y, float(w), float(h));
    if (!t || !isOnScreen(world)) return;
    flush();
    if (opaque) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    } else if (software_ || SDL_SetTextureBlendMode(t, kPremultiplied) != 0) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    // Whole pixels at the texture's own size: never scaled in software.
    SDL_Rect d{Round(bottomLeft.x), Round(design_.height - bottomLeft.y) - h, w, h};
    SDL_RenderCopy(sdl_, t, nullptr, &d);
    ++draws_;
}

void Renderer::pushClip(const Rect& world) {
    flush();
    clips_.push_back(clips_.back().intersection(world));
    applyClip();
}

void Renderer::popClip() {
    flush();
    if (clips_.size() > 1) clips_.pop_back();
    applyClip();
}

void Renderer::applyClip() {
    if (clips_.size() == 1) {
        SDL_RenderSetClipRect(sdl_, nullptr);
        return;
    }
    const Rect& c = clips_.back();
    SDL_Rect r{int(std::floor(c.minX())), int(std::floor(design_.height - c.maxY())),
               int(std::ceil(c.size.width)), int(std::ceil(c.size.height))};
    if (r.w <= 0 || r.h <= 0) r = SDL_Rect{-10, -10, 1, 1}; // clips everything
    SDL_RenderSetClipRect(sdl_, &r);
}

bool Renderer::isOnScreen(const Rect& world) const {
    const Rect& c = clips_.back();
    return !c.empty() && world.intersects(c);
}

void Renderer::drawPicture(Picture& pic, const Rect& src, const Transform& world, Size box,
                           Color3B color, std::uint8_t opacity) {
    if (opacity == 0 || box.width <= 0 || box.height <= 0) return;
    Rect dst = world.applyToBox(box);
    if (!isOnScreen(dst)) return;
    if (!pic.texture) {
        if (!pic.surface) return;
        pic.texture = SDL_CreateTextureFromSurface(sdl_, pic.surface);
        if (!pic.texture) return;
        pic.blending = -1;
    }
    // Opaque pictures at full opacity are copied, which is much cheaper.
    const int blend = pic.opaque && opacity == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    SDL_Rect s = src.empty() ? SDL_Rect{0, 0, pic.width, pic.height}
                             : SDL_Rect{int(src.origin.x), int(src.origin.y), int(src.size.width), int(src.size.height)};
    int flip = SDL_FLIP_NONE;
    if (world.sx < 0) flip |= SDL_FLIP_HORIZONTAL;
    if (world.sy < 0) flip |= SDL_FLIP_VERTICAL;
    ++draws_;
    if (batching_) {
        if (pic.blending != blend && batch_.texture == pic.texture) flush();
        SetBlend(pic.texture, pic.blending, blend);
        queueQuad(pic.texture, s, pic.width, pic.height, dst, flip, color, opacity);
        return;
    }
    SDL_Texture* texture = pic.texture;
    int* blending = &pic.blending;
    const SDL_Rect* from = &s;
    SDL_FRect fd = ToSdl(dst, design_.height);
    SDL_Rect d = Snap(dst, design_.height);
    if (software_) {
        if (d.w <= 0 || d.h <= 0) return;
        // Another size, a mirror image, or a small picture tinted or
        // translucent: a copy made once (SDL would scale, mirror or tint
        // pixel by pixel at every draw, tinting at several times the cost of
        // a plain blend) is copied whole.
        const bool tinted = !(color == Color3B::White()) || opacity != 255;
        const bool bake = tinted && d.w * d.h <= kBakedMaxPixels;
        if (d.w != s.w || d.h != s.h || flip != SDL_FLIP_NONE || bake) {
            if (Scaled* c = scaledCopy(pic, s, d.w, d.h, flip, bake ? color : Color3B::White(),
                                       bake ? opacity : 255)) {
                texture = c->texture;
                blending = &c->blending;
                from = nullptr;
                flip = SDL_FLIP_NONE;
                if (bake) {
                    color = Color3B::White();
                    opacity = 255;
                }
            }
        }
        fd = SDL_FRect{float(d.x), float(d.y), float(d.w), float(d.h)};
    }
    SetBlend(texture, *blending, blend);
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, opacity);
    if (flip == SDL_FLIP_NONE) SDL_RenderCopyF(sdl_, texture, from, &fd);
    else SDL_RenderCopyExF(sdl_, texture, from, &fd, 0, nullptr, SDL_RendererFlip(flip));
}

void Renderer::shapeRect(const Rect& world, Color3B color, std::uint8_t opacity, bool filled) {
    if (opacity == 0 || !isOnScreen(world)) return;
    flush();
    SDL_FRect d = ToSdl(world, design_.height);
    ++draws_;
    if (filled && opacity < 255 && software_ && !isDrawingToTarget() && fillTranslucent(d, color, opacity)) return;
    // An opaque colour replaces what is below: no need to blend it.
    SDL_SetRenderDrawBlendMode(sdl_, opacity == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl_, color.r, color.g, color.b, opacity);
    if (filled) SDL_RenderFillRectF(sdl_, &d);
    else SDL_RenderDrawRectF(sdl_, &d);
}

bool Renderer::fillTranslucent(const SDL_FRect& d, Color3B color, std::uint8_t opacity) {
    const Uint32 key = Uint32(color.r) << 16 | Uint32(color.g) << 8 | color.b;
    auto it = solids_.find(key);
    if (it == solids_.end()) {
        // No alpha channel: SDL blends such a picture under one opacity
        // several times faster than it blends a filled rectangle.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSolidSide, kSolidSide, 32, SDL_PIXELFORMAT_RGB888);
        if (!s) return false;
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, color.r, color.g, color.b));
        SDL_Texture* t = SDL_CreateTextureFromSurface(sdl_, s);
        SDL_FreeSurface(s);
        if (!t) return false;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        it = solids_.emplace(key, Solid{t, 0}).first;
    }
    it->second.lastFrame = frame_;
    SDL_Texture* t = it->second.texture;
    SDL_SetTextureAlphaMod(t, opacity);
    // The pixels SDL fills for that rectangle, in pieces of the picture's size.
    const int x0 = int(d.x), y0 = int(d.y), w = std::max(int(d.w), 1), h = std::max(int(d.h), 1);
    for (int y = y0; y < y0 + h; y += kSolidSide)
        for (int x = x0; x < x0 + w; x += kSolidSide) {
            const SDL_Rect part{x, y, std::min(kSolidSide, x0 + w - x), std::min(kSolidSide, y0 + h - y)};
            const SDL_Rect from{0, 0, part.w, part.h};
            SDL_RenderCopy(sdl_, t, &from, &part);
        }
    return true;
}

Renderer::TextTexture* Renderer::textTexture(const TextStyle& style, const std::string& text, float wrapWidth,
                                             Color3B color) {
    // A software renderer tints a picture pixel by pixel as it draws, at
    // several times the cost of a plain blend: there each colour of a text
    // has its own texture, drawn untinted. A hardware one tints for free.
    const Color3B drawn = software_ ? color : Color3B(255, 255, 255);
    std::string key = style.font + '\x1f' + std::to_string(style.size) + '\x1f' + std::to_string(int(wrapWidth)) +
                      '\x1f' + char(drawn.r) + char(drawn.g) + char(drawn.b) + text;
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TextTexture t;
        if (TTF_Font* f = LoadFont(style.font, style.size)) {
            if (SDL_Surface* s = RenderText(f, text, wrapWidth, drawn)) {
                t.texture = SDL_CreateTextureFromSurface(sdl_, s);
                t.width = s->w;
                t.height = s->h;
                t.ink = InkedBox(s);
                SDL_FreeSurface(s);
                if (t.texture) SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
            }
        }
        it = texts_.emplace(std::move(key), t).first;
    }
    it->second.lastFrame = frame_;
    return &it->second;
}

void Renderer::drawText(const TextStyle& style, const std::string& text, float wrapWidth,
                        const Transform& world, Vec2 topLeft, Color3B color, std::uint8_t opacity) {
    if (text.empty() || opacity == 0) return;
    TextTexture* t = textTexture(style, text, wrapWidth, color);
    if (!t->texture) return;
    Transform at = world;
    at.tx = world.tx + topLeft.x * world.sx;
    at.ty = world.ty + (topLeft.y - float(t->height)) * world.sy;
    Rect dst = at.applyToBox(Size(float(t->width), float(t->height)));
    if (!isOnScreen(dst) || t->ink.w <= 0) return;
    flush();
    // Drawn in its colour already on a software renderer (see textTexture).
    const Color3B tint = software_ ? Color3B(255, 255, 255) : color;
    SDL_SetTextureColorMod(t->texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(t->texture, opacity);
    // At its own size only the inked part is copied: the rest of a text's
    // box is clear. A scaled text is copied whole, since scaling a part
    // samples other pixels than scaling the whole.
    const SDL_FRect d = ToSdl(dst, design_.height);
    if (std::abs(d.w - float(t->width)) < 0.01f && std::abs(d.h - float(t->height)) < 0.01f) {
        const SDL_FRect inked{d.x + float(t->ink.x), d.y + float(t->ink.y), float(t->ink.w), float(t->ink.h)};
        SDL_RenderCopyF(sdl_, t->texture, &t->ink, &inked);
    } else {
        SDL_RenderCopyF(sdl_, t->texture, nullptr, &d);
    }
    ++draws_;
}

} // namespace engine
