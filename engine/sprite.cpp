/*
 * Sprites hold a shared frame and the name it was set by; the setters end in the frame overload of
 * setSpriteFrame, and draw passes the frame to DrawFrame, stretched over the content size.
 */
#include "engine/sprite.h"

#include "engine/renderer.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::create(const std::string& file) {
    auto s = create();
    s->setTexture(file);
    return s;
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrame(SpriteFramePtr frame) {
    auto s = create();
    s->setSpriteFrame(std::move(frame));
    return s;
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
    auto s = create();
    s->setSpriteFrame(name);
    return s;
}

void Sprite::setSpriteFrame(SpriteFramePtr frame) {
    frame_ = std::move(frame);
    frameName_.clear();
    // A null frame leaves the content size as it was, and draw then shows nothing.
    if (frame_) setContentSize(frame_->getSize());
    contentChanged();
}

void Sprite::setSpriteFrame(const std::string& name) {
    setSpriteFrame(ResolveFrame(name, TextureResType::SpriteFrame));
    // Set last, because the frame overload clears the name; it is kept even if no frame was found.
    frameName_ = name;
}

void Sprite::setTexture(const std::string& file) {
    setSpriteFrame(ResolveFrame(file, TextureResType::Local));
    frameName_ = file;
}

void DrawFrame(Renderer& r, const SpriteFrame& frame, const Transform& world, Size box, Color3B color,
               std::uint8_t opacity, bool flipX, bool flipY) {
    if (!frame.picture) return;
    Transform t = world;
    // Moves the origin to the far edge and negates the scale, covering the same area: tx 10, sx 2,
    // width 100 become tx 210, sx -2.
    if (flipX) {
        t.tx += box.width * t.sx;
        t.sx = -t.sx;
    }
    if (flipY) {
        t.ty += box.height * t.sy;
        t.sy = -t.sy;
    }
    r.drawPicture(*frame.picture, frame.rect, t, box, color, opacity);
}

void Sprite::draw(Renderer& r, const Transform& world, Color3B color, std::uint8_t opacity) {
    if (frame_) DrawFrame(r, *frame_, world, getContentSize(), color, opacity, flipX_, flipY_);
}

} // namespace engine
