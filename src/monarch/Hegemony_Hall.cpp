/*
 * Builds the hall screen and fills its member list from the records MonarchManager keeps. init
 * looks up the widgets once, and OpenInit, which needs them, draws the list and the applicants
 * mark and switches the chat channel that Close switches back. The screen stores no member data of
 * its own: each redraw reads ownHegemony afresh, so the manager must have applied a message before
 * OnMessage runs for it.
 */
#include "monarch/Hegemony_Hall.h"

#include "account/UserManager.h"
#include "app/EventCode.h"
#include "app/ExternFormat.h"
#include "app/MainEvent.h"
#include "common_ui/DialogKeys.h"
#include "common_ui/ListRows.h"
#include "common_ui/UiText.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "monarch/Hegemony_HallApplyDialog.h"
#include "monarch/Hegemony_History.h"
#include "monarch/MonarchManager.h"
#include "net/MessageNumber.h"

namespace {
constexpr int kTextLevel = 51006;
constexpr int kTopLevel = 1500;
constexpr int kTextOnline = 52101, kTextOffline = 52102;
constexpr int kChannelWorld = 0, kChannelHegemony = 3;
} // namespace

std::shared_ptr<Hegemony_Hall> Hegemony_Hall::create() {
    auto hall = std::make_shared<Hegemony_Hall>();
    return hall->init() ? hall : nullptr;
}

bool Hegemony_Hall::init() {
    LoadRoot("monarch/Hegemony_Hall.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    panelWw_ = Seek<engine::Panel>("Panel_ww", win);
    Seek<engine::Button>("Button_back", win)->addClickEventListener([this](engine::Widget*) { Close(); });
    Seek<engine::Button>("Button_apply", panelWw_)->addClickEventListener([this](engine::Widget*) {
        OpenSon(_Son::Apply);
    });
    Seek<engine::Button>("Button_integral", panelWw_)->addClickEventListener([this](engine::Widget*) {
        OpenSon(_Son::Integral);
    });
    Seek<engine::Button>("Button_loss", panelWw_)->addClickEventListener([this](engine::Widget*) {
        OpenSon(_Son::Loss);
    });
    level_ = Seek<engine::Text>("Text_hegemony", win);
    list_ = Seek<engine::ListView>("ListView_hUser", panelWw_);
    rowTemplate_ = Seek<engine::Panel>("Panel_hUser", panelWw_);
    // The sample row only serves as the pattern for list_rows::Add and must not show beside the
    // rows made from it.
    rowTemplate_->setVisible(false);
    BindDialogKeys(*this, [this] {
        // The key leaves the hall open while IsSon() holds; Button_back closes it without that
        // check.
        if (!IsSon()) Close();
    });
    return true;
}

void Hegemony_Hall::OpenInit() {
    CreateLVHUser();
    ShowApplicantsMark();
    // Done on opening and not in init, so a hall that is created but not opened leaves the chat
    // box as it is.
    MainEvent::Instance()->AddNewsNumber(EventCode::SelectChatChannel, kChannelHegemony);
}

void Hegemony_Hall::Close() {
    MainEvent::Instance()->AddNewsNumber(EventCode::SelectChatChannel, kChannelWorld);
    CommonBasisScene::Close();
}

void Hegemony_Hall::ShowApplicantsMark() {
    // Shows while at least one applicant is on record and goes out again once the map is empty.
    Seek<engine::ImageView>("Button_apply/Image_on", panelWw_)
        ->setVisible(!MonarchManager::Instance()->ownHegemony.applicants.empty());
}

void Hegemony_Hall::CreateLVHUser() {
    list_->removeAllItems();
    const MonarchObject& own = MonarchManager::Instance()->ownHegemony;
    // Members without a daily entry count with level 100, so one at 120 and one without an entry
    // make 220, shown against 1500.
    level_->setString(ui_text::Format(kTextLevel, own.GetAllLevel(), kTopLevel));
    const int self = UserManager::Instance()->GetOwnUserId();
    // The map is ordered by id, so rows stand in ascending user id, and that id is also the row's
    // tag.
    for (const auto& [id, member] : own.members) {
        engine::Widget* row = list_rows::Add(list_, rowTemplate_, id);
        const engine::Color3B colour = id == self ? kOwnRow : kRow;
        const MemberStanding standing = CurrentStanding(member.daily);
        list_rows::SetText(row, "Text_name", ui_text::NameWithId(member.name, id), colour);
        list_rows::SetText(row, "Text_level", externToString(standing.level), colour);
        list_rows::SetText(row, "Text_force", externToString(standing.force), colour);
        list_rows::SetText(row, "Text_interior", externToString(standing.interior), colour);
        list_rows::SetText(row, "Text_aIntegral", externToString(member.aIntegral), colour);
        list_rows::SetText(row, "Text_dIntegral", externToString(member.dIntegral), colour);
        // The sign has its own colours, so it stays green or red on the player's own row too.
        const bool online = member.IsOnline();
        list_rows::SetText(row, "Text_OLSign", ui_text::Get(online ? kTextOnline : kTextOffline),
                           online ? kOnline : kOffline);
    }
}

// The reader is left alone because the lists are taken from the manager; only the part the message
// concerns is redrawn.
void Hegemony_Hall::OnMessage(unsigned short type, Sm_r&) {
    if (type == net::ToClient::kHegemonyMembers) CreateLVHUser();
    if (type == net::ToClient::kHegemonyApplicants) ShowApplicantsMark();
}

CommonBasisScene* Hegemony_Hall::OpenSon(_Son son, std::vector<int> params) {
    // The factory captures son by value, so it does not depend on this call's parameters; a value
    // outside the enum gives a null dialog.
    return OpenSonWith(static_cast<int>(son), std::move(params), [son]() -> std::shared_ptr<CommonBasisScene> {
        switch (son) {
        case _Son::Apply: return Hegemony_HallApplyDialog::create();
        case _Son::Integral: return Hegemony_Integral::create();
        case _Son::Loss: return Hegemony_Loss::create();
        }
        return nullptr;
    });
}
