/*
 * Shows one territory, named by the open parameters, and starts the actions on it. UpdataAll
 * writes all texts from the user's data and runs on opening and on each territory or money
 * message. The buttons change nothing locally: they send a request or open a son, and a confirmed
 * son result becomes a request in OnSonResult. The stationed corps is looked up anew whenever it
 * is needed, so no pointer to it is kept between messages.
 */
#include "monarch/Monarch_Territory.h"

#include <string>

#include "account/UserManager.h"
#include "common_ui/CorpsDialog.h"
#include "common_ui/DialogKeys.h"
#include "common_ui/HeroDialog.h"
#include "common_ui/UiText.h"
#include "data/XmlManager.h"
#include "engine/controls.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "monarch/MonarchRequestSender.h"
#include "monarch/MonarchRules.h"
#include "monarch/Monarch_tHeroDialog.h"
#include "monarch/Monarch_tTreasureDialog.h"
#include "net/MessageNumber.h"

namespace {
// The first of a run of text numbers, one per value: value i uses 52149 + i, so value 3 uses
// 52152.
constexpr int kTextValueFirst = 52149;
constexpr int kTextAddition = 52063;
constexpr int kTextOutOf = 51015;
constexpr int kTextNoCorps = 52148;
constexpr engine::Color3B kRed{255, 0, 0};
} // namespace

std::shared_ptr<Monarch_Territory> Monarch_Territory::create() {
    auto screen = std::make_shared<Monarch_Territory>();
    return screen->init() ? screen : nullptr;
}

