// Buttons, check boxes, sliders and loading bars. Each draws its pictures
// when it has them and plain coloured shapes otherwise, so a layout without
// pictures is still usable.
#pragma once

#include "engine/renderer.h"
#include "engine/widget.h"

#include <functional>

namespace engine {

// A push button with up to three pictures and an optional title drawn over them. It adds only the
// looks; touch handling and the enabled and highlighted states come from Widget.
class Button : public Widget {
public:
    // The anchor is the middle of the box, so a position set on the button places its centre.
    Button() {
        setTouchEnabled(true);
        setAnchorPoint({0.5f, 0.5f});
    }
    static std::shared_ptr<Button> create() { return std::make_shared<Button>(); }
    // Calls the plain create and then loadTextures, so the button takes the size of its normal
    // picture.
    static std::shared_ptr<Button> create(const std::string& normal, const std::string& pressed = "",
                                          const std::string& disabled = "",
                                          TextureResType type = TextureResType::Local);

    // Replaces all three frames together; a picture wanted again has to be named again.
    void loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled, TextureResType type = TextureResType::Local);
    void setTitleText(const std::string& s) { title_ = s; contentChanged(); }
    const std::string& getTitleText() const { return title_; }
    void setTitleFontName(const std::string& f) { titleStyle_.font = f; contentChanged(); }
    // Sizes of zero or below become 1, so the style keeps a positive size for measuring and
    // drawing the title.
    void setTitleFontSize(int s) { titleStyle_.size = s > 0 ? s : 1; contentChanged(); }
    void setTitleColor(Color3B c) { titleColor_ = c; contentChanged(); }
    Color3B getTitleColor() const { return titleColor_; }
    // Colour of the plain shape drawn when the button has no picture.
    void setFillColor(Color3B c) { fill_ = c; contentChanged(); }

    void draw(Renderer& r, const Transform& world, Color3B color, std::uint8_t opacity) override;

protected:
    // Protected, so that copies are made through cloneSelf. A new field has to be added to this
    // list by hand, or clones silently get its default.
    Button(const Button& o)
        : Widget(o), normal_(o.normal_), pressed_(o.pressed_), disabled_(o.disabled_),
          title_(o.title_), titleStyle_(o.titleStyle_), titleColor_(o.titleColor_), fill_(o.fill_) {}
    // Uses new because make_shared could not reach the protected copy constructor.
    NodePtr cloneSelf() const override { return NodePtr(new Button(*this)); }

private:
    // Each may be null. Without normal_ and a fitting state picture the plain shape is drawn.
    // Frames are shared with clones, not copied.
    SpriteFramePtr normal_, pressed_, disabled_;
    std::string title_;
    TextStyle titleStyle_;
    Color3B titleColor_;
    Color3B fill_{70, 90, 140};
};

// Tells the listener which state the box has just entered.
enum class CheckBoxEventType { Selected = 0, Unselected = 1 };

// A two-state box that flips when a touch is released on it. The cross is drawn over the
// background, stretched to the same box.
class CheckBox : public Widget {
public:
    using EventCallback = std::function<void(CheckBox* sender, CheckBoxEventType type)>;
    CheckBox() {
        setTouchEnabled(true);
        setAnchorPoint({0.5f, 0.5f});
    }
    static std::shared_ptr<CheckBox> create() { return std::make_shared<CheckBox>(); }

    void loadTextures(const std::string& background, const std::string& cross,
                      TextureResType type = TextureResType::Local);
    // Changes the state without calling the listener.
    void setSelected(bool on) { selected_ = on; contentChanged(); }
    bool isSelected() const { return selected_; }
    // Holds one listener: a second call replaces the first, and an empty function removes it.
    void addEventListener(EventCallback cb) { callback_ = std::move(cb); }

    void draw(Renderer& r, const Transform& world, Color3B color, std::uint8_t opacity) override;

protected:
    // The listener is left out, so a clone starts with the same state but reports to nobody until
    // it is given its own.
    CheckBox(const CheckBox& o)
        : Widget(o), background_(o.background_), cross_(o.cross_), selected_(o.selected_) {}
    NodePtr cloneSelf() const override { return NodePtr(new CheckBox(*this)); }
    // The only place in this class that calls the listener, so changes made by code stay silent.
    void onReleased() override;

private:
    SpriteFramePtr background_, cross_;
    bool selected_ = false;
    EventCallback callback_;
};

