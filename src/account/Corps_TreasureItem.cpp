/*
 * Draws one treasure row and reports the grade it was drawn with. GradeOf asks UserManager for the
 * grade that applies to this user, and FillTreasureItem combines it with the class treasure's own
 * data and the carrying hero. The result is returned so that a caller can go on using the grade,
 * for a price for example.
 */
#include "account/Corps_TreasureItem.h"

#include "account/ClassTreasureView.h"
#include "account/Corps_Lists.h"
#include "account/UserManager.h"
#include "app/ExternFormat.h"
#include "common_ui/ListRows.h"
#include "common_ui/UiText.h"
#include "data/XmlManager.h"
#include "engine/widget.h"

namespace corps_lists {

namespace {
constexpr int kTextUnknownTreasure = 52049;
constexpr int kUnknownCode = 999;
constexpr engine::Color3B kRed{255, 0, 0};
} // namespace

TreasureGrade GradeOf(const UserObject& user, const UserTreasure& treasure) {
    TreasureGrade out;
    float factor = 0;
    // The lookup writes the grade straight into `out` through its parameter; the factor is needed
    // for the call but not used. A null result means unknown, and then `grade` should not be
    // relied on.
    const ClassTreasureObject* classTreasure =
        UserManager::Instance()->GetClassTreasureQuality(user.userId, treasure.classTreasureId, out.grade, factor);
    out.known = classTreasure != nullptr;
    out.skill = classTreasure ? classTreasure->skill : nullptr;
    return out;
}

TreasureGrade FillTreasureItem(engine::Node* row, const UserObject& user, const UserTreasure& treasure) {
    const TreasureGrade g = GradeOf(user, treasure);
    const ClassTreasureObject* classTreasure = UserManager::Instance()->GetClassTreasure(treasure.classTreasureId);
    auto* icon = dynamic_cast<engine::ImageView*>(row->findByPath("Image_icon"));
    // Two separate lookups feed the row, and both must succeed because the other branch reads
    // through classTreasure.
    if (!g.known || !classTreasure) {
        list_rows::SetText(row, "Text_code", externToString(kUnknownCode), kRed);
        list_rows::SetText(row, "Text_userId", ui_text::Get(kTextUnknownTreasure), kRed);
        list_rows::SetText(row, "Text_skillName", "");
        if (icon) icon->setVisible(false);
    } else {
        // Only the colour uses the clamped grade; the returned one is unchanged.
        const engine::Color3B colour = ui_text::QualityColour(ui_text::ClampQuality(g.grade));
        list_rows::SetText(row, "Text_code", externToString(classTreasure->code), colour);
        list_rows::SetText(row, "Text_userId", ui_text::NameWithId(classTreasure->name, classTreasure->creator), colour);
        list_rows::SetText(row, "Text_skillName", g.skill ? g.skill->name : "", colour);
        class_treasure_view::SetIcon(icon, g.skill);
    }
    const int carrierId = user.GetTreasureHero(treasure.id);
    const auto carrier = user.heroes.find(carrierId);
    // Id 0 stands for no carrier. A carrier missing from the user's heroes also leaves the name
    // blank, which keeps the end iterator from being read.
    if (carrierId != 0 && carrier != user.heroes.end())
        list_rows::SetText(row, "Text_hero", HeroName(carrier->second),
                           ui_text::QualityColour(carrier->second.hero ? carrier->second.hero->quality : 0));
    else
        list_rows::SetText(row, "Text_hero", "");
    return g;
}

} // namespace corps_lists
