/*
 * Loads the dialog shown during a march and turns its back button into a cancel report; the dialog
 * does not close itself, and create returns null when init fails.
 */
#include "war_view/UiScene_ArmyMove.h"

#include "engine/controls.h"
#include "engine/widget.h"

std::shared_ptr<UiScene_ArmyMove> UiScene_ArmyMove::create() {
    auto dialog = std::make_shared<UiScene_ArmyMove>();
    return dialog->init() ? dialog : nullptr;
}

bool UiScene_ArmyMove::init() {
    LoadRoot("war/UiScene_ArmyMove.csb");
    Seek<engine::Panel>("Panel_win");
    Seek<engine::Button>("Button_back")->addClickEventListener([this](engine::Widget* w) { OnButton_back(w); });
    return true;
}

void UiScene_ArmyMove::OnButton_back(engine::Widget*) {
    // The map view closes this dialog on the report.
    ReportToOpener(DialogResult::Cancel());
}
