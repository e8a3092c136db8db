/*
 * Turns a set of hero ids into the figures and widgets the samsara screens share. Summarise()
 * makes one pass over the set, and its Summary feeds ShowTypeCounts() and ShowCostLine(), so both
 * display the same count. Overlap() does the matching for a corps, and its result goes to
 * FillCorpsOverlap() or, as the share of a whole skill, to CorpsShareLine(). The functions hold no
 * state; they read the player's record and the XML data on each call.
 */
#include "account/Samsara_HeroSet.h"

#include <string>

#include "account/CorpsRules.h"
#include "account/Corps_Lists.h"
#include "account/UserManager.h"
#include "app/ExternFormat.h"
#include "common_ui/ListRows.h"
#include "common_ui/UiText.h"
#include "data/XmlManager.h"
#include "engine/text.h"

namespace samsara_view {

namespace {
constexpr int kTextCostLine = 52165;
constexpr int kTextCorpsShare = 52167;
constexpr engine::Color3B kBusy{0, 0, 0};
} // namespace

Summary Summarise(const UserObject& user, const std::map<int, int>& heroes) {
    Summary s;
    for (const auto& [heroId, unused] : heroes) {
        ++s.count;
        // Ownership is decided before the data lookup, so owned + notOwned equals count even when
        // an id has no record; such an id adds nothing to types or cost.
        ++(user.heroes.count(heroId) ? s.owned : s.notOwned);
        const xmlHero* record = XmlManager::Instance()->GetXmlHero(heroId);
        if (!record) continue;
        // The range check keeps a type outside 0..3 from indexing past the array; the hero's cost
        // is still added.
        if (record->type >= 0 && record->type < 4) ++s.types[record->type];
        s.cost += record->groupCost;
    }
    return s;
}

void ShowTypeCounts(engine::Node* panel, const Summary& summary) {
    for (int t = 0; t < 4; ++t) list_rows::SetText(panel, "Text_num" + externToString(t), externToString(summary.types[t]));
}

void ShowCostLine(engine::Text* text, const Summary& summary) {
    // The text is a printf-style pattern, so its conversions must match these five arguments in
    // this order. For ten heroes GetSamsaraEffect() returns 6274, and the integer division shows
    // 62.
    text->setString(externToSprintf(ui_text::Get(kTextCostLine).c_str(), summary.owned, summary.notOwned, summary.cost,
                                    corps_rules::kGroupCostLimit, UserManager::GetSamsaraEffect(summary.count) / 100));
    text->setTextColor(corps_lists::MarkColour(summary.cost <= corps_rules::kGroupCostLimit));
}

std::string CorpsShareLine(int inCorps, int total) {
    return ui_text::Format(kTextCorpsShare, inCorps, total, UserManager::GetSamsaraEffect(inCorps) / 100);
}

void FillHeroCell(engine::Node* cell, const UserObject& user, int heroId) {
    corps_lists::SetHeroIcon(cell, heroId);
    const auto own = user.heroes.find(heroId);
    const xmlHero* record = XmlManager::Instance()->GetXmlHero(heroId);
    const bool shown = own != user.heroes.end() && own->second.state == 0;
    list_rows::SetText(cell, "Text_name", corps_lists::HeroName(heroId),
                       shown ? ui_text::QualityColour(record ? record->quality : 0) : kBusy);
}

int Overlap(const UserCorps& corps, const std::map<int, int>& heroes) {
    int n = 0;
    for (const auto& [heroId, unused] : heroes) {
        const auto it = corps.heroes.find(heroId);
        // A corps keeps unowned heroes under their id with a null pointer, so finding the key is
        // not enough to count one.
        if (it != corps.heroes.end() && it->second != nullptr) ++n;
    }
    return n;
}

void FillCorpsOverlap(engine::Node* row, int corpsId, int overlap) {
    list_rows::SetText(row, "Text_corps", ui_text::CorpsName(corpsId), ui_text::CorpsColour(corpsId));
    list_rows::SetText(row, "Text_overlap", externToString(overlap), corps_lists::MarkColour(overlap == 0));
}

} // namespace samsara_view
