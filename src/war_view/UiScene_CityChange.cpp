/*
 * Fills a list with the powers friendly to the player's own and turns the chosen row into a
 * hand-over order. OpenInit builds the rows once from the running war, each tagged with its
 * power's id. A touch copies that tag into selectedPower_, which OnButton_ok reads when it builds
 * the order.
 */
#include "war_view/UiScene_CityChange.h"

#include <string>
#include <vector>

#include "app/CommonUiManager.h"
#include "app/ExternFormat.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/widget.h"
#include "war/WarObject.h"
#include "war/WarOrders.h"
#include "war_view/WarDialogCity.h"
#include "war_view/WarDialogRows.h"
#include "war_view/WarRequests.h"

using namespace wardialog;

std::shared_ptr<UiScene_CityChange> UiScene_CityChange::create() {
    auto dialog = std::make_shared<UiScene_CityChange>();
    return dialog->init() ? dialog : nullptr;
}

bool UiScene_CityChange::init() {
    LoadRoot("war/UiScene_CityChange.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    Seek<engine::Button>("Button_back", win)->addClickEventListener([this](engine::Widget*) { Close(); });
    Seek<engine::Button>("Button_ok", win)->addClickEventListener([this](engine::Widget*) { OnButton_ok(); });
    engine::Panel* section = Seek<engine::Panel>("Pane_master", win);
    master_ = Seek<engine::ListView>("ListView_master", section);
    masterTemplate_ = Seek<engine::Panel>("Panel_master", section);
    masterTemplate_->setVisible(false);
    return true;
}

void UiScene_CityChange::OpenInit() { CreateLVMaster(); }

void UiScene_CityChange::CreateLVMaster() {
    master_->removeAllItems();
    WarObject* war = RunningWar();
    // With no running war, or once the city is no longer the player's, the list stays empty: the
    // old rows are already gone.
    if (!war || !FindOwnCity(CityId())) return;
    for (const auto& [id, power] : war->powers) {
        // The own power is found by address, as ownPower points at an entry of this same map. It
        // is left out because a city cannot usefully be handed to its present holder.
        if (&power == war->ownPower || !war->IsPowerFF(&power, war->ownPower)) continue;
        engine::NodePtr row = CloneRow(masterTemplate_, id);
        SetRowPicture(row.get(), "Image_flag", power.GetPowerFalgIcon());
        SetRowText(row.get(), "Text_flagName", power.GetPowerFalgName());
        SetRowText(row.get(), "Text_master", power.name, kYellow);
        SetRowText(row.get(), "Text_cityNum", externToString(power.GetCityTotal()));
        SetRowText(row.get(), "Text_heroNum", externToString(static_cast<int>(power.heroIds.size())));
        SetRowText(row.get(), "Text_soldierNum", externToString(power.GetMoneySoldierTotal()));
        if (auto* widget = dynamic_cast<engine::Widget*>(row.get())) {
            // Any touch on a row chooses its power.
            widget->addTouchEventListener([this](engine::Widget* sender, engine::TouchEventType) {
                // ListViewSelect only deals with the list's display; the choice that counts is the
                // tag stored next.
                CommonUiManager::Instance()->ListViewSelect(sender, master_);
                selectedPower_ = sender->getTag();
            });
        }
        master_->pushBackCustomItem(row);
    }
}

void UiScene_CityChange::OnButton_ok() {
    // Ownership is checked again because the war goes on while the dialog is open. If the city was
    // lost meanwhile, no order goes out, but the dialog still closes.
    if (FindOwnCity(CityId())) WarRequests::SendOrder(war::HandOverOrder(CityId(), selectedPower_));
    Close();
}
