/*
 * Fills the icon and the amount label of one row according to the reward's kind and reports which
 * case applied. The integer overload only writes the amount as text and forwards it, so the kinds
 * are handled in one place.
 */
#include "common_ui/RewardRow.h"

#include "account/MailRewards.h"
#include "account/UserManager.h"
#include "app/ExternFormat.h"
#include "common_ui/ListRows.h"
#include "common_ui/UiText.h"
#include "data/XmlUnitRecords.h"
#include "engine/widget.h"

namespace reward_row {

namespace {
constexpr int kTextUnknownTreasure = 52049;
constexpr engine::Color3B kRed{255, 0, 0};

// The cast gives null when the widget is not an image; the callers then skip the picture but still
// write the amount.
engine::ImageView* Icon(engine::Node* row) {
    return dynamic_cast<engine::ImageView*>(list_rows::Widget(row, "Image_icon"));
}
} // namespace

Shown Fill(engine::Node* row, int kind, int id, int amount) { return Fill(row, kind, id, externToString(amount)); }

Shown Fill(engine::Node* row, int kind, int id, const std::string& amountText) {
    switch (kind) {
    case kRewardMoney:
        // For money the id is part of the frame name: id 2 loads "mMoney2.png".
        if (auto* icon = Icon(row))
            icon->loadTexture(externToSprintf("mMoney%d.png", id), engine::TextureResType::SpriteFrame);
        list_rows::SetText(row, "Text_num", amountText);
        return Shown::kItem;
    case kRewardClassTreasure: {
        const ClassTreasureObject* treasure = UserManager::Instance()->GetClassTreasure(id);
        // Both pointers must be tested, because the icon's number is read through the skill
        // further down.
        if (!treasure || !treasure->skill) {
            // The amount is not shown in this case. Fill does not make the icon visible again, so
            // it expects a fresh row.
            list_rows::Widget(row, "Image_icon")->setVisible(false);
            list_rows::SetText(row, "Text_num", ui_text::Get(kTextUnknownTreasure), kRed);
            return Shown::kUnknownTreasure;
        }
        if (auto* icon = Icon(row))
            icon->loadTexture(externToSprintf("treasureIcon/icon_%d.jpg", treasure->skill->value7),
                              engine::TextureResType::SpriteFrame);
        list_rows::SetText(row, "Text_num", amountText);
        return Shown::kItem;
    }
    case kRewardVip:
        if (auto* icon = Icon(row)) icon->loadTexture("vip.png");
        list_rows::SetText(row, "Text_num", amountText);
        return Shown::kItem;
    default:
        // Nothing in the row is touched, so the return value is the caller's only sign of an
        // unhandled kind.
        return Shown::kUnknownKind;
    }
}

} // namespace reward_row
