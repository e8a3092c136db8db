/*
 * Measures and draws labels, and edits text fields on top of them. Setters that affect the layout
 * go through refreshSize(), which measures the string the widget will show and stores the result
 * for drawAligned() to use on each draw. A text field supplies its displayed string to both, so
 * placeholder and asterisks are measured just as they are drawn. Editing works at the end of the
 * UTF-8 text in whole code points, and listeners are told after the state has changed.
 */
#include "engine/text.h"

#include "engine/director.h"
#include "engine/picture.h"

namespace engine {

std::size_t Utf8Length(const std::string& s) {
    std::size_t n = 0;
    // Counts the bytes that are not continuation bytes (10xxxxxx). The two bytes C3 A9 form one
    // character: C3 counts, A9 does not.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::shared_ptr<Text> Text::create(const std::string& text, const std::string& font, int size) {
    auto t = create();
    // Set directly, without measuring, because the two setters below measure anyway. A size of 0
    // or less means 20 here, whereas setFontSize() would raise it to 1.
    t->style_.font = font;
    t->setFontSize(size > 0 ? size : 20);
    t->setString(text);
    return t;
}

void Text::setString(const std::string& s) {
    text_ = s;
    refreshSize();
}

void Text::setFontName(const std::string& f) {
    style_.font = f;
    refreshSize();
}

void Text::setFontSize(int size) {
    // Sizes beyond a screen's height make no sense and cost a lot of memory.
    style_.size = size < 1 ? 1 : size > 720 ? 720 : size;
    refreshSize();
}

void Text::setTextAreaSize(Size s) {
    area_ = s;
    refreshSize();
}

void Text::refreshSize() {
    // measuredString() is virtual, but during the Text constructor the call reaches Text's own
    // version even for a text field.
    textSize_ = MeasureText(style_.font, style_.size, measuredString(), area_.width > 0 ? area_.width : 0);
    // The area is the box only when both sides are positive. An area of 300 x 0 wraps at 300 while
    // the box still follows the measured text.
    setContentSize(area_.width > 0 && area_.height > 0 ? area_ : textSize_);
    contentChanged();
}

void Text::drawAligned(Renderer& r, const Transform& world, const std::string& shown,
                       Color3B textColor, Color3B tint, std::uint8_t opacity) {
    if (shown.empty()) return;
    Size box = getContentSize();
    float wrap = area_.width > 0 ? area_.width : 0;
    const Size& t = textSize_; // measured when the text or style changed
    // x and y give the text's left and top edge, with y counted up from the bottom of the box. For
    // a 200 x 40 box and a 120 x 24 text, centring gives x 40 and y 32, while right and bottom
    // give x 80 and y 24.
    float x = 0, y = box.height;
    if (hAlign_ == TextHAlignment::Center) x = (box.width - t.width) / 2;
    else if (hAlign_ == TextHAlignment::Right) x = box.width - t.width;
    if (vAlign_ == TextVAlignment::Center) y = box.height - (box.height - t.height) / 2;
    else if (vAlign_ == TextVAlignment::Bottom) y = t.height;
    r.drawText(style_, shown, wrap, world, {x, y}, lookColor(Modulate(textColor, tint)), opacity);
}

void Text::draw(Renderer& r, const Transform& world, Color3B color, std::uint8_t opacity) {
    drawAligned(r, world, text_, textColor_, color, opacity);
}

TextField::~TextField() = default;

std::string TextField::getDisplayedString() const {
    // Tested before the password mode, so a placeholder stays readable in a password field.
    if (text_.empty()) return placeHolder_;
    if (password_) return std::string(Utf8Length(text_), '*');
    return text_;
}

void TextField::notify(TextFieldEventType type) {
    // The listener may drop the last other reference to this field, and this one keeps it alive
    // until the call returns. It requires that a shared_ptr owns the field.
    NodePtr keep = shared_from_this();
    if (eventCallback_) {
        // Runs a copy, since the listener may call addEventListener() and so replace the function
        // being executed.
        auto cb = eventCallback_;
        cb(this, type);
    }
}

void TextField::attachWithIME() {
    if (attached_) return;
    // Set before the calls below, so that attaching again from inside them returns at once and
    // sends no second event.
    attached_ = true;
    contentChanged(); // the caret
    Director::Instance().setFocusedTextField(this);
    notify(TextFieldEventType::AttachWithIme);
}

void TextField::releaseFocus() {
    attached_ = false;
    contentChanged();
    // Another field may have taken the focus already; clearing it without this test would take the
    // keyboard from that field.
    if (Director::Instance().getFocusedTextField() == this) Director::Instance().setFocusedTextField(nullptr);
}

void TextField::detachWithIME() {
    if (!attached_) return;
    releaseFocus();
    notify(TextFieldEventType::DetachWithIme);
}

void TextField::onExit() {
    // Leaving the scene ends the editing without an event.
    if (attached_) releaseFocus();
    Text::onExit();
}

void TextField::insertText(const std::string& utf8) {
    std::string add;
    std::size_t have = Utf8Length(text_);
    // Copy whole code points, dropping control characters and line breaks.
    for (std::size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The high bits of the first byte give the length: E2 >> 4 is 14, so E2 82 AC is read as
        // three bytes. A byte that cannot start a character gets length 1 and is rejected by the
        // check below.
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        // A sequence cut off at the end of the input is dropped, so the text never gains half a
        // character from it.
        if (i + len > utf8.size()) break;
        bool control = c < 0x20 || c == 0x7F;
        bool valid = len == 1 ? c < 0x80 : true;
        for (std::size_t k = 1; k < len && valid; ++k)
            valid = (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80;
        if (valid && !control) {
            if (maxLength_ && have >= maxLength_) break;
            // Stops instead of skipping, so no later, shorter character slips in after a gap. With
            // a limit of 4 and 3 bytes present, a two-byte character makes 5 and ends the input,
            // even if a one-byte character follows.
            if (maxBytes_ && text_.size() + add.size() + len > maxBytes_) break;
            add.append(utf8, i, len);
            ++have;
        }
        i += len;
    }
    // Input that was filtered out or did not fit causes no event.
    if (add.empty()) return;
    text_ += add;
    refreshSize();
    notify(TextFieldEventType::InsertText);
}

void TextField::deleteBackward() {
    if (text_.empty()) return;
    std::size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
    // i now stands on the first byte of the last character. For 61 E2 82 AC it goes from 3 to 1,
    // and erasing from there leaves 61.
    text_.erase(i);
    refreshSize();
    notify(TextFieldEventType::DeleteBackward);
}

void TextField::submit() {
    NodePtr keep = shared_from_this();
    // Ends the editing first, so the submit listener comes after the detach event and may move the
    // focus itself. A field that is not attached skips that event but still submits.
    detachWithIME();
    if (submitCallback_) {
        auto cb = submitCallback_;
        cb(this);
    }
}

void TextField::draw(Renderer& r, const Transform& world, Color3B color, std::uint8_t opacity) {
    bool empty = text_.empty();
    drawAligned(r, world, getDisplayedString(), empty ? placeHolderColor_ : textColor_, color, opacity);
    if (attached_) {
        // A caret after the text.
        Size t = MeasureText(style_.font, style_.size, empty ? std::string() : getDisplayedString());
        Size box = getContentSize();
        float h = float(style_.size);
        Rect caret = world.applyToBox(Size(2, h));
        // In an empty field the caret stands at the start, not after the placeholder.
        float x = (empty ? 0 : t.width) * world.sx;
        caret.origin.x += x;
        // Lifts the caret to the top of the box: a box 40 high with font size 24 moves it up by
        // 16, times the scale.
        caret.origin.y += (box.height - h) * world.sy;
        r.fillRect(caret, textColor_, opacity);
    }
}

} // namespace engine