enum class SliderEventType { PercentChanged = 0 };

// A horizontal slider from 0 to its maximum percent; dragging moves it.
class Slider : public Widget {
public:
    using EventCallback = std::function<void(Slider* sender, SliderEventType type)>;
    Slider() {
        setTouchEnabled(true);
        setAnchorPoint({0.5f, 0.5f});
    }
    static std::shared_ptr<Slider> create() { return std::make_shared<Slider>(); }

    // The bar picture alone decides the size, and only while the slider has no width. Each of the
    // three parts falls back to a plain shape on its own.
    void loadTextures(const std::string& bar, const std::string& progress, const std::string& ball,
                      TextureResType type = TextureResType::Local);
    // Clamps to 0 and the maximum and does not call the listener, so a listener may set the
    // percent itself without being called again.
    void setPercent(int p);
    int getPercent() const { return percent_; }
    void setMaxPercent(int m);
    int getMaxPercent() const { return max_; }
    // One listener at a time. It hears of touches that change the whole-number percent, not of
    // moves that round to the same value.
    void addEventListener(EventCallback cb) { callback_ = std::move(cb); }

    bool onTouchBegan(const Touch& t) override;
    void onTouchMoved(const Touch& t) override;
    void draw(Renderer& r, const Transform& world, Color3B color, std::uint8_t opacity) override;

protected:
    // Copies the value and its range but not the listener, as for the check box.
    Slider(const Slider& o)
        : Widget(o), bar_(o.bar_), progress_(o.progress_), ball_(o.ball_), percent_(o.percent_),
          max_(o.max_) {}
    NodePtr cloneSelf() const override { return NodePtr(new Slider(*this)); }

private:
    // Takes a point in world coordinates, converts it to the slider's own space and sets the
    // percent from its x alone; y does not matter.
    void setFromPoint(Vec2 world);
    SpriteFramePtr bar_, progress_, ball_;
    // Kept from 0 to max_, with max_ at least 1, so the drawn fraction stays between 0 and 1.
    int percent_ = 0;
    int max_ = 100;
    EventCallback callback_;
};

// Names the edge the filling is fixed to: with Right, 25 percent covers the right quarter of the
// box.
enum class LoadingBarDirection { Left, Right };

// Fills its box from the left (or right) by its percent, 0 to 100.
class LoadingBar : public Widget {
public:
    // Touches are not switched on here, unlike in the other controls, as a bar only shows a value.
    LoadingBar() { setAnchorPoint({0.5f, 0.5f}); }
    static std::shared_ptr<LoadingBar> create() { return std::make_shared<LoadingBar>(); }

    void loadTexture(const std::string& name, TextureResType type = TextureResType::Local);
    // Clamps to 0 and 100, because drawing uses the percent as a fraction of both the box and the
    // picture. Fractions of a percent are kept.
    void setPercent(float p) { percent_ = p < 0 ? 0 : p > 100 ? 100 : p; contentChanged(); }
    float getPercent() const { return percent_; }
    void setDirection(LoadingBarDirection d) { direction_ = d; contentChanged(); }
    LoadingBarDirection getDirection() const { return direction_; }
    void setBarColor(Color3B c) { barColor_ = c; contentChanged(); }

    void draw(Renderer& r, const Transform& world, Color3B color, std::uint8_t opacity) override;

protected:
    LoadingBar(const LoadingBar& o)
        : Widget(o), bar_(o.bar_), percent_(o.percent_), direction_(o.direction_),
          barColor_(o.barColor_) {}
    NodePtr cloneSelf() const override { return NodePtr(new LoadingBar(*this)); }

private:
    SpriteFramePtr bar_;
    // A new bar is full until a percent is set, whereas a slider starts at 0.
    float percent_ = 100;
    LoadingBarDirection direction_ = LoadingBarDirection::Left;
    Color3B barColor_{80, 200, 80};
};

} // namespace engine
