/*
 * Lets the player pick one of his territories for a new monarch room and shows the enemy levels
 * that go with it. OpenInit clears the selection and fills the territory list from the current
 * user; selecting a row stores its id and rebuilds the level list beside it. OK and Cancel both
 * close through AnswerAndClose, and the hall that opened the dialog sends the request.
 */
#include "rooms/Room_MonarchSetDialog.h"

#include "account/UserManager.h"
#include "common_ui/DialogKeys.h"
#include "common_ui/ListRows.h"
#include "common_ui/UiText.h"
#include "data/XmlManager.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/widget.h"

namespace {
constexpr int kTextEnemyLevel = 52094;
} // namespace

std::shared_ptr<Room_MonarchSetDialog> Room_MonarchSetDialog::create() {
    auto dialog = std::make_shared<Room_MonarchSetDialog>();
    return dialog->init() ? dialog : nullptr;
}

bool Room_MonarchSetDialog::init() {
    LoadRoot("room/Room_MonarchSetDialog.csb");
    engine::Panel* b = Seek<engine::Panel>("Panel_win/Panel_b");
    Seek<engine::Button>("Button_ok", b)->addClickEventListener([this](engine::Widget* w) { onButton_ok(w); });
    Seek<engine::Button>("Button_cancel", b)->addClickEventListener([this](engine::Widget* w) {
        OnButton_cancel(w);
    });
    territories_ = Seek<engine::ListView>("ListView_table", b);
    territoryTemplate_ = Seek<engine::Panel>("Panel_table", b);
    levels_ = Seek<engine::ListView>("ListView_tips", b);
    levelTemplate_ = Seek<engine::Panel>("Panel_tips", b);
    territoryTemplate_->setVisible(false);
    levelTemplate_->setVisible(false);
    // The keys call the same handlers as the buttons, so the OK key is also ignored while nothing
    // is selected.
    BindDialogKeys(*this, [this] { OnButton_cancel(nullptr); }, [this] { onButton_ok(nullptr); });
    return true;
}

void Room_MonarchSetDialog::OpenInit() {
    // Cleared before the list is built, because selecting a row during the build sets it again.
    selectedTerritory_ = 0;
    CreateLVTerritory();
}

void Room_MonarchSetDialog::CreateLVTerritory() {
    // Both lists are emptied before the user is tested, so without a user neither keeps old rows.
    territories_->removeAllItems();
    levels_->removeAllItems();
    UserObject* user = UserManager::Instance()->Get();
    if (!user) return;
    const auto select = [this](engine::Widget* row) { LVTerritorySelectItem(row); };
    for (const auto& [id, territory] : user->territories) {
        // The value is also the key of the pattern level looked up on selection; a territory with
        // 0 is not offered.
        if (territory.value == 0) continue;
        engine::Widget* row = list_rows::Add(territories_, territoryTemplate_, id, select);
        // A territory without its data record still gets a row, with an empty name, and can be
        // chosen.
        list_rows::SetText(row, "Text_table", territory.territory ? territory.territory->name : std::string());
    }
    list_rows::ChooseFirst(territories_, select);
}

// The id is stored before the lookups. If the user, the territory or the level record is missing,
// the level list stays empty but the selection stands and OK accepts it.
void Room_MonarchSetDialog::LVTerritorySelectItem(engine::Widget* row) {
    selectedTerritory_ = row->getTag();
    levels_->removeAllItems();
    UserObject* user = UserManager::Instance()->Get();
    const UserTerritory* territory = user ? user->GetTerritory(static_cast<unsigned>(selectedTerritory_)) : nullptr;
    const xmlPatternLevel* level = territory ? XmlManager::Instance()->GetxmlPatternLevel(territory->value) : nullptr;
    if (!level) return;
    // These rows get no select callback; they are for reading only.
    for (int value : level->extraValues)
        list_rows::SetText(list_rows::Add(levels_, levelTemplate_, value), "Text_table",
                           ui_text::Format(kTextEnemyLevel, value));
}

void Room_MonarchSetDialog::onButton_ok(engine::Widget*) {
    // 0 means no selection: OK then does nothing and the dialog stays open.
    if (selectedTerritory_ == 0) return;
    AnswerAndClose(DialogResult::Confirm({selectedTerritory_}));
}

void Room_MonarchSetDialog::OnButton_cancel(engine::Widget*) {
    AnswerAndClose(DialogResult::Cancel());
}
