// Text widgets: a label and an editable text field.
#pragma once

#include "engine/renderer.h"
#include "engine/widget.h"

#include <functional>
#include <string>

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Text : public Widget {
public:
    Text() {
        setAnchorPoint({0.5f, 0.5f});
        refreshSize();
    }
    static std::shared_ptr<Text> create() { return std::make_shared<Text>(); }
    static std::shared_ptr<Text> create(const std::string& text, const std::string& font, int size);

    void setString(const std::string& s);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& f);
    const std::string& getFontName() const { return style_.font; }
    void setFontSize(int size);
    int getFontSize() const { return style_.size; }
    void setTextColor(Color3B c) { textColor_ = c; contentChanged(); }
    Color3B getTextColor() const { return textColor_; }
    void setTextHorizontalAlignment(TextHAlignment a) { hAlign_ = a; contentChanged(); }
    void setTextVerticalAlignment(TextVAlignment a) { vAlign_ = a; contentChanged(); }
    TextHAlignment getTextHorizontalAlignment() const { return hAlign_; }
    // A fixed box: the text wraps at its width and aligns inside it. A zero
    // size makes the box follow the text.
    void setTextAreaSize(Size s);
    Size getTextAreaSize() const { return area_; }

    void draw(Renderer& r, const Transform& world, Color3B color, std::uint8_t opacity) override;

protected:
    Text(const Text& o)
        : Widget(o), text_(o.text_), style_(o.style_), textColor_(o.textColor_), hAlign_(o.hAlign_),
          vAlign_(o.vAlign_), area_(o.area_), textSize_(o.textSize_) {}
    NodePtr cloneSelf() const override { return NodePtr(new Text(*this)); }
    // Draws `shown` in the box with this widget's style and alignment.
    void drawAligned(Renderer& r, const Transform& world, const std::string& shown, Color3B textColor,
                     Color3B tint, std::uint8_t opacity);
    void refreshSize();
    virtual std::string measuredString() const { return text_; }

    std::string text_;
    TextStyle style_;
    Color3B textColor_;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    Size area_;
    Size textSize_;
};

enum class TextFieldEventType { AttachWithIme, DetachWithIme, InsertText, DeleteBackward };

// An editable line of text. A tap gives it the keyboard focus; typed text
// is inserted at the end, Backspace deletes the last character, Enter ends
// the editing and calls the submit listener, Escape ends the editing, Tab
// and Shift+Tab move the focus to the next or previous text field of the
// same screen (the fields whose nearest ancestor with a keyboard listener
// is the same, the scene when there is none; visible, enabled and
// touch-enabled ones, in drawing order, wrapping around). In password mode
// the text is shown as one '*' per character and never drawn in clear.
class TextField : public Text {
public:
    using EventCallback = std::function<void(TextField* sender, TextFieldEventType type)>;
    using SubmitCallback = std::function<void(TextField* sender)>;

    TextField() { setTouchEnabled(true); }
    ~TextField() override;
    static std::shared_ptr<TextField> create() { return std::make_shared<TextField>(); }

    void setPlaceHolder(const std::string& s) { placeHolder_ = s; refreshSize(); }
    const std::string& getPlaceHolder() const { return placeHolder_; }
    void setPlaceHolderColor(Color3B c) { placeHolderColor_ = c; contentChanged(); }
    void setPasswordEnabled(bool on) { password_ = on; refreshSize(); }
    bool isPasswordEnabled() const { return password_; }
    // Maximum number of characters (UTF-8 code points); 0 for no limit.
    void setMaxLength(std::size_t n) { maxLength_ = n; }
    std::size_t getMaxLength() const { return maxLength_; }
    // Maximum number of bytes of the UTF-8 text; 0 for no limit. Typing
    // stops before a character that would not fit whole. Both limits hold.
    void setMaxBytes(std::size_t n) { maxBytes_ = n; }
    std::size_t getMaxBytes() const { return maxBytes_; }
    void addEventListener(EventCallback cb) { eventCallback_ = std::move(cb); }
    // Called when Enter is pressed in the field (after the editing ended).
    void addSubmitListener(SubmitCallback cb) { submitCallback_ = std::move(cb); }
    // What the field shows: the text, asterisks in password mode, or the
    // placeholder when empty.
    std::string getDisplayedString() const;

    void attachWithIME();
    void detachWithIME();
    bool isAttached() const { return attached_; }
    // Keyboard input while attached (the director routes it here).
    void insertText(const std::string& utf8);
    void deleteBackward();
    // Enter: ends the editing, then calls the submit listener.
    void submit();

    void draw(Renderer& r, const Transform& world, Color3B color, std::uint8_t opacity) override;

protected:
    TextField(const TextField& o)
        : Text(o), placeHolder_(o.placeHolder_), placeHolderColor_(o.placeHolderColor_),
          password_(o.password_), maxLength_(o.maxLength_), maxBytes_(o.maxBytes_) {}
    NodePtr cloneSelf() const override { return NodePtr(new TextField(*this)); }
    void onReleased() override { attachWithIME(); }
    std::string measuredString() const override { return getDisplayedString(); }
    void onExit() override;

private:
    void notify(TextFieldEventType type);
    void releaseFocus();

    std::string placeHolder_;
    Color3B placeHolderColor_{160, 160, 160};
    bool password_ = false;
    std::size_t maxLength_ = 0;
    std::size_t maxBytes_ = 0;
    bool attached_ = false;
    EventCallback eventCallback_;
    SubmitCallback submitCallback_;
};

// Number of UTF-8 code points in a string.
std::size_t Utf8Length(const std::string& s);

} // namespace engine
