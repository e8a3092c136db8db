/*
 * Lists the payment ways as rows cloned from a hidden template and keeps the chosen one in way_,
 * taken from the row's tag. OK combines way_ with the item id from the open parameters to find the
 * link.
 */
#include "common_ui/Buy_SelectDialog.h"

#include "common_ui/DialogKeys.h"
#include "common_ui/ListRows.h"
#include "common_ui/UiText.h"
#include "data/XmlManager.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/open_link.h"
#include "engine/report.h"
#include "engine/widget.h"

namespace {
// The ways' texts are numbered in a row: way 0 is 52180 and way 1 is 52181.
constexpr int kTextWayFirst = 52180;
} // namespace

std::shared_ptr<Buy_SelectDialog> Buy_SelectDialog::create() {
    auto dialog = std::make_shared<Buy_SelectDialog>();
    return dialog->init() ? dialog : nullptr;
}

bool Buy_SelectDialog::init() {
    LoadRoot("comm/Buy_SelectDialog.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    Seek<engine::Button>("Button_ok", win)->addClickEventListener([this](engine::Widget* w) {
        OnButton_ok(w);
    });
    Seek<engine::Button>("Button_cancel", win)->addClickEventListener([this](engine::Widget* w) {
        OnButton_cancel(w);
    });
    engine::Panel* b = Seek<engine::Panel>("Panel_b", win);
    list_ = Seek<engine::ListView>("ListView_select", b);
    rowTemplate_ = Seek<engine::Panel>("Panel_select", b);
    rowTemplate_->setVisible(false);
    BindDialogKeys(
        *this, [this] { OnButton_cancel(nullptr); }, [this] { OnButton_ok(nullptr); });
    return true;
}

void Buy_SelectDialog::OpenInit() {
    // The choice and the rows are reset at each open, so opening again neither doubles the rows
    // nor keeps the earlier way.
    way_ = 0;
    list_->removeAllItems();
    const auto select = [this](engine::Widget* row) { way_ = row->getTag(); };
    for (int way = 0; way < kWays; ++way)
        list_rows::SetText(list_rows::Add(list_, rowTemplate_, way, select), "Text_table",
                           ui_text::Get(kTextWayFirst + way));
    list_rows::ChooseFirst(list_, select);
}

std::string Buy_SelectDialog::WayLink(int itemId, int way) {
    const xmlBuyPayment* item = XmlManager::Instance()->GetxmlBuyPayment(itemId);
    if (!item) return std::string();
    // Way 0 uses text6 and way 1 uses text7; a new way needs a case here as well as a higher
    // kWays.
    return way == 0 ? item->text6 : way == 1 ? item->text7 : std::string();
}

void Buy_SelectDialog::OnButton_ok(engine::Widget*) {
    const std::vector<int>& params = GetOpenParams();
    const std::string link = WayLink(params.empty() ? 0 : params[0], way_);
    // An empty link is passed over silently, and a failed opening is only reported; the dialog
    // closes in both cases.
    if (!link.empty() && !engine::OpenURL(link))
        engine::ReportOnce("shop: the payment link could not be opened");
    Close();
}

void Buy_SelectDialog::OnButton_cancel(engine::Widget*) {
    Close();
}