bool Monarch_Territory::init() {
    LoadRoot("monarch/Monarch_Territory.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    panelB_ = Seek<engine::Panel>("Panel_b", win);
    Seek<engine::Button>("Button_back", win)->addClickEventListener([this](engine::Widget*) { Close(); });
    Seek<engine::Button>("Button_corps", panelB_)->addClickEventListener([this](engine::Widget* w) { OnButton_corps(w); });
    Seek<engine::Button>("Button_corpsTo0", panelB_)->addClickEventListener([this](engine::Widget* w) {
        OnButton_corpsTo0(w);
    });
    // The id is read at the click, not here: init runs from create, before the screen has been
    // given its parameters.
    Seek<engine::Button>("Button_tTreasure", panelB_)->addClickEventListener([this](engine::Widget*) {
        OpenSon(_Son::Treasures, {GetTerritoryId()});
    });
    Seek<engine::Button>("Button_tHero", panelB_)->addClickEventListener([this](engine::Widget*) {
        OpenSon(_Son::Heroes, {GetTerritoryId()});
    });
    Seek<engine::Button>("Button_sTreasure", panelB_)->addClickEventListener([this](engine::Widget*) {
        OnButton_sendHero(_Son::TreasureHero, kTreasureHeroAttribute);
    });
    Seek<engine::Button>("Button_sHero", panelB_)->addClickEventListener([this](engine::Widget*) {
        OnButton_sendHero(_Son::WorkHero, kWorkHeroAttribute);
    });
    BindDialogKeys(*this, [this] {
        if (!IsSon()) Close();
    });
    return true;
}

// Gives 0 when the screen was opened without parameters.
int Monarch_Territory::GetTerritoryId() const {
    const std::vector<int>& params = GetOpenParams();
    return params.empty() ? 0 : params[0];
}

// Null has three causes: no user, no entry for this territory, or an entry with no corps. Callers
// treat them alike.
const UserCorps* Monarch_Territory::StationedCorps() const {
    UserObject* user = UserManager::Instance()->Get();
    const UserTerritory* territory = user ? user->GetTerritory(GetTerritoryId()) : nullptr;
    return territory ? territory->corps : nullptr;
}

void Monarch_Territory::UpdataAll() {
    const xmlTerritory* record = XmlManager::Instance()->GetxmlTerritory(GetTerritoryId());
    UserObject* user = UserManager::Instance()->Get();
    const UserCorps* corps = StationedCorps();
    Seek<engine::Text>("Text_table", panelB_)->setString(record ? record->name : std::string());

    // Without a record the values stay as constructed and the texts are still written. The VIP
    // lookup is passed as a function, which answers 0 when there is no user.
    monarch_rules::TerritoryValues values;
    if (record)
        values = monarch_rules::ComputeTerritoryValues(
            *record, [user](int grade, int which) { return user ? user->IsGetVip(grade, which) : 0; }, corps);
    // 0 stands for no corps, in the name and colour here as in the request that withdraws one.
    const int corpsNumber = corps ? corps->id : 0;
    auto* corpsText = Seek<engine::Text>("Text_corps", panelB_);
    corpsText->setString(ui_text::CorpsName(corpsNumber));
    corpsText->setTextColor(ui_text::CorpsColour(corpsNumber));
    for (int i = 0; i < monarch_rules::kValueCount; ++i) {
        const std::string n = std::to_string(i);
        Seek<engine::Text>("Text_value" + n, panelB_)->setString(ui_text::Format(kTextValueFirst + i, values.Total(i)));
        auto* add = Seek<engine::Text>("Text_valueAdd" + n, panelB_);
        const int addition = values.add[static_cast<size_t>(i)];
        // An addition of 0 is hidden rather than shown as a bonus of nothing.
        add->setVisible(addition != 0);
        add->setString(ui_text::Format(kTextAddition, addition));
    }
    int provisions = 0;
    if (user) {
        // A lookup with find leaves the user's money untouched; a missing kind counts as 0, where
        // operator[] would insert an entry.
        auto it = user->money.find(monarch_rules::kTerritoryActionMoneyKind);
        if (it != user->money.end()) provisions = it->second;
    }
    // The price goes first and the player's balance second: at a price of 300 with 1200 held, the
    // text receives 300 and 1200. Treasure hunt and work share one price, hence one string.
    const std::string price = ui_text::Format(kTextOutOf, monarch_rules::kTerritoryActionPrice, provisions);
    Seek<engine::Text>("Text_sTreasureMoney", panelB_)->setString(price);
    Seek<engine::Text>("Text_sHeroMoney", panelB_)->setString(price);
}

void Monarch_Territory::OnButton_corps(engine::Widget*) { OpenSon(_Son::Corps); }

void Monarch_Territory::OnButton_corpsTo0(engine::Widget*) {
    // Corps 0 withdraws the stationed one. The screen keeps showing it until the server's
    // territory message arrives.
    SendMonarchRequest(MonarchRequest::StationCorps(GetTerritoryId(), 0));
}

void Monarch_Territory::OnButton_sendHero(_Son son, int attribute) {
    const UserCorps* corps = StationedCorps();
    // The hero dialog is opened with a corps id, so without a corps there is nothing to pass and
    // the player gets a tip instead.
    if (!corps) {
        AddTips(ui_text::Get(kTextNoCorps), kRed);
        return;
    }
    OpenSon(son, {corps->id, attribute});
}

void Monarch_Territory::OnMessage(unsigned short type, Sm_r&) {
    // Money matters too, because the balance stands beside the price of both actions.
    if (type == net::ToClient::kTerritories || type == net::ToClient::kMoney) UpdataAll();
}

void Monarch_Territory::OnSonResult(int code, const DialogResult& result) {
    if (!result.confirmed) return;
    const int territory = GetTerritoryId();
    switch (static_cast<_Son>(code)) {
    case _Son::Corps:
        // No corps chosen (the player has none) withdraws nothing either.
        if (result.Value(0) != 0) SendMonarchRequest(MonarchRequest::StationCorps(territory, result.Value(0)));
        return;
    // For the two hero sons the chosen hero is the second value of the result, whereas the corps
    // dialog gives its choice as the first. A 0 means no choice and sends nothing.
    case _Son::TreasureHero:
        if (result.Value(1) != 0) SendMonarchRequest(MonarchRequest::TreasureHunt(territory, result.Value(1)));
        return;
    case _Son::WorkHero:
        if (result.Value(1) != 0) SendMonarchRequest(MonarchRequest::TerritoryWork(territory, result.Value(1)));
        return;
    // The treasure and working hero sons only display, so their closing leads to no request.
    default:
        return;
    }
}

CommonBasisScene* Monarch_Territory::OpenSon(_Son son, std::vector<int> params) {
    return OpenSonWith(static_cast<int>(son), std::move(params), [son]() -> std::shared_ptr<CommonBasisScene> {
        switch (son) {
        case _Son::Corps: return CorpsDialog::create();
        case _Son::Treasures: return Monarch_tTreasureDialog::create();
        case _Son::Heroes: return Monarch_tHeroDialog::create();
        // Both actions use the same dialog. They differ in the attribute passed to it and in the
        // son number, by which OnSonResult picks the request.
        case _Son::TreasureHero:
        case _Son::WorkHero: return HeroDialog::create();
        }
        return nullptr;
    });
}
