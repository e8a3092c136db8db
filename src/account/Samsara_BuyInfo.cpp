/*
 * Shows a shop offer against the player's own corps and heroes. OpenInit rebuilds the whole dialog
 * from the current user and offer, then chooses the first corps, which leads through
 * LVCorpsSelectItem to CreateLVHero. That method redraws the offer's heroes and marks those in the
 * corps held in selectedCorps_. The offer is looked up again by its id each time it is needed, and
 * a shop message simply runs OpenInit again.
 */
#include "account/Samsara_BuyInfo.h"

#include "account/Samsara_HeroSet.h"
#include "account/UserManager.h"
#include "app/CommonUiManager.h"
#include "common_ui/DialogKeys.h"
#include "common_ui/ListRows.h"
#include "data/XmlManager.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "net/MessageNumber.h"

std::shared_ptr<Samsara_BuyInfo> Samsara_BuyInfo::create() {
    auto dialog = std::make_shared<Samsara_BuyInfo>();
    return dialog->init() ? dialog : nullptr;
}

bool Samsara_BuyInfo::init() {
    LoadRoot("world/Samsara_BuyInfo.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    panel_ = Seek<engine::Panel>("Panel_b", win);
    Seek<engine::Button>("Button_back", win)->addClickEventListener([this](engine::Widget* w) { OnButton_back(w); });
    heroes_ = Seek<engine::ListView>("ListView_hero", panel_);
    heroTemplate_ = Seek<engine::Panel>("Panel_hero", panel_);
    heroTemplate_->setVisible(false);
    corps_ = Seek<engine::ListView>("ListView_corps", panel_);
    corpsTemplate_ = Seek<engine::Panel>("Panel_corps", panel_);
    corpsTemplate_->setVisible(false);
    BindDialogKeys(*this, [this] { OnButton_back(nullptr); });
    return true;
}

namespace {
// Gives null when the dialog was opened without an offer id. Callers also handle a null from the
// lookup, as an offer can leave the shop while the dialog is open.
const SellSamsaraObject* OfferOf(const std::vector<int>& params) {
    return params.empty() ? nullptr : UserManager::Instance()->GetSellSamsara(params[0]);
}
} // namespace

void Samsara_BuyInfo::OpenInit() {
    corps_->removeAllItems();
    heroes_->removeAllItems();
    const UserObject* user = UserManager::Instance()->Get();
    const SellSamsaraObject* offer = OfferOf(GetOpenParams());
    engine::Text* skill = Seek<engine::Text>("Text_samsaraSkill", panel_);
    engine::Text* tips = Seek<engine::Text>("Text_tips", panel_);
    engine::Text* costLine = Seek<engine::Text>("Text_tips1", panel_);
    // Both lists are already empty here, so clearing the texts and showing the counts of an empty
    // summary leaves no trace of an earlier offer.
    if (!user || !offer) {
        skill->setString("");
        tips->setString("");
        costLine->setString("");
        samsara_view::ShowTypeCounts(panel_, {});
        return;
    }
    const auto select = [this](engine::Widget* row) { LVCorpsSelectItem(row); };
    for (const auto& [corpsId, corps] : user->corps)
        samsara_view::FillCorpsOverlap(list_rows::Add(corps_, corpsTemplate_, corpsId, select), corpsId,
                                       samsara_view::Overlap(corps, offer->heroes));
    const samsara_view::Summary summary = samsara_view::Summarise(*user, offer->heroes);
    skill->setString(offer->skill ? offer->skill->name : std::string());
    skill->setTextColor(CommonUiManager::Instance()->QualityText(offer->quality));
    samsara_view::ShowTypeCounts(panel_, summary);
    tips->setString(UserManager::GetSamsaraTips(offer->skill, summary.count));
    samsara_view::ShowCostLine(costLine, summary);
    // Choosing a row runs select, which sets selectedCorps_ and fills the hero list.
    list_rows::ChooseFirst(corps_, select);
    // Without a corps there is no row to choose and select does not run, so the heroes are listed
    // directly.
    if (corps_->getItemCount() == 0) CreateLVHero();
}

void Samsara_BuyInfo::LVCorpsSelectItem(engine::Widget* row) {
    selectedCorps_ = row->getTag();
    CreateLVHero();
}

void Samsara_BuyInfo::CreateLVHero() {
    heroes_->removeAllItems();
    UserObject* user = UserManager::Instance()->Get();
    const SellSamsaraObject* offer = OfferOf(GetOpenParams());
    if (!user || !offer) return;
    // May be null, for example when the player has no corps; every hero then gets the normal
    // background.
    const UserCorps* corps = user->GetCorps(static_cast<unsigned>(selectedCorps_));
    for (const auto& [heroId, unused] : offer->heroes) {
        engine::Widget* row = list_rows::Add(heroes_, heroTemplate_, heroId);
        samsara_view::FillHeroCell(row, *user, heroId);
        // Overlap is asked with a set of just this one hero, so a result other than 0 means that
        // the corps contains it.
        const bool inCorps = corps && samsara_view::Overlap(*corps, {{heroId, 0}}) != 0;
        if (auto* panel = dynamic_cast<engine::Panel*>(row))
            panel->setBackGroundImage(inCorps ? CommonUiManager::kRowMarked : CommonUiManager::kRowNormal);
    }
}

void Samsara_BuyInfo::OnButton_back(engine::Widget*) { Close(); }

// Running OpenInit again also moves the selection back to the first corps.
void Samsara_BuyInfo::OnMessage(unsigned short type, Sm_r&) {
    if (type == net::ToClient::kSamsaraShop) OpenInit();
}
