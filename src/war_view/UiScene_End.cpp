/*
 * Shows how the war ended for each power and leads out of the war screen. OpenInit loads the
 * layout and hides the row template, then CreateLVInfo walks the running war's powers and has
 * AddRow clone and fill a row for each one it keeps. The rows are a snapshot taken on opening.
 * Without a running war the list stays empty, yet the back button still works.
 */
#include "war_view/UiScene_End.h"

#include "app/EventCode.h"
#include "app/MainEvent.h"
#include "data/XmlManager.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "war/WarObject.h"
#include "war_view/BattleSides.h"
#include "war_view/WarDialogCity.h"

namespace {

// Ties a power's state to a text id and a colour: state 4 shows text 12003 in battle::kOwn.
struct StateText {
    int32_t state;
    int text;
    engine::Color3B colour;
};
// A power's result by its state; other states keep the layout's text.
constexpr StateText kStateTexts[] = {
    {2, 50013, battle::kOwn},   // still in the war
    {3, 50012, battle::kEnemy}, // left the war
    {4, 12003, battle::kOwn},   // won
    {5, 12004, battle::kEnemy}, // lost
};

} // namespace

std::shared_ptr<UiScene_End> UiScene_End::create() { return std::make_shared<UiScene_End>(); }

void UiScene_End::OpenInit() {
    LoadRoot("war/UiScene_End.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    Seek<engine::Button>("Button_back", win)->addClickEventListener([this](engine::Widget*) { OnButton_back(); });
    engine::Panel* section = Seek<engine::Panel>("Pane_info", win);
    list_ = Seek<engine::ListView>("ListView_info", section);
    rowTemplate_ = Seek<engine::Panel>("Panel_info", section);
    rowTemplate_->setVisible(false);
    CreateLVInfo();
}

void UiScene_End::CreateLVInfo() {
    WarObject* war = RunningWar();
    if (!war) return;
    for (const auto& [id, power] : war->powers)
        if (power.kind != battle::kNeutralKind) AddRow(power);
}

void UiScene_End::AddRow(const WarPower& power) {
    engine::NodePtr row = rowTemplate_->clone();
    // The template is hidden, so its clone has to be switched on.
    row->setVisible(true);
    row->setTag(power.id);
    engine::Node* item = row.get();
    Seek<engine::ImageView>("Image_flag", item)->loadTexture(power.GetPowerFalgIcon());
    Seek<engine::Text>("Text_flagName", item)->setString(power.GetPowerFalgName());
    Seek<engine::Text>("Text_master", item)->setString(power.name);
    auto* result = Seek<engine::Text>("Text_winLost", item);
    // No state appears twice in the table, so at most one entry sets the text and colour.
    for (const StateText& entry : kStateTexts) {
        if (entry.state != power.state) continue;
        result->setString(XmlManager::Instance()->GetText(entry.text));
        result->setTextColor(entry.colour);
    }
    Seek<engine::Text>("Text_level", item)->setString(std::to_string(power.LevelId()));
    // Despite the widget names, these two texts show soldiers lost and soldiers recruited.
    Seek<engine::Text>("Text_reduceMoney", item)->setString(std::to_string(power.soldiersLost));
    Seek<engine::Text>("Text_increaseMoney", item)->setString(std::to_string(power.soldiersRecruited));
    list_->pushBackCustomItem(row);
}

void UiScene_End::OnButton_back() {
    // The null test comes first, so warKind is read only when a war exists; no war counts as a
    // room war.
    WarObject* war = RunningWar();
    // A room war goes back to the world scene, a campaign war to the monarch scene.
    const unsigned next = !war || war->warKind < 1 ? EventCode::SwitchToWorldScene : EventCode::SwitchToMonarchScene;
    // The event code sits in a local, so posting it after Close needs no member of the dialog.
    Close();
    MainEvent::Instance()->AddNews(next);
}
