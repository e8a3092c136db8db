#include "common_ui/RewardRow.h"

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

engine::ImageView* Icon(engine::Node* row) {
    return dynamic_cast<engine::ImageView*>(list_rows::Widget(row, "Image_icon"));
}
} // namespace

void Fill(engine::Node* row, int kind, int id, int amount) {
    switch (kind) {
    case kMoney:
        if (auto* icon = Icon(row))
            icon->loadTexture(externToSprintf("mMoney%d.png", id),
                              engine::TextureResType::SpriteFrame);
        list_rows::SetText(row, "Text_num", externToString(amount));
        break;
    case kClassTreasure: {
        const ClassTreasureObject* treasure = UserManager::Instance()->GetClassTreasure(id);
        if (!treasure || !treasure->skill) {
            list_rows::Widget(row, "Image_icon")->setVisible(false);
            list_rows::SetText(row, "Text_num", ui_text::Get(kTextUnknownTreasure), kRed);
            break;
        }
        if (auto* icon = Icon(row))
            icon->loadTexture(externToSprintf("treasureIcon/icon_%d.jpg", treasure->skill->value7),
                              engine::TextureResType::SpriteFrame);
        list_rows::SetText(row, "Text_num", externToString(amount));
        break;
    }
    case kVipPoints:
        if (auto* icon = Icon(row)) icon->loadTexture("vip.png");
        list_rows::SetText(row, "Text_num", externToString(amount));
        break;
    default:
        break;
    }
}

} // namespace reward_row
