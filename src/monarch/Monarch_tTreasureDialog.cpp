/*
 * Works in two passes over the class treasures: the first gathers the weight of each one tied to
 * the territory, the second makes a row for each with its share. They can't be merged, because a
 * share depends on the weights of all the treasures. The dialog only informs: both buttons and
 * both keys close it, and no request is sent.
 */
#include "monarch/Monarch_tTreasureDialog.h"

#include <vector>

#include "account/UserManager.h"
#include "app/ExternFormat.h"
#include "common_ui/DialogKeys.h"
#include "common_ui/ListRows.h"
#include "common_ui/UiText.h"
#include "data/XmlUnitRecords.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "monarch/MonarchRules.h"

namespace {
constexpr int kTextShare = 52147;
constexpr int kTextExplanation = 52082;
} // namespace

std::shared_ptr<Monarch_tTreasureDialog> Monarch_tTreasureDialog::create() {
    auto dialog = std::make_shared<Monarch_tTreasureDialog>();
    return dialog->init() ? dialog : nullptr;
}

bool Monarch_tTreasureDialog::init() {
    LoadRoot("monarch/Monarch_tTreasureDialog.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    engine::Panel* b = Seek<engine::Panel>("Panel_b", win);
    Seek<engine::Button>("Button_ok", b)->addClickEventListener([this](engine::Widget*) { Close(); });
    Seek<engine::Button>("Button_cancel", b)->addClickEventListener([this](engine::Widget*) { Close(); });
    list_ = Seek<engine::ListView>("ListView_select", b);
    rowTemplate_ = Seek<engine::Panel>("Panel_select", b);
    rowTemplate_->setVisible(false);
    Seek<engine::Text>("Text_tips", b)->setString(ui_text::Get(kTextExplanation));
    // There is nothing to confirm or cancel, so both key handlers do the same.
    BindDialogKeys(*this, [this] { Close(); }, [this] { Close(); });
    return true;
}

void Monarch_tTreasureDialog::OpenInit() {
    // Emptied first, so that opening again does not append to the earlier rows.
    list_->removeAllItems();
    const std::vector<int>& params = GetOpenParams();
    const int territory = params.empty() ? 0 : params[0];
    UserManager& users = *UserManager::Instance();
    std::vector<monarch_rules::TreasureShare> shares;
    for (const auto& [id, treasure] : users.classTreasures)
        if (treasure.IsTerritory(territory))
            shares.push_back({id, monarch_rules::TreasureWeight(treasure.grade)});
    const int owner = users.GetOwnUserId();
    for (const monarch_rules::TreasureShare& share : shares) {
        // Both are output arguments of the lookup and start at 0 for every treasure, so no value
        // carries over from the previous row. Only the grade is used.
        int grade = 0;
        float factor = 0;
        const ClassTreasureObject* treasure = users.GetClassTreasureQuality(owner, share.classTreasureId, grade, factor);
        // A treasure the lookup does not return gets no row, but its weight remains in shares and
        // still counts in the other percentages.
        if (!treasure) continue;
        // The creator's own treasure shows a grade higher, at most the top one.
        const engine::Color3B colour = ui_text::QualityColour(ui_text::ClampQuality(grade));
        engine::Widget* row = list_rows::Add(list_, rowTemplate_, share.classTreasureId);
        // Without a skill the row keeps the template's icon and name; its share is written all the
        // same.
        if (treasure->skill) {
            if (auto* icon = dynamic_cast<engine::ImageView*>(list_rows::Widget(row, "Image_icon")))
                icon->loadTexture(externToSprintf("treasureIcon/icon_%d.jpg", treasure->skill->value7),
                                  engine::TextureResType::SpriteFrame);
            list_rows::SetText(row, "Text_table0", treasure->skill->name, colour);
        }
        const float percent = static_cast<float>(monarch_rules::SharePercent(share, shares));
        // The text itself is the format string and must hold exactly one floating-point
        // placeholder for percent.
        list_rows::SetText(row, "Text_table1", externToSprintf(ui_text::Get(kTextShare).c_str(), percent), colour);
    }
}
