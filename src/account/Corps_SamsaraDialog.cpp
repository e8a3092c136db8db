/*
 * Lists the player's samsara skills by tab and sends the requests to sell one or to unbind them
 * all. CreateLVSamsara empties the list and draws the count and the first page; AddLVSamsara then
 * adds rows each time the list reaches its bottom. Nothing is changed locally when a request goes
 * out: the list is rebuilt when the server's kSamsaraSkills message arrives. A sale passes through
 * a confirmation box, whose answer comes back to OnSonResult.
 */
#include "account/Corps_SamsaraDialog.h"

#include "account/CorpsRules.h"
#include "account/Corps_Lists.h"
#include "account/UserManager.h"
#include "common_ui/DialogKeys.h"
#include "common_ui/ListRows.h"
#include "common_ui/MessBoxDialog.h"
#include "common_ui/UiText.h"
#include "data/XmlManager.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "net/MessageNumber.h"
#include "net/ServerMessage.h"

namespace {
constexpr int kBindTabs = 2;
constexpr int kTabBound = 1;
constexpr int kTextCount = 51015;
constexpr int kTextSellTitle = 52058;
constexpr int kTextSellMessage = 52059;
} // namespace

std::shared_ptr<Corps_SamsaraDialog> Corps_SamsaraDialog::create() {
    auto dialog = std::make_shared<Corps_SamsaraDialog>();
    return dialog->init() ? dialog : nullptr;
}

bool Corps_SamsaraDialog::init() {
    LoadRoot("world/Corps_SamsaraDialog.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    engine::Panel* b = Seek<engine::Panel>("Panel_b", win);
    Seek<engine::Button>("Button_back", win)->addClickEventListener([this](engine::Widget* w) { OnButton_back(w); });
    Seek<engine::Button>("Button_clean", b)->addClickEventListener([this](engine::Widget* w) { OnButton_clean(w); });
    list_ = Seek<engine::ListView>("ListView_samsara", b);
    rowTemplate_ = Seek<engine::Panel>("Panel_samsara", b);
    // The panel only serves as the pattern handed to list_rows::Add, so it is hidden itself.
    rowTemplate_->setVisible(false);
    count_ = Seek<engine::Text>("Text_num", b);
    tips_ = Seek<engine::Text>("Text_tips", b);
    corps_lists::OnScrolledToBottom(list_, [this] { AddLVSamsara(corps_lists::kNextPage); });
    tabs_.Bind([this, b](const std::string& name) { return Seek<engine::CheckBox>(name, b); }, kBindTabs,
               [this](int) { CreateLVSamsara(); });
    // The callback given to the dialog keys closes the dialog only when IsSon() is false;
    // Button_back has no such condition.
    BindDialogKeys(*this, [this] {
        if (!IsSon()) OnButton_back(nullptr);
    });
    return true;
}

void Corps_SamsaraDialog::OpenInit() {
    // Show does not call back, so the list is built explicitly, and only after the tab is set
    // because AddLVSamsara reads Current().
    tabs_.Show(0);
    CreateLVSamsara();
}

void Corps_SamsaraDialog::OnButton_back(engine::Widget*) { Close(); }

void Corps_SamsaraDialog::OnButton_clean(engine::Widget*) {
    SendUser(net::kRouteWorld, net::ToServer::kCleanSamsara, [](Sm_w&) { return true; });
}

void Corps_SamsaraDialog::OnButton_sell(int samsaraId) {
    // The id follows the three parameters of the box itself, and OnSonResult reads it back as
    // Value(0).
    OpenSonWith(static_cast<int>(_Son::ConfirmSell), {MessBoxDialog::kOkCancel, kTextSellTitle, kTextSellMessage, samsaraId},
                [] { return MessBoxDialog::create(); });
}

void Corps_SamsaraDialog::CreateLVSamsara() {
    // Clearing comes first because AddPage continues after the last row's id; on an empty list it
    // starts from the first record.
    list_->removeAllItems();
    tips_->setString("");
    const UserObject* user = UserManager::Instance()->Get();
    const int count = user ? static_cast<int>(user->samsaras.size()) : 0;
    count_->setString(ui_text::Format(kTextCount, count, corps_rules::kMaxSamsaraSkills));
    // The factor is 1/16: 6 skills give 0.375 and green, 7 give 0.4375 and yellow, 13 give 0.8125
    // and red.
    count_->setTextColor(corps_lists::FillColour(static_cast<float>(count) * 0.0625f));
    AddLVSamsara(corps_lists::kFirstPage);
}

void Corps_SamsaraDialog::AddLVSamsara(int rows) {
    const UserObject* user = UserManager::Instance()->Get();
    if (!user) return;
    const bool bound = tabs_.Current() == kTabBound;
    const auto select = [this](engine::Widget* row) { LVSelectItem(row); };
    // A skill is kept when being bound agrees with the tab: one with corpsId 7 is skipped on tab 0
    // and shown on tab 1.
    corps_lists::AddPage<UserSamsara>(
        list_, user->samsaras, rows, [bound](const UserSamsara& s) { return (s.corpsId != 0) == bound; },
        [this, select](int id, const UserSamsara& samsara) {
            engine::Widget* row = list_rows::Add(list_, rowTemplate_, id, select);
            list_rows::SetText(row, "Text_samsaraName", samsara.skill ? samsara.skill->name : std::string());
            list_rows::SetText(row, "Text_corps", ui_text::CorpsName(samsara.corpsId),
                               ui_text::CorpsColour(samsara.corpsId));
            if (auto* sell = dynamic_cast<engine::Button*>(list_rows::Widget(row, "Button_sell"))) {
                sell->setTag(id);
                sell->addClickEventListener([this, id](engine::Widget*) { OnButton_sell(id); });
            }
        });
}

void Corps_SamsaraDialog::LVSelectItem(engine::Widget* row) {
    UserObject* user = UserManager::Instance()->Get();
    // The record is looked up again by the row's tag at the time of the click; if it is gone, the
    // old description stays.
    const UserSamsara* samsara = user ? user->GetSamsara(static_cast<unsigned>(row->getTag())) : nullptr;
    if (samsara)
        tips_->setString(UserManager::GetSamsaraTips(samsara->skill, static_cast<int>(samsara->heroes.size())));
}

void Corps_SamsaraDialog::OnMessage(unsigned short type, Sm_r&) {
    if (type == net::ToClient::kSamsaraSkills) CreateLVSamsara();
}

void Corps_SamsaraDialog::OnSonResult(int code, const DialogResult& result) {
    // Cancelling the box, or a result for another code, sends nothing.
    if (code != static_cast<int>(_Son::ConfirmSell) || !result.confirmed) return;
    const int samsaraId = result.Value(0);
    SendUser(net::kRouteWorld, net::ToServer::kSellSamsara, [samsaraId](Sm_w& w) { return w.WriteBuff32(samsaraId) != 0; });
}
