/*
 * Puts together the heroes and resource shares of an army leaving a city and reports them to the
 * opener. The player can pick heroes row by row and then choose resources in a child dialog, or
 * use one of the shortcut buttons that fill makeUp_ directly. OnButton_next stores the heroes and
 * OnSonResult adds the resources, so makeUp_ must survive between the two. The paths meet in
 * NextGo, which checks the length of the order before reporting. Heroes may be taken from a
 * friendly city, but the shortcuts draw on stock only in the player's own.
 */
#include "war_view/UiScene_CityOutArmy0.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/CommonUiManager.h"
#include "app/DialogResult.h"
#include "app/ExternFormat.h"
#include "common_ui/UiText.h"
#include "data/XmlManager.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "war/WarArith.h"
#include "war/WarCity.h"
#include "war/WarHero.h"
#include "war/WarObject.h"
#include "war_view/UiScene_CityOutArmy1.h"
#include "war_view/WarDialogCity.h"
#include "war_view/WarDialogRows.h"
#include "war_view/WarRequests.h"
#include "war_view/WarViewText.h"

using namespace wardialog;

namespace {

engine::Color3B ColourOf(const WarRgb& c) { return {c.r, c.g, c.b}; }

// Heroes of the city that the player's power leads, in ascending id.
std::vector<const WarHero*> OwnHeroesOf(const WarCity& city) {
    std::vector<const WarHero*> heroes;
    WarObject* war = RunningWar();
    if (!war) return heroes;
    for (const auto& [id, unused] : city.heroes) {
        const WarHero* hero = war->GetHero(id);
        // The test for a null power keeps a hero without one from matching when ownPower is null
        // too.
        if (hero && hero->power && hero->power == war->ownPower) heroes.push_back(hero);
    }
    return heroes;
}

}  // namespace

std::shared_ptr<UiScene_CityOutArmy0> UiScene_CityOutArmy0::create() {
    auto dialog = std::make_shared<UiScene_CityOutArmy0>();
    return dialog->init() ? dialog : nullptr;
}

