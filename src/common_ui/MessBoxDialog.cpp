/*
 * Shows a title and a message looked up by text id, with the buttons its style asks for. init
 * connects both buttons; OpenInit then reads the open parameters, hides or moves buttons, and
 * binds keys for the two-button style. The values to hand back are not stored: OnButton_ok reads
 * them from the open parameters again when it answers.
 */
#include "common_ui/MessBoxDialog.h"

#include "common_ui/DialogKeys.h"
#include "data/XmlManager.h"
#include "engine/controls.h"
#include "engine/text.h"
#include "engine/widget.h"

namespace {

// Where a lone "Button_ok" stands in "Panel_win".
const engine::Vec2 kLoneOkPosition{267, 40};
// Arguments 0 to 2 are the style and the two text ids. Opened with (2, 10, 11, 5, 6), the box
// confirms with (5, 6).
constexpr std::size_t kFirstValueArgument = 3;

} // namespace

std::shared_ptr<MessBoxDialog> MessBoxDialog::create() {
    auto box = std::make_shared<MessBoxDialog>();
    return box->init() ? box : nullptr;
}

bool MessBoxDialog::init() {
    LoadRoot("comm/MessBoxDialog.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    Seek<engine::Button>("Button_ok", win)->addClickEventListener([this](engine::Widget* w) { OnButton_ok(w); });
    Seek<engine::Button>("Button_cancel", win)->addClickEventListener([this](engine::Widget* w) {
        OnButton_cancel(w);
    });
    return true;
}

void MessBoxDialog::OpenInit() {
    const std::vector<int>& args = GetOpenParams();
    // A missing argument reads as 0, so a box opened without parameters has style kNoButton and
    // text id 0 for both texts.
    auto arg = [&args](std::size_t i) { return i < args.size() ? args[i] : 0; };
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    engine::Button* ok = Seek<engine::Button>("Button_ok", win);
    engine::Button* cancel = Seek<engine::Button>("Button_cancel", win);
    switch (arg(0)) {
    case kNoButton:
        ok->setVisible(false);
        cancel->setVisible(false);
        break;
    // Like kNoButton, this style leaves the keys unbound, so Enter does not stand in for the
    // button.
    case kOkOnly:
        cancel->setVisible(false);
        ok->setPosition(kLoneOkPosition);
        break;
    default:
        // With both buttons, Escape cancels and Enter confirms.
        BindDialogKeys(*this, [this] { OnButton_cancel(nullptr); }, [this] { OnButton_ok(nullptr); });
        break;
    }
    engine::Panel* inner = Seek<engine::Panel>("Panel_b", win);
    XmlManager* xml = XmlManager::Instance();
    Seek<engine::Text>("Text_table", inner)->setString(xml->GetText(arg(1)));
    Seek<engine::Text>("Text_tips", inner)->setString(xml->GetText(arg(2)));
}

void MessBoxDialog::OnButton_ok(engine::Widget*) {
    const std::vector<int>& args = GetOpenParams();
    std::vector<std::int32_t> values;
    // Without the size test, fewer than three arguments would put the start iterator past the end.
    // With nothing to hand back, the confirm carries an empty list.
    if (args.size() > kFirstValueArgument) values.assign(args.begin() + kFirstValueArgument, args.end());
    AnswerAndClose(DialogResult::Confirm(std::move(values)));
}

void MessBoxDialog::OnButton_cancel(engine::Widget*) {
    AnswerAndClose(DialogResult::Cancel());
}
