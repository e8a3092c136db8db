/*
 * Loads pictures for the touch controls and the loading bar, turns touches into values, and draws
 * the result. Loading resolves names into frames and takes the size of the main picture when the
 * control has no width yet; the setters store a value and report the change through
 * contentChanged. Drawing reads that stored state and works out positions and slices afresh, with
 * a plain shape for a frame that is null. Check boxes and sliders store the new value before they
 * call their listener, so the listener reads the current state.
 */
#include "engine/controls.h"

#include "engine/picture.h"
#include "engine/sprite.h"

namespace engine {

namespace {
// The part of a frame covering the fraction [from, to] of its width.
SpriteFrame Slice(const SpriteFrame& f, float from, float to) {
    // The copy keeps the other fields of the frame; only the rectangle is narrowed. With a frame
    // 200 wide at x = 10, the range 0.25 to 0.75 gives x = 60 and width 100. An empty rectangle
    // has no origin to start from, so the slice counts from 0, 0.
    SpriteFrame s = f;
    Size full = f.getSize();
    Vec2 o = f.rect.empty() ? Vec2{} : f.rect.origin;
    s.rect = Rect(o.x + full.width * from, o.y, full.width * (to - from), full.height);
    return s;
}
} // namespace

std::shared_ptr<Button> Button::create(const std::string& normal, const std::string& pressed,
                                       const std::string& disabled, TextureResType type) {
    auto b = create();
    b->loadTextures(normal, pressed, disabled, type);
    return b;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled, TextureResType type) {
    normal_ = ResolveFrame(normal, type);
    pressed_ = ResolveFrame(pressed, type);
    disabled_ = ResolveFrame(disabled, type);
    // A size set earlier wins, and so does the size taken from an earlier picture: loading a
    // second picture does not resize the button.
    if (normal_ && getContentSize().width <= 0) setContentSize(normal_->getSize());
    contentChanged();
}

void Button::draw(Renderer& r, const Transform& world, Color3B color, std::uint8_t opacity) {
    Size box = getContentSize();
    bool off = !isEnabled() || !isBright();
    const SpriteFrame* pic = normal_.get();
    // The disabled picture comes first. A button that is off but has no such picture can still
    // show the pressed one, darkened below.
    if (off && disabled_) pic = disabled_.get();
    else if (isHighlighted() && pressed_) pic = pressed_.get();
    Color3B tint = color;
    // Tints stand in for missing pictures only, so a button with its own pressed or disabled
    // picture is not darkened as well.
    if (isHighlighted() && !pressed_) tint = Modulate(tint, {200, 200, 200});
    if (off && !disabled_) tint = Modulate(tint, {128, 128, 128});
    if (pic) {
        DrawFrame(r, *pic, world, box, tint, opacity);
    } else {
        Rect b = world.applyToBox(box);
        r.fillRect(b, Modulate(fill_, tint), opacity);
        r.strokeRect(b, Modulate({200, 210, 240}, tint), opacity);
    }
    if (!title_.empty()) {
        Size t = MeasureText(titleStyle_.font, titleStyle_.size, title_);
        // Centres the title. The y is half the sum of both heights: a box 40 high with text 20
        // high gives 30, the edge of the text farther from the node's y = 0.
        Vec2 at{(box.width - t.width) / 2, box.height - (box.height - t.height) / 2};
        r.drawText(titleStyle_, title_, 0, world, at, Modulate(titleColor_, tint), opacity);
    }
}

void CheckBox::loadTextures(const std::string& background, const std::string& cross,
                            TextureResType type) {
    background_ = ResolveFrame(background, type);
    cross_ = ResolveFrame(cross, type);
    if (background_ && getContentSize().width <= 0) setContentSize(background_->getSize());
    contentChanged();
}

void CheckBox::onReleased() {
    setSelected(!selected_);
    if (callback_) {
        // Calls a copy, because the listener may replace callback_ while it runs, which would
        // destroy the function being executed.
        auto cb = callback_;
        cb(this, selected_ ? CheckBoxEventType::Selected : CheckBoxEventType::Unselected);
    }
}

void CheckBox::draw(Renderer& r, const Transform& world, Color3B color, std::uint8_t opacity) {
    Size box = getContentSize();
    Color3B tint = lookColor(color);
    if (background_) DrawFrame(r, *background_, world, box, tint, opacity);
    else r.strokeRect(world.applyToBox(box), tint, opacity);
    if (!selected_) return;
    if (cross_) {
        DrawFrame(r, *cross_, world, box, tint, opacity);
    } else {
        Rect in = world.applyToBox(box);
        // The plain mark leaves a fifth of the box free on each side: a box 50 wide gets margins
        // of 10 and a mark 30 wide.
        float mx = in.size.width * 0.2f, my = in.size.height * 0.2f;
        r.fillRect(Rect(in.minX() + mx, in.minY() + my, in.size.width - 2 * mx, in.size.height - 2 * my),
                   Modulate({90, 220, 90}, tint), opacity);
    }
}

void Slider::loadTextures(const std::string& bar, const std::string& progress, const std::string& ball,
                          TextureResType type) {
    bar_ = ResolveFrame(bar, type);
    progress_ = ResolveFrame(progress, type);
    ball_ = ResolveFrame(ball, type);
    if (bar_ && getContentSize().width <= 0) setContentSize(bar_->getSize());
    contentChanged();
}

void Slider::setPercent(int p) {
    percent_ = p < 0 ? 0 : p > max_ ? max_ : p;
    contentChanged();
}

void Slider::setMaxPercent(int m) {
    // At least 1, since setFromPoint multiplies by it and draw divides by it. The percent is
    // clamped again, not rescaled: 80 under a new maximum of 50 becomes 50.
    max_ = m > 0 ? m : 1;
    setPercent(percent_);
}

void Slider::setFromPoint(Vec2 world) {
    float w = getContentSize().width;
    if (w <= 0) return;
    float f = convertToNodeSpace(world).x / w;
    // Adding 0.5 rounds to the nearest step: x = 51.6 on a width of 200 with maximum 100 is 25.8,
    // so 26. Points beyond either end are clamped by setPercent.
    int p = int(f * float(max_) + 0.5f);
    int old = percent_;
    setPercent(p);
    if (percent_ != old && callback_) {
        // The listener may drop the last other reference to this slider; keep holds it until the
        // call has returned.
        NodePtr keep = shared_from_this();
        auto cb = callback_;
        cb(this, SliderEventType::PercentChanged);
    }
}

bool Slider::onTouchBegan(const Touch& t) {
    // The base class may refuse the touch, and then the value stays. Otherwise it jumps to the
    // touched point at once, without waiting for a drag.
    if (!Widget::onTouchBegan(t)) return false;
    setFromPoint(t.location);
    return true;
}

void Slider::onTouchMoved(const Touch& t) {
    setFromPoint(t.location);
    Widget::onTouchMoved(t);
}

void Slider::draw(Renderer& r, const Transform& world, Color3B color, std::uint8_t opacity) {
    Size box = getContentSize();
    float f = float(percent_) / float(max_);
    Color3B tint = lookColor(color);
    Rect b = world.applyToBox(box);
    if (bar_) DrawFrame(r, *bar_, world, box, tint, opacity);
    else r.fillRect(b, Modulate({60, 60, 60}, tint), opacity);
    if (progress_) {
        // Cuts the picture by the same fraction as the box, so it is uncovered rather than
        // squeezed: at 25 of 100 in a box 200 wide, its first quarter is drawn 50 wide.
        SpriteFrame part = Slice(*progress_, 0, f);
        DrawFrame(r, part, world, Size(box.width * f, box.height), tint, opacity);
    } else {
        r.fillRect(Rect(b.minX(), b.minY(), b.size.width * f, b.size.height), Modulate({90, 160, 230}, tint),
                   opacity);
    }
    float bx = box.width * f;
    if (ball_) {
        Size bs = ball_->getSize();
        Transform at = world;
        // Centres the ball on the value, so at 0 a ball 20 wide starts 10 units left of the box.
        // The offsets are in node units and need the world scale before they join tx and ty.
        at.tx += (bx - bs.width / 2) * world.sx;
        at.ty += (box.height - bs.height) / 2 * world.sy;
        DrawFrame(r, *ball_, at, bs, tint, opacity);
    } else {
        float k = box.height;
        r.fillRect(Rect(b.minX() + bx * world.sx - k / 2, b.minY(), k, b.size.height),
                   Modulate({230, 230, 230}, tint), opacity);
    }
}

void LoadingBar::loadTexture(const std::string& name, TextureResType type) {
    bar_ = ResolveFrame(name, type);
    if (bar_ && getContentSize().width <= 0) setContentSize(bar_->getSize());
    contentChanged();
}

void LoadingBar::draw(Renderer& r, const Transform& world, Color3B color, std::uint8_t opacity) {
    Size box = getContentSize();
    float f = percent_ / 100.f;
    if (f <= 0) return;
    // Filling from the right starts at the empty share: 25 percent gives from = 0.75, so in a box
    // 200 wide the part starts at 150 and is 50 wide, showing the last quarter of the picture.
    float from = direction_ == LoadingBarDirection::Left ? 0 : 1 - f;
    Transform at = world;
    at.tx += box.width * from * world.sx;
    Size part(box.width * f, box.height);
    if (bar_) {
        SpriteFrame s = Slice(*bar_, from, from + f);
        DrawFrame(r, s, at, part, color, opacity);
    } else {
        r.fillRect(at.applyToBox(part), Modulate(barColor_, color), opacity);
    }
}

} // namespace engine
