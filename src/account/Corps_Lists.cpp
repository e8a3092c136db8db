/*
 * Helpers that list dialogs share for paging, colours and hero rows. Each row's tag carries its
 * record id, so LastTag reads back where the previous page ended and AddPage resumes there without
 * keeping a cursor. FillHeroItem draws a whole hero row by way of SetHeroIcon and HeroName, and
 * falls back to plain values when the hero has no static record.
 */
#include "account/Corps_Lists.h"

#include <vector>

#include "account/UserHero.h"
#include "app/ExternFormat.h"
#include "common_ui/ListRows.h"
#include "common_ui/UiText.h"
#include "data/XmlManager.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "engine/widget.h"

namespace corps_lists {

namespace {
constexpr int kTextPlus = 52063;
constexpr engine::Color3B kGreen{0, 255, 0};
constexpr engine::Color3B kYellow{255, 255, 0};
constexpr engine::Color3B kRed{255, 0, 0};
} // namespace

bool LastTag(const engine::ListView* list, int& tag) {
    if (!list || list->getItemCount() == 0) return false;
    tag = list->getItem(list->getItemCount() - 1)->getTag();
    return true;
}

void OnScrolledToBottom(engine::ListView* list, std::function<void()> more) {
    // The list keeps this listener, so whatever `more` captures must stay valid for as long as the
    // list can report scrolling.
    list->addScrollViewEventListener([more = std::move(more)](engine::ListView*, engine::ScrollEventType type) {
        if (type == engine::ScrollEventType::ScrollToBottom) more();
    });
}

engine::Color3B FillColour(float ratio) {
    // Both bounds belong to the lower colour: 0.75 is still yellow, 0.8125 is red.
    if (ratio <= 0.4f) return kGreen;
    if (ratio <= 0.8f) return kYellow;
    return kRed;
}

engine::Color3B MarkColour(bool within) { return within ? kGreen : kRed; }

std::string HeroName(int heroId) {
    const xmlHero* record = XmlManager::Instance()->GetXmlHero(heroId);
    return record ? record->name : externToString(heroId);
}

std::string HeroName(const UserHero& hero) { return hero.hero ? hero.hero->name : externToString(hero.heroId); }

void SetHeroIcon(engine::Node* row, int heroId) {
    const xmlHero* record = XmlManager::Instance()->GetXmlHero(heroId);
    auto* icon = dynamic_cast<engine::ImageView*>(row->findByPath("Image_typeIcon"));
    if (icon) icon->loadTexture(externToSprintf("hero%d.png", record ? record->type : 0), engine::TextureResType::SpriteFrame);
}

void FillHeroItem(engine::Node* row, const UserHero& hero) {
    SetHeroIcon(row, hero.heroId);
    // Without a static record the row shows the hero's id as its name, the colour of quality 0 and
    // a cost of 0.
    list_rows::SetText(row, "Text_name", HeroName(hero), ui_text::QualityColour(hero.hero ? hero.hero->quality : 0));
    list_rows::SetText(row, "Text_groupLevel", externToString(hero.hero ? hero.hero->groupCost : 0));
    const std::vector<short> attribute = hero.GetAttribute();
    for (int i = 0; i < 4; ++i) {
        const std::string n = externToString(i);
        list_rows::SetText(row, "Text_attribute" + n, externToString(attribute[UserHero::kFinal0 + i]));
        const int bonus = attribute[UserHero::kBonus0 + i];
        engine::Text* add = list_rows::Text(row, "Text_attribute" + n + "Add");
        add->setVisible(bonus != 0);
        // Text 52063 formats a positive bonus, while a negative one brings its own minus sign, so
        // -5 is written as it is.
        add->setString(bonus > 0 ? ui_text::Format(kTextPlus, bonus) : externToString(bonus));
        add->setTextColor(bonus > 0 ? kGreen : kRed);
    }
}

} // namespace corps_lists
