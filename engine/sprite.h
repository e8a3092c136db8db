// A sprite draws a picture or a sprite frame at its content size.
#pragma once

#include "engine/node.h"
#include "engine/sprite_frame.h"

namespace engine {

class Sprite : public Node {
public:
    Sprite() { setAnchorPoint({0.5f, 0.5f}); }
    static std::shared_ptr<Sprite> create() { return std::make_shared<Sprite>(); }
    static std::shared_ptr<Sprite> create(const std::string& file);
    static std::shared_ptr<Sprite> createWithSpriteFrame(SpriteFramePtr frame);
    static std::shared_ptr<Sprite> createWithSpriteFrameName(const std::string& name);

    void setSpriteFrame(SpriteFramePtr frame);
    // A registered frame of that name, or else the picture file of that name.
    void setSpriteFrame(const std::string& name);
    void setTexture(const std::string& file);
    const SpriteFramePtr& getSpriteFrame() const { return frame_; }
    // The name the frame was set by ("" when set from a frame object).
    const std::string& getSpriteFrameName() const { return frameName_; }
    void setFlippedX(bool f) { flipX_ = f; contentChanged(); }
    void setFlippedY(bool f) { flipY_ = f; contentChanged(); }

    void draw(Renderer& r, const Transform& world, Color3B color, std::uint8_t opacity) override;

protected:
    Sprite(const Sprite& o)
        : Node(o), frame_(o.frame_), frameName_(o.frameName_), flipX_(o.flipX_), flipY_(o.flipY_) {}
    NodePtr cloneSelf() const override { return NodePtr(new Sprite(*this)); }

private:
    SpriteFramePtr frame_;
    std::string frameName_;
    bool flipX_ = false, flipY_ = false;
};

// Draws a frame over the local box, flipped as asked. Shared by the widgets.
void DrawFrame(Renderer& r, const SpriteFrame& frame, const Transform& world, Size box, Color3B color,
               std::uint8_t opacity, bool flipX = false, bool flipY = false);

} // namespace engine
