/*
 * Lets the player choose what fills a room slot and answers with that choice. OpenInit reads the
 * open parameters, hides the controls that the mask does not allow and fills both lists. Clicking
 * a list row only stores its tag in selectedSlot_ or selectedCorps_; the dialog answers when one
 * of the choice buttons passes its mode, and where needed the stored selection, to Answer.
 */
#include "common_ui/PowerDialog.h"

#include "account/UserManager.h"
#include "app/ExternFormat.h"
#include "common_ui/DialogKeys.h"
#include "common_ui/ListRows.h"
#include "common_ui/UiText.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/widget.h"
#include "rooms/RoomManager.h"

namespace {
// The VIP grade whose first value raises a corps's battle level.
constexpr int kBattleLevelVip = 5;
} // namespace

std::shared_ptr<PowerDialog> PowerDialog::create() {
    auto dialog = std::make_shared<PowerDialog>();
    return dialog->init() ? dialog : nullptr;
}

// Finds and wires the controls only; whatever depends on the open parameters waits for OpenInit.
bool PowerDialog::init() {
    LoadRoot("comm/PowerDialog.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    panelB_ = Seek<engine::Panel>("Panel_b", win);
    const std::pair<const char*, void (PowerDialog::*)(engine::Widget*)> buttons[] = {
        {"Button_null", &PowerDialog::OnButton_null},     {"Button_lock", &PowerDialog::OnButton_lock},
        {"Button_heroXml", &PowerDialog::OnButton_heroXml}, {"Button_power", &PowerDialog::OnButton_power},
        {"Button_corps", &PowerDialog::OnButton_corps},
    };
    for (const auto& [name, handler] : buttons)
        Seek<engine::Button>(name, panelB_)->addClickEventListener(
            [this, handler = handler](engine::Widget* w) { (this->*handler)(w); });
    Seek<engine::Button>("Button_cancel", win)->addClickEventListener([this](engine::Widget* w) {
        OnButton_cancel(w);
    });
    players_ = Seek<engine::ListView>("ListView_power", panelB_);
    playerTemplate_ = Seek<engine::Panel>("Panel_power", panelB_);
    corps_ = Seek<engine::ListView>("ListView_corps", panelB_);
    corpsTemplate_ = Seek<engine::Panel>("Panel_corps", panelB_);
    playerTemplate_->setVisible(false);
    corpsTemplate_->setVisible(false);
    // The key handler passes a null sender, so OnButton_cancel must not use its argument.
    BindDialogKeys(*this, [this] { OnButton_cancel(nullptr); });
    return true;
}

void PowerDialog::OpenInit() {
    const std::vector<int>& params = GetOpenParams();
    // A missing mask counts as 0, which hides all five choices and leaves only Cancel.
    const int mask = params.size() > 0 ? params[0] : 0;
    // Controls are hidden here but never shown again; a set bit leaves them as they are. With
    // kCampaignMask, 19, the bits 4 and 8 are missing, so the computer button, the player list and
    // the player button disappear. A name that is not found in the panel is skipped.
    auto hideUnless = [&](int bit, std::initializer_list<const char*> names) {
        if (mask & bit) return;
        for (const char* name : names)
            if (engine::Node* n = Find<engine::Node>(name, panelB_)) n->setVisible(false);
    };
    hideUnless(kEmpty, {"Button_null"});
    hideUnless(kLock, {"Button_lock"});
    hideUnless(kComputer, {"Button_heroXml"});
    hideUnless(kPlayer, {"ListView_power", "Button_power"});
    hideUnless(kCorps, {"ListView_corps", "Button_corps", "Button_territory"});
    // Both lists are filled even when hidden, so the two selections are reset on each opening.
    CreateLVPower();
    CreateLVCorps();
}

void PowerDialog::CreateLVPower() {
    const std::vector<int>& params = GetOpenParams();
    // The selection starts at the slot the dialog was opened for and keeps that id until a row is
    // chosen.
    selectedSlot_ = params.size() > 1 ? params[1] : 0;
    players_->removeAllItems();
    // The selection is read from the row's tag, so the id given to list_rows::Add below must be
    // the power id.
    const auto select = [this](engine::Widget* row) { selectedSlot_ = row->getTag(); };
    if (RoomObject* room = RoomManager::Instance()->Get()) {
        for (const auto& [powerId, power] : room->powers) {
            // Slots of other types are left out, so the list offers only powers held by players.
            // Without a room it stays empty.
            if (power.type != static_cast<int32_t>(_FightUserType::Player)) continue;
            list_rows::SetText(list_rows::Add(players_, playerTemplate_, powerId, select), "Text_table",
                               ui_text::NameWithId(power.name, power.userId));
        }
    }
    // The starting slot can be marked only after the rows exist. If no row has its id, no row is
    // marked.
    if (engine::Widget* row = list_rows::Find(players_, selectedSlot_)) list_rows::Choose(players_, row, select);
}

// The selection is cleared before the user is tested, so without a user the list is empty and the
// selection is 0, not one left from an earlier opening.
void PowerDialog::CreateLVCorps() {
    selectedCorps_ = 0;
    corps_->removeAllItems();
    UserObject* user = UserManager::Instance()->Get();
    if (!user) return;
    const auto select = [this](engine::Widget* row) { selectedCorps_ = row->getTag(); };
    for (auto& [id, corps] : user->corps) {
        engine::Widget* row = list_rows::Add(corps_, corpsTemplate_, id, select);
        list_rows::SetText(row, "Text_corps", ui_text::CorpsName(id), ui_text::CorpsColour(id));
        // The level shown is a sum: the corps's own battle level plus what IsGetVip returns for
        // the VIP grade.
        list_rows::SetText(row, "Text_level",
                           externToString(corps.GetFundsBattleLevel() + user->IsGetVip(kBattleLevelVip, 0)));
        list_rows::SetText(row, "Text_fire", externToString(corps.GetFire()));
    }
    // The same select function is handed over, so that the first row's id can become the selection
    // without a click.
    list_rows::ChooseFirst(corps_, select);
}

// The power id is read again from the open parameters and not from selectedSlot_, which a click in
// the player list changes. Opened for slot 3 with row 5 chosen, Button_power answers 3, the player
// mode and 5.
void PowerDialog::Answer(int mode, int argument) {
    const std::vector<int>& params = GetOpenParams();
    const int powerId = params.size() > 1 ? params[1] : 0;
    AnswerAndClose(DialogResult::Confirm({powerId, mode, argument}));
}

// Empty, lock and computer need no list selection, so their argument is 0; the player and corps
// buttons send the stored id.
void PowerDialog::OnButton_null(engine::Widget*) { Answer(static_cast<int>(SlotMode::Empty), 0); }
void PowerDialog::OnButton_lock(engine::Widget*) { Answer(static_cast<int>(SlotMode::Lock), 0); }
void PowerDialog::OnButton_heroXml(engine::Widget*) { Answer(static_cast<int>(SlotMode::Computer), 0); }
void PowerDialog::OnButton_power(engine::Widget*) { Answer(static_cast<int>(SlotMode::Player), selectedSlot_); }
void PowerDialog::OnButton_corps(engine::Widget*) { Answer(static_cast<int>(SlotMode::Corps), selectedCorps_); }
void PowerDialog::OnButton_cancel(engine::Widget*) { Close(); }