bool UiScene_CityOutArmy0::init() {
    LoadRoot("war/UiScene_CityOutArmy0.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    Seek<engine::Button>("Button_back", win)->addClickEventListener([this](engine::Widget*) { Close(); });
    // The handler is copied into the listener, since the argument is gone by the time the button
    // is pressed.
    auto bind = [this, win](const char* name, std::function<void()> handler) {
        Seek<engine::Button>(name, win)->addClickEventListener([this, handler](engine::Widget*) {
            engine::NodePtr keep = self();  // the opener may remove this dialog meanwhile
            handler();
        });
    };
    bind("Button_next", [this] { OnButton_next(); });
    bind("Button_all0", [this] { OnButton_all0(); });
    // The button numbers and categories run opposite ways: "Button_all1" takes category 1 and
    // "Button_all2" category 0.
    bind("Button_all1", [this] { OnButton_stock(1); });
    bind("Button_all2", [this] { OnButton_stock(0); });
    bind("Button_all3", [this] { OnButton_all3(); });
    engine::Panel* section = Seek<engine::Panel>("Panel_hero", win);
    hero_ = Seek<engine::ListView>("ListView_hero", section);
    heroTemplate_ = Seek<engine::Panel>("Panel_hero", section);
    heroGo_ = Seek<engine::ListView>("ListView_heroGo", section);
    heroGoTemplate_ = Seek<engine::Panel>("Panel_heroGo", section);
    heroTemplate_->setVisible(false);
    heroGoTemplate_->setVisible(false);
    // Rows are made in batches: OpenInit adds the first, and each arrival at the bottom adds more.
    hero_->addScrollViewEventListener([this](engine::ListView*, engine::ScrollEventType type) {
        if (type == engine::ScrollEventType::ScrollToBottom) AddLVHero(kMoreHeroRows);
    });
    return true;
}

void UiScene_CityOutArmy0::OpenInit() {
    hero_->removeAllItems();
    heroGo_->removeAllItems();
    AddLVHero(kFirstHeroRows);
}

// Appends up to n more heroes, going on from the last row's id instead of a count. If the last row
// is hero 7, the next batch starts with the first id above 7, even if heroes have joined or left
// the city since. This relies on the ascending order of OwnHeroesOf.
void UiScene_CityOutArmy0::AddLVHero(size_t n) {
    const WarCity* city = FindFriendlyCity(CityId());
    if (!city) return;
    const long count = static_cast<long>(hero_->getItemCount());
    const int32_t last = count > 0 ? hero_->getItem(static_cast<size_t>(count - 1))->getTag() : 0;
    size_t added = 0;
    for (const WarHero* hero : OwnHeroesOf(*city)) {
        if (added == n) break;
        if (count > 0 && hero->id <= last) continue;
        engine::NodePtr row = HeroRow(*hero);
        OnRowTap(*row, [this](engine::Node* tapped) { OnHeroRow(tapped); });
        hero_->pushBackCustomItem(row);
        ++added;
    }
    // New rows may stand for heroes already chosen, so the marks are set again after each batch.
    RefreshMarks();
}

engine::NodePtr UiScene_CityOutArmy0::HeroRow(const WarHero& hero) const {
    engine::NodePtr row = CloneRow(heroTemplate_, hero.id);
    // A hero without a record is still listed, with quality 0, an empty name and no soldier
    // pictures.
    const engine::Color3B quality = ui_text::QualityColour(hero.record ? hero.record->quality : 0);
    SetRowText(row.get(), "Text_name", hero.record ? hero.record->name : std::string(), quality);
    SetRowText(row.get(), "Text_master", hero.power ? hero.power->name : std::string(), kGreen);
    SetRowPicture(row.get(), "Image_typeIcon", "hero" + std::to_string(hero.Type()) + ".png");
    int32_t workText = 0;
    WarRgb workColour;
    // Fills both the text id and the colour through its reference parameters.
    hero.GetTableWorkType(workText, workColour);
    SetRowText(row.get(), "Text_work", XmlManager::Instance()->GetText(workText), ColourOf(workColour));
    SetRowText(row.get(), "Text_level", externToString(hero.level), quality);
    for (int32_t n = 0; n < 4; ++n)
        SetRowText(row.get(), "Text_attribute" + std::to_string(n), externToString(hero.GetAttribute(n, 0)), quality);
    // One soldier picture per kind the hero can lead; slots beyond them stay hidden.
    const std::vector<int>& kinds = hero.record ? hero.record->soldierKinds : std::vector<int>{};
    // The layout sets the end of the loop: it stops at the first missing picture number. With
    // kinds 2 and 0 and four slots, only slot 0 is shown; slot 1 is hidden because kinds below 1
    // do not count.
    for (size_t i = 0;; ++i) {
        auto* image = dynamic_cast<engine::ImageView*>(row->findByPath("Image_" + std::to_string(i)));
        if (!image) break;
        const bool shown = i < kinds.size() && kinds[i] >= 1;
        image->setVisible(shown);
        if (shown) image->loadTexture("soldier" + std::to_string(kinds[i]) + ".png");
    }
    return row;
}

// Has to follow every change to either list, so that the marks in the hero list agree with the
// chosen heroes.
void UiScene_CityOutArmy0::RefreshMarks() { CommonUiManager::Instance()->ListViewSet(hero_, heroGo_); }

void UiScene_CityOutArmy0::OnHeroRow(engine::Node* row) {
    WarObject* war = RunningWar();
    const WarHero* hero = war ? war->GetHero(row->getTag()) : nullptr;
    // The row may be older than the war's state, so the city, the hero and its leader are checked
    // again at the tap.
    if (!FindFriendlyCity(CityId()) || !hero || !hero->power || hero->power != war->ownPower) return;
    // The chosen heroes stay in ascending id order, each once.
    std::vector<engine::Node*> chosen = heroGo_->getItems();
    // Finds the first chosen row whose id is not below the new one. With 3 and 9 chosen, hero 7
    // goes in at index 1, while a second tap on 9 finds its own id and is ignored. With no such
    // row, the hero goes to the end.
    auto at = std::find_if(chosen.begin(), chosen.end(), [&](engine::Node* r) { return r->getTag() >= hero->id; });
    if (at != chosen.end() && (*at)->getTag() == hero->id) return;
    engine::NodePtr goRow = CloneRow(heroGoTemplate_, hero->id);
    SetRowText(goRow.get(), "Text_name", hero->record ? hero->record->name : std::string(),
               ui_text::QualityColour(hero->record ? hero->record->quality : 0));
    SetRowPicture(goRow.get(), "Image_typeIcon", "hero" + std::to_string(hero->Type()) + ".png");
    OnRowTap(*goRow, [this](engine::Node* tapped) { OnHeroGoRow(tapped); });
    heroGo_->insertCustomItem(goRow, static_cast<size_t>(at - chosen.begin()));
    RefreshMarks();
}

void UiScene_CityOutArmy0::OnHeroGoRow(engine::Node* row) {
    const long position = heroGo_->getIndex(row);
    // A row that is no longer in the list has a negative index, which must not be turned into a
    // size_t.
    if (position < 0) return;
    CommonUiManager::Instance()->ListViewSelect(row, heroGo_);
    heroGo_->removeItem(static_cast<size_t>(position));
    RefreshMarks();
}

void UiScene_CityOutArmy0::OnButton_next() {
    if (!FindFriendlyCity(CityId())) return;
    // Starting afresh drops heroes and resources left from an earlier attempt.
    makeUp_ = war::ArmyMakeUp{};
    for (engine::Node* row : heroGo_->getItems()) makeUp_.heroes.push_back(row->getTag());
    // For an ally's city the child reports at once, inside this call.
    OpenSonWith(static_cast<int>(_Son::Resources), GetOpenParams(), [] { return UiScene_CityOutArmy1::create(); });
}

void UiScene_CityOutArmy0::OnSonResult(int code, const DialogResult& result) {
    // Cancelling the child leaves this dialog open with its chosen heroes.
    if (code != static_cast<int>(_Son::Resources) || !result.confirmed) return;
    engine::NodePtr keep = self();  // the opener may remove this dialog meanwhile
    // Only the resources are replaced; the heroes stored by OnButton_next stay. The values come as
    // pairs of kind and percent, and the loop condition leaves out a last value without a partner.
    makeUp_.resources.clear();
    for (size_t i = 0; i + 1 < result.values.size(); i += 2)
        makeUp_.resources.emplace_back(result.values[i], result.values[i + 1]);
    NextGo();
}

void UiScene_CityOutArmy0::OnButton_all0() {
    makeUp_ = war::ArmyMakeUp{};
    const WarCity* city = FindFriendlyCity(CityId());
    if (!city) return;
    for (const WarHero* hero : OwnHeroesOf(*city)) makeUp_.heroes.push_back(hero->id);
    // In an ally's city only the heroes are taken. The -1 stands for no category filter.
    if (FindOwnCity(CityId())) TakeWholeStock(*city, -1);
    NextGo();
}

void UiScene_CityOutArmy0::OnButton_stock(int category) {
    makeUp_ = war::ArmyMakeUp{};
    const WarCity* city = FindOwnCity(CityId());
    if (!city) return;
    TakeWholeStock(*city, category);
    NextGo();
}

void UiScene_CityOutArmy0::TakeWholeStock(const WarCity& city, int category) {
    const XmlManager& tables = *XmlManager::Instance();
    for (const auto& [kind, amount] : city.resources) {
        const xmlWarMoney* money = tables.GetxmlWarMoney(kind);
        // Empty stocks are skipped. With a category given, kinds without a table record are
        // skipped too, as their category is unknown; with -1 they are kept.
        if (amount <= 0 || (category >= 0 && (!money || money->category != category))) continue;
        // The second value is a percentage of the stock, not an amount, so 100 means all of it.
        makeUp_.resources.emplace_back(kind, 100);
    }
}

// Up to two ready heroes of type 0 and two of type 1, with the soldiers and
// moneys their troops need: one and a half times what they can lead.
void UiScene_CityOutArmy0::OnButton_all3() {
    makeUp_ = war::ArmyMakeUp{};
    const WarCity* city = FindOwnCity(CityId());
    if (!city) return;
    int taken[2] = {0, 0};
    int64_t soldiers = 0;
    for (const WarHero* hero : OwnHeroesOf(*city)) {
        const int32_t type = hero->Type();
        // The type is tested before it is used as an index into taken, which has only two places.
        // The heroes come in ascending id, so the lowest ids of each type win.
        if (hero->workType != WarHero::WT_Normal || (type != 0 && type != 1) || taken[type] == 2) continue;
        ++taken[type];
        makeUp_.heroes.push_back(hero->id);
        // Summed in 64 bits, so that large troop limits cannot overflow before the scaling below.
        soldiers += hero->GetSoldierMax();
    }
    if (makeUp_.heroes.empty()) return;
    WarAmounts needs;
    city->GetMoneySoldierTotal(war::TruncD(1.5 * static_cast<double>(soldiers)), needs);
    for (const auto& [kind, need] : needs) {
        const int32_t stock = city->Amount(kind);
        // Turns the need into a share of the stock, cut to a whole percent. A need of 300 from a
        // stock of 1200 gives 25, and 500 from 300 gives 166, capped at 100. Without stock the
        // share is 100, which also avoids dividing by zero.
        const int32_t percent =
            stock > 0 ? std::min(100, war::TruncD(static_cast<double>(need) / stock * 100.0)) : 100;
        makeUp_.resources.emplace_back(kind, percent);
    }
    NextGo();
}

void UiScene_CityOutArmy0::NextGo() {
    // The city may have changed hands while the child was open, so it is checked once more before
    // anything is reported.
    if (!FindFriendlyCity(CityId())) return;
    // Counts the fixed head of the order together with the values for heroes and resources, so the
    // limit applies to the full order and not just the list reported below.
    const size_t orderValues = war::kCityOutArmyHead + makeUp_.ValueCount();
    if (orderValues > WarRequests::kMaxOrderValues) {
        // The order could not be sent: back to the hero choice, and say why.
        CloseSon();
        AddTips(externToSprintf(XmlManager::Instance()->GetText(WarViewText::kOrderTooLong).c_str(),
                                static_cast<int>(orderValues), static_cast<int>(WarRequests::kMaxOrderValues)),
                kRed);
        return;
    }
    // The city id leads, and AppendTo adds the heroes and resources after it.
    std::vector<int32_t> values = {CityId()};
    makeUp_.AppendTo(values);
    // Must stay the last step: the opener may remove this dialog during the call.
    ReportToOpener(DialogResult::Confirm(std::move(values)));
}
