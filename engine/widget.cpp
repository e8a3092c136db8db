/*
 * Turns touches into highlight state and events, and draws panels and pictures. The touch handlers
 * update the highlight first, then call fire, which tells the widget's own callbacks and after
 * them its ancestors. Image setters resolve the frame at once, so that draw just uses the stored
 * one.
 */
#include "engine/widget.h"

#include "engine/renderer.h"
#include "engine/sprite.h"

namespace engine {

// The point is taken into local space, where the box starts at (0,0). Edges count: a 100 by 50 box
// contains (100,50).
bool Widget::hitTest(Vec2 world) const {
    Size s = getContentSize();
    return Rect(0, 0, s.width, s.height).contains(convertToNodeSpace(world));
}

// The order is onReleased, touch callback, click callback, then ancestors from the parent upwards.
// The widget must be owned by a shared_ptr, or shared_from_this throws.
void Widget::fire(TouchEventType type) {
    // The handlers may remove this widget; keep it until they return.
    NodePtr keep = shared_from_this();
    if (type == TouchEventType::Ended) onReleased();
    if (touchCallback_) {
        // Called through a copy, since the handler may replace the stored callback while it runs.
        auto cb = touchCallback_;
        cb(this, type);
    }
    if (type == TouchEventType::Ended && clickCallback_) {
        auto cb = clickCallback_;
        cb(this);
    }
    // Each ancestor is held while it is told: its handler may remove it.
    auto hold = [](Node* n) { return n ? n->weak_from_this().lock() : nullptr; };
    for (NodePtr p = hold(getParent()); p; p = hold(p->getParent()))
        if (auto* w = dynamic_cast<Widget*>(p.get())) w->descendantTouched(this, type);
}

void Widget::setHighlighted(bool on) {
    // Moves call this repeatedly; only a real change marks the content as changed.
    if (highlighted_ == on) return;
    highlighted_ = on;
    contentChanged();
}

bool Widget::onTouchBegan(const Touch&) {
    if (!enabled_ || !touchEnabled_) return false;
    setHighlighted(true);
    fire(TouchEventType::Began);
    return true;
}

void Widget::onTouchMoved(const Touch& t) {
    setHighlighted(hitTest(t.location));
    fire(TouchEventType::Moved);
}

void Widget::onTouchEnded(const Touch& t) {
    setHighlighted(false);
    // enabled_ is tested again because a handler may have disabled the widget during the touch.
    fire(hitTest(t.location) && enabled_ ? TouchEventType::Ended : TouchEventType::Canceled);
}

void Widget::onTouchCancelled(const Touch&) {
    setHighlighted(false);
    fire(TouchEventType::Canceled);
}

Color3B Widget::lookColor(Color3B c) const {
    if (enabled_ && bright_) return c;
    // Halves each component, rounding down: (150,200,255) becomes (75,100,127).
    return {std::uint8_t(c.r / 2), std::uint8_t(c.g / 2), std::uint8_t(c.b / 2)};
}

void Panel::setBackGroundImage(const std::string& name, TextureResType type) {
    bgImageName_ = name;
    bgImage_ = ResolveFrame(name, type);
    contentChanged();
}

void Panel::removeBackGroundImage() {
    bgImageName_.clear();
    bgImage_.reset();
    contentChanged();
}

void Panel::draw(Renderer& r, const Transform& world, Color3B color, std::uint8_t opacity) {
    Size s = getContentSize();
    if (bgType_ == BackGroundColorType::Solid) {
        // The two opacities multiply on a scale of 255: 128 and 128 give 64.
        r.fillRect(world.applyToBox(s), Modulate(bgColor_, color), std::uint8_t(bgOpacity_ * opacity / 255));
    }
    if (bgImage_) DrawFrame(r, *bgImage_, world, s, color, opacity);
}

std::shared_ptr<ImageView> ImageView::create(const std::string& name, TextureResType type) {
    auto v = create();
    v->loadTexture(name, type);
    return v;
}

void ImageView::loadTexture(const std::string& name, TextureResType type) {
    textureName_ = name;
    frame_ = ResolveFrame(name, type);
    // When no frame is found, the former size stays.
    if (autoSize_ && frame_) setContentSize(frame_->getSize());
    contentChanged();
}

void ImageView::setAutoSize(bool on) {
    autoSize_ = on;
    if (autoSize_ && frame_) setContentSize(frame_->getSize());
}

void ImageView::draw(Renderer& r, const Transform& world, Color3B color, std::uint8_t opacity) {
    if (frame_) DrawFrame(r, *frame_, world, getContentSize(), lookColor(color), opacity, flipX_);
}

} // namespace engine
