/*
 * Lists the applicants held by MonarchManager and sends an accept request for the chosen one. The
 * row's tag carries the user id from the list into selected_, which OnButton_ok reads. Accepting
 * changes nothing locally: the list is rebuilt when the server sends a new applicants message.
 */
#include "monarch/Hegemony_HallApplyDialog.h"

#include "app/ExternFormat.h"
#include "common_ui/DialogKeys.h"
#include "common_ui/ListRows.h"
#include "common_ui/UiText.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/widget.h"
#include "monarch/MonarchManager.h"
#include "monarch/MonarchRequestSender.h"
#include "net/MessageNumber.h"

std::shared_ptr<Hegemony_HallApplyDialog> Hegemony_HallApplyDialog::create() {
    auto dialog = std::make_shared<Hegemony_HallApplyDialog>();
    return dialog->init() ? dialog : nullptr;
}

bool Hegemony_HallApplyDialog::init() {
    LoadRoot("monarch/Hegemony_HallApplyDialog.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    engine::Panel* b = Seek<engine::Panel>("Panel_b", win);
    Seek<engine::Button>("Button_ok", b)->addClickEventListener([this](engine::Widget* w) { OnButton_ok(w); });
    Seek<engine::Button>("Button_cancel", b)->addClickEventListener([this](engine::Widget*) { Close(); });
    list_ = Seek<engine::ListView>("ListView_select", b);
    rowTemplate_ = Seek<engine::Panel>("Panel_select", b);
    rowTemplate_->setVisible(false);
    // The second callback confirms like Button_ok; it can pass null because OnButton_ok ignores
    // its sender.
    BindDialogKeys(*this, [this] { Close(); }, [this] { OnButton_ok(nullptr); });
    return true;
}

void Hegemony_HallApplyDialog::CreateLVApplicant() {
    list_->removeAllItems();
    // The former choice may be missing from the new list, so it is dropped first; with no
    // applicants it stays 0.
    selected_ = 0;
    const auto select = [this](engine::Widget* row) { selected_ = row->getTag(); };
    for (const auto& [id, applicant] : MonarchManager::Instance()->ownHegemony.applicants) {
        engine::Widget* row = list_rows::Add(list_, rowTemplate_, id, select);
        const MemberStanding standing = CurrentStanding(applicant.daily);
        list_rows::SetText(row, "Text_name", ui_text::NameWithId(applicant.name, id));
        list_rows::SetText(row, "Text_level", externToString(standing.level));
        list_rows::SetText(row, "Text_force", externToString(standing.force));
        list_rows::SetText(row, "Text_interior", externToString(standing.interior));
    }
    // Uses the same callback as a row picked by hand, so selected_ follows the row chosen here.
    list_rows::ChooseFirst(list_, select);
}

void Hegemony_HallApplyDialog::OnButton_ok(engine::Widget*) {
    // 0 means that no row is chosen, and then nothing is sent.
    if (selected_ != 0) SendMonarchRequest(MonarchRequest::Accept(selected_));
}

void Hegemony_HallApplyDialog::OnMessage(unsigned short type, Sm_r&) {
    if (type == net::ToClient::kHegemonyApplicants) CreateLVApplicant();
}
