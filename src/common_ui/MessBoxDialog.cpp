#include "common_ui/MessBoxDialog.h"

#include "common_ui/UiText.h"
#include "engine/controls.h"
#include "engine/text.h"
#include "engine/widget.h"

namespace {
// Where a lone OK button stands in the box.
const engine::Vec2 kLoneOkPosition{267, 40};
} // namespace

std::shared_ptr<MessBoxDialog> MessBoxDialog::create() {
    auto dialog = std::make_shared<MessBoxDialog>();
    return dialog->init() ? dialog : nullptr;
}

bool MessBoxDialog::init() {
    LoadRoot("comm/MessBoxDialog.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    ok_ = Seek<engine::Button>("Button_ok", win);
    cancel_ = Seek<engine::Button>("Button_cancel", win);
    ok_->addClickEventListener([this](engine::Widget* w) { OnButton_ok(w); });
    cancel_->addClickEventListener([this](engine::Widget* w) { OnButton_cancel(w); });
    return true;
}

void MessBoxDialog::OpenInit() {
    const std::vector<int>& params = GetOpenParams();
    auto param = [&](std::size_t i) { return i < params.size() ? params[i] : 0; };
    if (param(0) == kNoButtons) {
        ok_->setVisible(false);
        cancel_->setVisible(false);
    } else if (param(0) == kOkOnly) {
        cancel_->setVisible(false);
        ok_->setPosition(kLoneOkPosition);
    }
    engine::Panel* b = Seek<engine::Panel>("Panel_win/Panel_b");
    Seek<engine::Text>("Text_table", b)->setString(ui_text::Get(param(1)));
    Seek<engine::Text>("Text_tips", b)->setString(ui_text::Get(param(2)));
}

void MessBoxDialog::OnButton_ok(engine::Widget*) {
    const std::vector<int>& params = GetOpenParams();
    std::vector<int32_t> values;
    if (params.size() > 3) values.assign(params.begin() + 3, params.end());
    ReportToOpener(DialogResult::Confirm(std::move(values)));
    Close();
}

void MessBoxDialog::OnButton_cancel(engine::Widget*) {
    ReportToOpener(DialogResult::Cancel());
    Close();
}
