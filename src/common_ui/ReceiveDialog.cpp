/*
 * Shows the rewards carried by a server message as rows of a list. OnMessage lets ReadRewardTable
 * fill received_, and ShowRows then draws the list from that map. Opening the dialog fills nothing
 * by itself, so the list stays empty until the message arrives.
 */
#include "common_ui/ReceiveDialog.h"

#include "account/RewardTableReader.h"
#include "common_ui/DialogKeys.h"
#include "common_ui/ListRows.h"
#include "common_ui/RewardRow.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/widget.h"
#include "net/FieldReader.h"
#include "net/MessageNumber.h"

std::shared_ptr<ReceiveDialog> ReceiveDialog::create() {
    auto dialog = std::make_shared<ReceiveDialog>();
    return dialog->init() ? dialog : nullptr;
}

bool ReceiveDialog::init() {
    LoadRoot("comm/ReceiveDialog.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    engine::Panel* b = Seek<engine::Panel>("Panel_b", win);
    Seek<engine::Button>("Button_cancel", win)->addClickEventListener([this](engine::Widget* w) {
        OnButton_cancel(w);
    });
    list_ = Seek<engine::ListView>("ListView_receive", b);
    rowTemplate_ = Seek<engine::Panel>("Panel_receive", b);
    rowTemplate_->setVisible(false);
    // The same closing action is bound twice, so both of the key actions dismiss the notice. The
    // sender is null there, which OnButton_cancel allows because it ignores it.
    BindDialogKeys(
        *this, [this] { OnButton_cancel(nullptr); }, [this] { OnButton_cancel(nullptr); });
    return true;
}

void ReceiveDialog::OnMessage(unsigned short type, Sm_r& reader) {
    // Other message types return before the reader is touched.
    if (type != net::ToClient::kRewards) return;
    FieldReader in(reader);
    // Every entry read whole counts; a cut message ends the list there.
    ReadRewardTable(in, received_);
    ShowRows();
}

void ReceiveDialog::ShowRows() {
    // The list is rebuilt from the whole map and not appended to, so a further message does not
    // repeat rows already shown.
    list_->removeAllItems();
    for (const auto& [kind, items] : received_)
        for (const auto& [id, amount] : items)
            reward_row::Fill(list_rows::Add(list_, rowTemplate_, id), kind, id, amount);
}

void ReceiveDialog::OnButton_cancel(engine::Widget*) {
    Close();
}
