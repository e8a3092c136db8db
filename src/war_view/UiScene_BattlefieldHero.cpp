/*
 * Lists the heroes of one side's city and sends the order that puts the chosen one on a battle
 * point. OpenInit finds the city from the open parameters and AddRow builds a row for each hero,
 * tagged with the hero's id. A touch on a row stores that tag in chosen_, and OnButton_ok combines
 * it with the hero now on the point. The list is built once on opening, while the battle is looked
 * up afresh when the order is sent.
 */
#include "war_view/UiScene_BattlefieldHero.h"

#include "app/CommonUiManager.h"
#include "common_ui/UiText.h"
#include "data/XmlManager.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "war/WarObject.h"
#include "war/WarOrders.h"
#include "war_view/BattleSides.h"
#include "war_view/WarDialogCity.h"
#include "war_view/WarRequests.h"

namespace {
constexpr int kSoldierIcons = 2; // Image_0, Image_1
} // namespace

std::shared_ptr<UiScene_BattlefieldHero> UiScene_BattlefieldHero::create() {
    return std::make_shared<UiScene_BattlefieldHero>();
}

void UiScene_BattlefieldHero::OpenInit() {
    LoadRoot("war/UiScene_BattlefieldHero.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    Seek<engine::Button>("Button_back", win)->addClickEventListener([this](engine::Widget*) { Close(); });
    Seek<engine::Button>("Button_ok", win)->addClickEventListener([this](engine::Widget*) { OnButton_ok(); });
    engine::Panel* section = Seek<engine::Panel>("Panel_hero", win);
    list_ = Seek<engine::ListView>("ListView_hero", section);
    rowTemplate_ = Seek<engine::Panel>("Panel_hero", section);
    rowTemplate_->setVisible(false);

    // A missing parameter reads as -1. If the war, the battle or the city cannot be found the list
    // stays empty, but the back button is already bound.
    WarObject* war = RunningWar();
    WarBattlefield* battlefield = battle::FindBattlefield(Param(0));
    WarCity* city = war && battlefield ? battle::SideCity(*war, *battlefield, Param(1)) : nullptr;
    if (!city) return;
    // Heroes the city lists but the war cannot find get no row.
    for (const auto& [heroId, entry] : city->heroes)
        if (const WarHero* hero = war->GetHero(heroId)) AddRow(*war, *hero);
}

// Fills a clone of the hidden template and hands it to the list. Power and record may both be
// null, in which case their texts stay empty.
void UiScene_BattlefieldHero::AddRow(WarObject& war, const WarHero& hero) {
    engine::NodePtr row = rowTemplate_->clone();
    row->setVisible(true);
    // OnRow reads the hero id back from this tag, so it must not be used for anything else.
    row->setTag(hero.id);
    engine::Node* item = row.get();
    if (auto* widget = dynamic_cast<engine::Widget*>(item)) {
        widget->setTouchEnabled(true);
        // The listener captures the plain pointer: a shared one would make the row hold itself and
        // never be freed. The touch type is not examined, so one tap may call OnRow several times
        // with the same outcome.
        widget->addTouchEventListener([this, item](engine::Widget*, engine::TouchEventType) { OnRow(item); });
    }
    const xmlHero* record = hero.record;
    auto* name = Seek<engine::Text>("Text_name", item);
    name->setString(record ? record->name : std::string());
    name->setTextColor(ui_text::QualityColour(record ? record->quality : 0));
    auto* master = Seek<engine::Text>("Text_master", item);
    master->setString(hero.power ? hero.power->name : std::string());
    master->setTextColor(battle::SideColour(war, hero.power));
    Seek<engine::Text>("Text_level", item)->setString(std::to_string(hero.level));
    Seek<engine::ImageView>("Image_typeIcon", item)->loadTexture("hero" + std::to_string(hero.Type()) + ".png");
    // The order matters: entry i goes into the text named "Text_attribute" plus i.
    const int32_t attributes[] = {hero.GetAttribute0(0), hero.GetAttribute1(0), hero.GetAttribute2(0),
                                  hero.GetAttribute3(0)};
    for (int i = 0; i < 4; ++i)
        Seek<engine::Text>("Text_attribute" + std::to_string(i), item)->setString(std::to_string(attributes[i]));
    int32_t workText = 0;
    WarRgb workColour;
    // Fills both the text id and the colour used just below.
    hero.GetTableWorkType(workText, workColour);
    auto* work = Seek<engine::Text>("Text_work", item);
    work->setString(XmlManager::Instance()->GetText(workText));
    work->setTextColor(battle::ToColour(workColour));
    // A hero may have fewer than two soldier kinds. A missing one counts as 0 and hides its icon:
    // a hero with only kind 3 shows "soldier3.png" in the first icon and nothing in the second.
    for (int i = 0; i < kSoldierIcons; ++i) {
        auto* icon = Seek<engine::ImageView>("Image_" + std::to_string(i), item);
        const int kind = record && static_cast<size_t>(i) < record->soldierKinds.size() ? record->soldierKinds[i] : 0;
        icon->setVisible(kind >= 1);
        if (kind >= 1) icon->loadTexture("soldier" + std::to_string(kind) + ".png");
    }
    list_->pushBackCustomItem(row);
}

// Keeps the choice for OnButton_ok and has the list mark the row.
void UiScene_BattlefieldHero::OnRow(engine::Node* row) {
    chosen_ = row->getTag();
    CommonUiManager::Instance()->ListViewSelect(row, list_);
}

// Looks the battle up again because it may have ended or changed while the dialog was open.
void UiScene_BattlefieldHero::OnButton_ok() {
    WarObject* war = RunningWar();
    WarBattlefield* battlefield = battle::FindBattlefield(Param(0));
    if (!war || !battlefield) return;
    const int32_t side = Param(1);
    const int32_t point = Param(2);
    // Stays 0 when the point holds no hero or lies outside the list.
    int32_t heroNow = 0;
    if (side == 0 || side == 1) {
        const auto& points = battlefield->groups[side].points;
        if (point >= 0 && static_cast<size_t>(point) < points.size()) heroNow = points[point].heroId;
    }
    // heroNow and the frame count tell the war which state of the battle the order was based on,
    // so a point that has changed hands since can be recognised.
    WarRequests::SendOrder(war::BattlePointOrder({battlefield->id, battlefield->frames, heroNow, side, point,
                                                  WarBattlefield::HeroInfo::CT_ChangeHero, chosen_, 0}));
    Close();
}
