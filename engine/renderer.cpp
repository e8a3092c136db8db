#include "engine/renderer.h"

#include <SDL.h>

#include <cmath>

namespace engine {

namespace {
// Frames a rendered text may go unused before its texture is freed.
constexpr unsigned long long kTextKeepFrames = 120;

SDL_FRect ToSdl(const Rect& r, float designHeight) {
    return SDL_FRect{r.origin.x, designHeight - r.maxY(), r.size.width, r.size.height};
}
} // namespace

Renderer::Renderer(SDL_Renderer* sdl, Size design) : sdl_(sdl), design_(design) {
    clips_.push_back(Rect(0, 0, design.width, design.height));
}

Renderer::~Renderer() {
    for (auto& [key, t] : texts_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    ReleasePictureTextures();
}

void Renderer::beginFrame() {
    ++frame_;
    clips_.resize(1);
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
}

void Renderer::endFrame() {
    if (frame_ % kTextKeepFrames == 0) {
        for (auto it = texts_.begin(); it != texts_.end();) {
            if (frame_ - it->second.lastFrame > kTextKeepFrames) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = texts_.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void Renderer::pushClip(const Rect& world) {
    clips_.push_back(clips_.back().intersection(world));
    applyClip();
}

void Renderer::popClip() {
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
    int blend = pic.opaque && opacity == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (pic.blending != blend) {
        SDL_SetTextureBlendMode(pic.texture, SDL_BlendMode(blend));
        pic.blending = blend;
    }
    SDL_SetTextureColorMod(pic.texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(pic.texture, opacity);
    SDL_Rect s;
    const SDL_Rect* sp = nullptr;
    if (!src.empty()) {
        s = SDL_Rect{int(src.origin.x), int(src.origin.y), int(src.size.width), int(src.size.height)};
        sp = &s;
    }
    SDL_FRect d = ToSdl(dst, design_.height);
    int flip = SDL_FLIP_NONE;
    if (world.sx < 0) flip |= SDL_FLIP_HORIZONTAL;
    if (world.sy < 0) flip |= SDL_FLIP_VERTICAL;
    if (flip == SDL_FLIP_NONE) SDL_RenderCopyF(sdl_, pic.texture, sp, &d);
    else SDL_RenderCopyExF(sdl_, pic.texture, sp, &d, 0, nullptr, SDL_RendererFlip(flip));
    ++draws_;
}

void Renderer::shapeRect(const Rect& world, Color3B color, std::uint8_t opacity, bool filled) {
    if (opacity == 0 || !isOnScreen(world)) return;
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl_, color.r, color.g, color.b, opacity);
    SDL_FRect d = ToSdl(world, design_.height);
    if (filled) SDL_RenderFillRectF(sdl_, &d);
    else SDL_RenderDrawRectF(sdl_, &d);
    ++draws_;
}

Renderer::TextTexture* Renderer::textTexture(const TextStyle& style, const std::string& text,
                                             float wrapWidth) {
    std::string key = style.font + '\x1f' + std::to_string(style.size) + '\x1f' +
                      std::to_string(int(wrapWidth)) + '\x1f' + text;
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TextTexture t;
        if (TTF_Font* f = LoadFont(style.font, style.size)) {
            if (SDL_Surface* s = RenderText(f, text, wrapWidth)) {
                t.texture = SDL_CreateTextureFromSurface(sdl_, s);
                t.width = s->w;
                t.height = s->h;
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
    TextTexture* t = textTexture(style, text, wrapWidth);
    if (!t->texture) return;
    Transform at = world;
    at.tx = world.tx + topLeft.x * world.sx;
    at.ty = world.ty + (topLeft.y - float(t->height)) * world.sy;
    Rect dst = at.applyToBox(Size(float(t->width), float(t->height)));
    if (!isOnScreen(dst)) return;
    SDL_SetTextureColorMod(t->texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(t->texture, opacity);
    SDL_FRect d = ToSdl(dst, design_.height);
    SDL_RenderCopyF(sdl_, t->texture, nullptr, &d);
    ++draws_;
}

} // namespace engine
