// Widgets are nodes that take touches. A touch that begins on a
// touch-enabled, enabled widget belongs to it until it ends: the widget
// reports Began, Moved, then Ended when the touch is released over it or
// Canceled otherwise (or when a scrolling list takes the touch over).
#pragma once

#include "engine/input.h"
#include "engine/node.h"
#include "engine/sprite_frame.h"

#include <functional>

namespace engine {

enum class TouchEventType { Began = 0, Moved = 1, Ended = 2, Canceled = 3 };

class Widget : public Node {
public:
    using TouchCallback = std::function<void(Widget* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Widget* sender)>;

    Widget() = default;
    static std::shared_ptr<Widget> create() { return std::make_shared<Widget>(); }

    void setTouchEnabled(bool on) { touchEnabled_ = on; }
    bool isTouchEnabled() const { return touchEnabled_; }
    // A disabled widget ignores touches.
    void setEnabled(bool on) { enabled_ = on; contentChanged(); }
    bool isEnabled() const { return enabled_; }
    // Bright is the normal look; a widget that is not bright is drawn greyed.
    void setBright(bool on) { bright_ = on; contentChanged(); }
    bool isBright() const { return bright_; }
    bool isHighlighted() const { return highlighted_; }

    void addTouchEventListener(TouchCallback cb) { touchCallback_ = std::move(cb); }
    void addClickEventListener(ClickCallback cb) { clickCallback_ = std::move(cb); }

    // Whether a design-space point lies over the widget's content box.
    virtual bool hitTest(Vec2 world) const;

    // Input, called by the director's touch dispatch.
    virtual bool onTouchBegan(const Touch& t);
    virtual void onTouchMoved(const Touch& t);
    virtual void onTouchEnded(const Touch& t);
    virtual void onTouchCancelled(const Touch& t);
    // Asked of each widget above the one that holds a moving touch: true
    // takes the touch over (a list starts scrolling).
    virtual bool interceptTouchMove(Widget* holder, const Touch& t) {
        (void)holder;
        (void)t;
        return false;
    }
    // The mouse wheel over this widget or one of its descendants; true
    // consumes it (a list view scrolls).
    virtual bool onMouseWheel(const MouseEvent& e) {
        (void)e;
        return false;
    }
    // A descendant widget reports a touch event (lists track selection).
    virtual void descendantTouched(Widget* sender, TouchEventType type) {
        (void)sender;
        (void)type;
    }

protected:
    Widget(const Widget& o)
        : Node(o), touchEnabled_(o.touchEnabled_), enabled_(o.enabled_), bright_(o.bright_) {}
    NodePtr cloneSelf() const override { return NodePtr(new Widget(*this)); }
    // Called when a touch ends over the widget, before the listeners.
    virtual void onReleased() {}
    void setHighlighted(bool on);
    void fire(TouchEventType type);
    // Greyed colour for widgets that are disabled or not bright.
    Color3B lookColor(Color3B c) const;

private:
    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    TouchCallback touchCallback_;
    ClickCallback clickCallback_;
};

enum class BackGroundColorType { None, Solid };

// A rectangular container with an optional background colour or picture and
// optional clipping of its children.
class Panel : public Widget {
public:
    Panel() = default;
    static std::shared_ptr<Panel> create() { return std::make_shared<Panel>(); }

    void setBackGroundColorType(BackGroundColorType t) { bgType_ = t; contentChanged(); }
    void setBackGroundColor(Color3B c) { bgColor_ = c; contentChanged(); }
    Color3B getBackGroundColor() const { return bgColor_; }
    void setBackGroundColorOpacity(std::uint8_t o) { bgOpacity_ = o; contentChanged(); }
    // A picture stretched over the whole panel.
    void setBackGroundImage(const std::string& name, TextureResType type = TextureResType::Local);
    const std::string& getBackGroundImage() const { return bgImageName_; }
    void removeBackGroundImage();
    void setClippingEnabled(bool on) { clipping_ = on; contentChanged(); }
    bool isClippingEnabled() const { return clipping_; }

    void draw(Renderer& r, const Transform& world, Color3B color, std::uint8_t opacity) override;
    bool clipsChildren() const override { return clipping_; }

protected:
    Panel(const Panel& o)
        : Widget(o), bgType_(o.bgType_), bgColor_(o.bgColor_), bgOpacity_(o.bgOpacity_),
          bgImage_(o.bgImage_), bgImageName_(o.bgImageName_), clipping_(o.clipping_) {}
    NodePtr cloneSelf() const override { return NodePtr(new Panel(*this)); }

private:
    BackGroundColorType bgType_ = BackGroundColorType::None;
    Color3B bgColor_{150, 200, 255};
    std::uint8_t bgOpacity_ = 255;
    SpriteFramePtr bgImage_;
    std::string bgImageName_;
    bool clipping_ = false;
};

// A picture widget. Its size follows the picture unless auto size is off,
// in which case the picture is stretched over the content size.
class ImageView : public Widget {
public:
    ImageView() { setAnchorPoint({0.5f, 0.5f}); }
    static std::shared_ptr<ImageView> create() { return std::make_shared<ImageView>(); }
    static std::shared_ptr<ImageView> create(const std::string& name,
                                             TextureResType type = TextureResType::Local);

    void loadTexture(const std::string& name, TextureResType type = TextureResType::Local);
    const std::string& getTextureName() const { return textureName_; }
    void setAutoSize(bool on);
    bool isAutoSize() const { return autoSize_; }
    void setFlippedX(bool f) { flipX_ = f; contentChanged(); }

    void draw(Renderer& r, const Transform& world, Color3B color, std::uint8_t opacity) override;

protected:
    ImageView(const ImageView& o)
        : Widget(o), frame_(o.frame_), textureName_(o.textureName_), autoSize_(o.autoSize_),
          flipX_(o.flipX_) {}
    NodePtr cloneSelf() const override { return NodePtr(new ImageView(*this)); }

private:
    SpriteFramePtr frame_;
    std::string textureName_;
    bool autoSize_ = true;
    bool flipX_ = false;
};

} // namespace engine
