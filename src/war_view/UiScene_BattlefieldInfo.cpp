/*
 * Shows how a battle stands or ended, with one row for each of the two sides. OpenInit looks the
 * battle up by the id it was opened with and calls AddRow for each side, which clones the hidden
 * template and fills it. The rows are written once on opening and do not follow a battle that is
 * still going on.
 */
#include "war_view/UiScene_BattlefieldInfo.h"

#include "data/XmlManager.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "war/WarObject.h"
#include "war_view/BattleSides.h"
#include "war_view/WarDialogCity.h"

namespace {
constexpr int kTextWon = 12003;
constexpr int kTextLost = 12004;
constexpr int kTextUndecided = 12005;
} // namespace

std::shared_ptr<UiScene_BattlefieldInfo> UiScene_BattlefieldInfo::create() {
    return std::make_shared<UiScene_BattlefieldInfo>();
}

void UiScene_BattlefieldInfo::OpenInit() {
    LoadRoot("war/UiScene_BattlefieldInfo.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    Seek<engine::Button>("Button_back", win)->addClickEventListener([this](engine::Widget*) { Close(); });
    engine::Panel* section = Seek<engine::Panel>("Pane_info", win);
    list_ = Seek<engine::ListView>("ListView_info", section);
    engine::Panel* rowTemplate = Seek<engine::Panel>("Panel_info", section);
    rowTemplate->setVisible(false);

    WarObject* war = RunningWar();
    WarBattlefield* battlefield = battle::FindBattlefield(GetOpenParams().empty() ? 0 : GetOpenParams()[0]);
    // Without a war or a battle the list stays empty; the back button is bound by then.
    if (!war || !battlefield) return;
    for (int side = 0; side < 2; ++side) AddRow(*war, *battlefield, side, rowTemplate);
}

// Builds the row of one side. The power may be null: the flag and its name then keep the
// template's content, and the master's name is empty.
void UiScene_BattlefieldInfo::AddRow(WarObject& war, const WarBattlefield& battlefield, int side,
                                     engine::Node* rowTemplate) {
    engine::NodePtr row = rowTemplate->clone();
    row->setVisible(true);
    row->setTag(side);
    engine::Node* item = row.get();
    const WarPower* power = battle::SidePower(war, battlefield, side);
    if (power) {
        Seek<engine::ImageView>("Image_flag", item)->loadTexture(power->GetPowerFalgIcon());
        Seek<engine::Text>("Text_flagName", item)->setString(power->GetPowerFalgName());
    }
    const XmlManager& xml = *XmlManager::Instance();
    auto* result = Seek<engine::Text>("Text_winLost", item);
    // winnerSide is -1 while the battle is undecided, otherwise the number of the winning side.
    // With winnerSide 1, the row of side 0 says lost and that of side 1 says won. The colour goes
    // with the result, not with the player: a won row is painted kOwn even when the enemy won.
    if (battlefield.winnerSide == -1) {
        result->setString(xml.GetText(kTextUndecided));
        result->setTextColor(battle::kAlly);
    } else if (battlefield.winnerSide == side) {
        result->setString(xml.GetText(kTextWon));
        result->setTextColor(battle::kOwn);
    } else {
        result->setString(xml.GetText(kTextLost));
        result->setTextColor(battle::kEnemy);
    }
    auto* master = Seek<engine::Text>("Text_master", item);
    master->setString(power ? power->name : std::string());
    // Unlike the result, the master's name is coloured by who the power is.
    master->setTextColor(battle::SideColour(war, power));
    // Both loss lists are indexed by side, so side must be 0 or 1.
    Seek<engine::Text>("Text_lossSoldier", item)->setString(std::to_string(battlefield.soldiersLost[side]));
    Seek<engine::Text>("Text_lossHero", item)->setString(std::to_string(battlefield.heroesLost[side]));
    list_->pushBackCustomItem(row);
}
