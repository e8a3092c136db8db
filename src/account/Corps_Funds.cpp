/*
 * Shows one corps's funds and turns a picked hero into a request to the server. A funds button
 * opens the hero picker under a son kind, and that same number comes back as the result code and
 * goes out as the direction of the step. Nothing is changed locally after sending: the figures are
 * redrawn when a corps or money message arrives.
 */
#include "account/Corps_Funds.h"

#include "account/CorpsRules.h"
#include "account/Corps_FundsView.h"
#include "account/Corps_Lists.h"
#include "account/UserManager.h"
#include "common_ui/DialogKeys.h"
#include "common_ui/HeroDialog.h"
#include "common_ui/UiText.h"
#include "engine/controls.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "net/MessageNumber.h"
#include "net/ServerMessage.h"

namespace {
constexpr int kTextMoney = 51015;
} // namespace

std::shared_ptr<Corps_Funds> Corps_Funds::create() {
    auto dialog = std::make_shared<Corps_Funds>();
    return dialog->init() ? dialog : nullptr;
}

bool Corps_Funds::init() {
    LoadRoot("world/Corps_Funds.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    panel_ = Seek<engine::Panel>("Panel_b", win);
    Seek<engine::Button>("Button_cancel", panel_)->addClickEventListener([this](engine::Widget* w) { OnButton_cancel(w); });
    Seek<engine::Button>("Button_funds0", panel_)->addClickEventListener([this](engine::Widget*) {
        OnButton_funds(_Son::Funds0);
    });
    Seek<engine::Button>("Button_funds1", panel_)->addClickEventListener([this](engine::Widget*) {
        OnButton_funds(_Son::Funds1);
    });
    money_ = Seek<engine::Text>("Text_money", panel_);
    BindDialogKeys(*this, [this] {
        // While the picker is open the callback does nothing, so this dialog is not closed
        // underneath its own son.
        if (!IsSon()) OnButton_cancel(nullptr);
    });
    return true;
}

// Without an opening parameter this is 0, which lies outside the corps range of 1 to 6.
int Corps_Funds::CorpsId() const {
    const std::vector<int>& params = GetOpenParams();
    return params.empty() ? 0 : params[0];
}

void Corps_Funds::OpenInit() { Update(); }

void Corps_Funds::Update() {
    UserObject* user = UserManager::Instance()->Get();
    if (!user) return;
    if (const UserCorps* corps = user->GetCorps(static_cast<unsigned>(CorpsId()))) corps_lists::ShowFunds(panel_, *corps);
    // A player with no entry for this money kind counts as holding 0.
    const auto held = user->money.find(corps_rules::kFundsMoneyKind);
    const int money = held == user->money.end() ? 0 : held->second;
    money_->setString(ui_text::Format(kTextMoney, corps_rules::kFundsPrice, money));
    // Holding exactly the price of 300 counts as enough.
    money_->setTextColor(corps_lists::MarkColour(money >= corps_rules::kFundsPrice));
}

void Corps_Funds::OnButton_cancel(engine::Widget*) { Close(); }

void Corps_Funds::OnButton_funds(_Son son) {
    // The picker ranks the heroes by the attribute that makes the step.
    const int attribute = corps_rules::FundsAttribute(static_cast<corps_rules::FundsDirection>(son));
    OpenSonWith(static_cast<int>(son), {CorpsId(), attribute}, [] { return HeroDialog::create(); });
}

void Corps_Funds::OnSonResult(int code, const DialogResult& result) {
    // The code is the son kind the picker was opened under; a cancelled picker or another son
    // sends nothing.
    if (!result.confirmed || (code != static_cast<int>(_Son::Funds0) && code != static_cast<int>(_Son::Funds1))) return;
    const int corpsId = result.Value(0);
    const int heroId = result.Value(1);
    SendUser(net::kRouteWorld, net::ToServer::kCorpsFundsAction, [&](Sm_w& w) {
        // The writes are chained, so the first one that fails stops the rest and reports failure;
        // their order is the request's field order.
        return w.WriteBuff32(corpsId) != 0 && w.WriteBuff32(heroId) != 0 && w.WriteBuff32(code) != 0;
    });
}

void Corps_Funds::OnMessage(unsigned short type, Sm_r&) {
    if (type == net::ToClient::kCorps || type == net::ToClient::kMoney) Update();
}
