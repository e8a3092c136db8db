/*
 * Draws the samsara shop and the daily line from data held by UserManager, and leads to the
 * dialogs for creating and buying. Opening sends no request itself; the kSamsaraShop and kDaily
 * messages each redraw their own part. Dialogs go through OpenSon, whose code comes back in
 * OnSonResult, and only there, after a confirmation, are the candidate and purchase requests sent.
 * Creating without candidates therefore takes the longer path: question, request, notice, then the
 * creation dialog.
 */
#include "account/World_Samsara.h"

#include "account/Corps_Lists.h"
#include "account/Samsara_BuyInfo.h"
#include "account/Samsara_Create.h"
#include "account/Samsara_Daily.h"
#include "account/UserManager.h"
#include "app/CommonUiManager.h"
#include "app/ExternFormat.h"
#include "app/ExternTime.h"
#include "common_ui/DialogKeys.h"
#include "common_ui/ListRows.h"
#include "common_ui/MessBoxDialog.h"
#include "common_ui/UiText.h"
#include "data/XmlManager.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "net/FieldReader.h"
#include "net/MessageNumber.h"
#include "net/ServerMessage.h"

namespace {
constexpr int kTextAskTitle = 52160;
constexpr int kTextAskMessage = 52161;
constexpr int kTextBuyTitle = 52169;
constexpr int kTextBuyMessage = 52170;
constexpr int kTextDaily = 52171;
} // namespace

std::shared_ptr<World_Samsara> World_Samsara::create() {
    auto screen = std::make_shared<World_Samsara>();
    return screen->init() ? screen : nullptr;
}

