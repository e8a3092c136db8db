/*
 * Shows the powers of the running war in two lists, one for team 0 and one for team 1. OpenInit
 * binds the widgets and hides the row template, then CreateLVPower picks the list by team number
 * and PowerRow builds the row. Within a row the texts come first and the colour of the power's
 * type is laid over most of them afterwards.
 */
#include "war_view/UiScene_PowerInfo.h"

#include <optional>

#include "app/CommonUiManager.h"
#include "app/ExternFormat.h"
#include "data/XmlManager.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "war/WarObject.h"
#include "war_view/BattleSides.h"
#include "war_view/WarDialogCity.h"

namespace {

// This format takes two strings, the player's name and user id; the four below each take one int
// through Format.
constexpr int kTextUserInfo = 51016;
constexpr int kTextGroupLevel = 51039;
constexpr int kTextTreasureLevel = 52045;
constexpr int kTextLevel = 51028;
constexpr int kTextSamsaraEffect = 10000;
// The same state 3 that UiScene_End shows as having left the war.
constexpr int32_t kStateLeft = 3;

struct TypeText {
    int text;
    engine::Color3B colour;
};

// The text and colour of a power type; other types keep the layout's.
std::optional<TypeText> TypeTextOf(int32_t powerType) {
    // Types 3 and 4 look alike on screen; a type such as 5 yields no value, and PowerRow then
    // leaves the type text and colours alone.
    switch (powerType) {
    case 0: return TypeText{51019, {255, 255, 255}};
    case 1: return TypeText{51020, {128, 128, 128}};
    case 2: return TypeText{51021, {255, 127, 0}};
    case 3:
    case 4: return TypeText{51022, {100, 100, 255}};
    default: return std::nullopt;
    }
}

// The text must be a format for exactly one int, as value is the sole argument.
std::string Format(int text, int value) {
    return externToSprintf(XmlManager::Instance()->GetText(text).c_str(), value);
}

} // namespace

std::shared_ptr<UiScene_PowerInfo> UiScene_PowerInfo::create() { return std::make_shared<UiScene_PowerInfo>(); }

void UiScene_PowerInfo::OpenInit() {
    LoadRoot("war/UiScene_PowerInfo.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    Seek<engine::Button>("Button_back", win)->addClickEventListener([this](engine::Widget*) { Close(); });
    engine::Panel* panelB = Seek<engine::Panel>("Panel_b", win);
    teams_[0] = Seek<engine::ListView>("ListView_powerGroup0", panelB);
    teams_[1] = Seek<engine::ListView>("ListView_powerGroup1", panelB);
    rowTemplate_ = Seek<engine::Panel>("Panel_power", panelB);
    rowTemplate_->setVisible(false);
    CreateLVPower();
}

void UiScene_PowerInfo::CreateLVPower() {
    // Emptied before the war is checked, so a repeated call never doubles rows and a missing war
    // leaves both lists blank.
    for (engine::ListView* list : teams_) list->removeAllItems();
    WarObject* war = RunningWar();
    if (!war) return;
    for (const auto& [id, power] : war->powers) {
        // The team number indexes teams_, which has two entries, so the test also keeps the access
        // below in bounds.
        if (power.kind == battle::kNeutralKind || (power.team != 0 && power.team != 1)) continue;
        teams_[power.team]->pushBackCustomItem(PowerRow(power));
    }
}

engine::NodePtr UiScene_PowerInfo::PowerRow(const WarPower& power) {
    engine::NodePtr row = rowTemplate_->clone();
    row->setVisible(true);
    row->setTag(power.id);
    engine::Node* item = row.get();
    auto text = [&](const char* name) { return Seek<engine::Text>(name, item); };
    const XmlManager& xml = *XmlManager::Instance();
    text("Text_userInfo")
        ->setString(externToSprintf(xml.GetText(kTextUserInfo).c_str(), power.name.c_str(),
                                    std::to_string(power.userId).c_str()));
    Seek<engine::ImageView>("Image_flag", item)->loadTexture(power.GetPowerFalgIcon());
    text("Text_flagName")->setString(power.GetPowerFalgName());
    text("Text_groupLevel")->setString(Format(kTextGroupLevel, power.groupLevel));
    text("Text_treasuretLevel")->setString(Format(kTextTreasureLevel, power.treasureLevel));
    text("Text_level")->setString(Format(kTextLevel, power.LevelId()));
    if (power.samsara) {
        auto* name = text("Text_samsaraName");
        name->setString(power.samsara->name);
        name->setTextColor(CommonUiManager::Instance()->QualityText(power.samsaraQuality));
        // The division drops the remainder: a level of 250 is shown as 2, and 99 as 0.
        text("Text_samsaraEffect")->setString(Format(kTextSamsaraEffect, power.samsaraLevel / 100));
    } else {
        // A clone starts with the template's texts, so they are cleared for a power without a
        // samsara.
        text("Text_samsaraName")->setString("");
        text("Text_samsaraEffect")->setString("");
    }
    if (std::optional<TypeText> type = TypeTextOf(power.powerType)) {
        text("Text_powerType")->setString(xml.GetText(type->text));
        // Text_samsaraName is left out so that it keeps its quality colour.
        for (const char* name :
             {"Text_userInfo", "Text_powerType", "Text_groupLevel", "Text_treasuretLevel", "Text_level",
              "Text_samsaraEffect"})
            text(name)->setTextColor(type->colour);
    }
    // Set both ways, so the layout's own visibility does not matter.
    text("Text_surrender")->setVisible(power.state == kStateLeft);
    return row;
}