bool World_Samsara::init() {
    LoadRoot("world/World_Samsara.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    engine::Panel* b = Seek<engine::Panel>("Panel_b", win);
    Seek<engine::Button>("Button_back", win)->addClickEventListener([this](engine::Widget* w) { OnButton_back(w); });
    Seek<engine::Button>("Button_create", win)->addClickEventListener([this](engine::Widget* w) {
        OnButton_create(w);
    });
    Seek<engine::Button>("Button_selectDaily", win)->addClickEventListener([this](engine::Widget* w) {
        OnButton_selectDaily(w);
    });
    dailyText_ = Seek<engine::Text>("Text_dailyText", win);
    shop_ = Seek<engine::ListView>("ListView_sellSamsara", b);
    rowTemplate_ = Seek<engine::Panel>("Panel_sellSamsara", b);
    rowTemplate_->setVisible(false);
    // The key closes the screen only while IsSon() is false; Button_back carries no such check.
    BindDialogKeys(*this, [this] {
        if (!IsSon()) OnButton_back(nullptr);
    });
    return true;
}

void World_Samsara::OpenInit() {
    CreateLVSellSamsara();
    UpdateDailyText();
}

void World_Samsara::OnButton_back(engine::Widget*) { Close(); }

void World_Samsara::OnButton_create(engine::Widget*) {
    const UserObject* user = UserManager::Instance()->Get();
    // Candidates already held skip both the question and the request. A missing user takes the
    // same branch as an empty set, so the question is asked.
    if (user && !user->samsaraCandidates.empty()) OpenSon(_Son::Create);
    else OpenSon(_Son::AskCandidates, {MessBoxDialog::kOkCancel, kTextAskTitle, kTextAskMessage});
}

void World_Samsara::OnButton_selectDaily(engine::Widget*) { OpenSon(_Son::Daily); }

void World_Samsara::CreateLVSellSamsara() {
    shop_->removeAllItems();
    UserManager& users = *UserManager::Instance();
    for (const auto& [id, offer] : users.samsaraShop) {
        engine::Widget* row = list_rows::Add(shop_, rowTemplate_, id);
        const int heroes = static_cast<int>(offer.heroes.size());
        // The hero count picks this colour, used for the seller, the end time and the hero count,
        // while the skill name is coloured by offer.quality.
        const engine::Color3B grade = ui_text::QualityColour(UserManager::GetSamsaraQuality(heroes));
        list_rows::SetText(row, "Text_samsaraName", offer.skill ? offer.skill->name : "",
                           CommonUiManager::Instance()->QualityText(offer.quality));
        list_rows::SetText(row, "Text_user", ui_text::NameWithId(offer.sellerName, offer.sellerId), grade);
        list_rows::SetText(row, "Text_endClockST", externSTToS_Dday(offer.endTime), grade);
        list_rows::SetText(row, "Text_heroNum", externToString(heroes), grade);
        // The price is worked out from the end time and hero count at each redraw, so a row keeps
        // its figure until the shop is drawn again.
        list_rows::SetText(row, "Text_buMoney", externToString(users.GetSamsaraBuyMoney(offer.endTime, heroes)));
        // A plain copy is needed because lambdas cannot capture structured bindings before C++20,
        // and the listeners outlive this loop.
        const int offerId = id;
        auto* info = dynamic_cast<engine::Button*>(list_rows::Widget(row, "Button_buyInfo"));
        auto* buy = dynamic_cast<engine::Button*>(list_rows::Widget(row, "Button_buy"));
        if (info) {
            info->setTag(offerId);
            info->addClickEventListener([this, offerId](engine::Widget*) { OpenSon(_Son::BuyInfo, {offerId}); });
        }
        if (buy) {
            buy->setTag(offerId);
            buy->addClickEventListener([this, offerId](engine::Widget*) {
                // The first three values set up the message box; the offer id after them comes
                // back as result.Value(0).
                OpenSon(_Son::ConfirmBuy, {MessBoxDialog::kOkCancel, kTextBuyTitle, kTextBuyMessage, offerId});
            });
        }
    }
}

void World_Samsara::UpdateDailyText() {
    const UserObject* user = UserManager::Instance()->Get();
    // Without a user the line keeps whatever text it had.
    if (!user) return;
    int total = 0, level = 0;
    const bool reached = user->daily.ComputeDaily(total, level);
    // The format text must take four values in this order: entry count, entry limit, total and
    // level.
    dailyText_->setString(externToSprintf(ui_text::Get(kTextDaily).c_str(), static_cast<int>(user->daily.entries.size()),
                                          UserDaily::kMaxEntries, total, level));
    dailyText_->setTextColor(corps_lists::MarkColour(reached));
}

void World_Samsara::OnMessage(unsigned short type, Sm_r& reader) {
    switch (type) {
    case net::ToClient::kSamsaraShop: CreateLVSellSamsara(); return;
    case net::ToClient::kDaily: UpdateDailyText(); return;
    case net::ToClient::kNoticeGreen: {
        int code = 0;
        // The code is the first field read from the notice; other codes, or one that cannot be
        // read, are ignored.
        if (FieldReader(reader).Int(code) && code == kNoticeCandidates) OpenSon(_Son::Create);
        return;
    }
    default: return;
    }
}

void World_Samsara::OnSonResult(int code, const DialogResult& result) {
    // A declined box sends nothing, and confirmed results of Daily, Create and BuyInfo pass both
    // checks below without effect.
    if (!result.confirmed) return;
    if (code == static_cast<int>(_Son::AskCandidates))
        SendUser(net::kRouteWorld, net::ToServer::kNewSamsaraCandidates, [](Sm_w&) { return true; });
    if (code == static_cast<int>(_Son::ConfirmBuy)) {
        const int offerId = result.Value(0);
        SendUser(net::kRouteWorld, net::ToServer::kBuySamsaraOffer, [&](Sm_w& w) { return w.WriteBuff32(offerId) != 0; });
    }
}

CommonBasisScene* World_Samsara::OpenSon(_Son son, std::vector<int> params) {
    // The integer form of son is the code OnSonResult later compares, and the factory builds the
    // dialog of that kind. Both question kinds share MessBoxDialog, so only the code tells their
    // answers apart.
    return OpenSonWith(static_cast<int>(son), std::move(params), [son]() -> std::shared_ptr<CommonBasisScene> {
        switch (son) {
        case _Son::AskCandidates:
        case _Son::ConfirmBuy: return MessBoxDialog::create();
        case _Son::Daily: return Samsara_Daily::create();
        case _Son::Create: return Samsara_Create::create();
        case _Son::BuyInfo: return Samsara_BuyInfo::create();
        }
        // Reached only by a value outside the enumerators, since every case above returns.
        return nullptr;
    });
}
