/*
 * Edits a city's standing instructions: what to build, what to recruit, and which shares of money
 * and soldiers to ship to which city. OpenInit copies the city's settings into agent_, and the
 * taps change only this copy. CreateLVAgent0 fills the building and recruiting lists,
 * CreateLVAgent1 the shipment sliders and the target cities. Nothing reaches the war until
 * OnButton_ok sends the whole copy as one order; closing with the back button drops the changes.
 * Most handlers first check that the city is still the player's own.
 */
#include "war_view/UiScene_CityAgent.h"

#include <string>
#include <vector>

#include "app/CommonUiManager.h"
#include "app/ExternFormat.h"
#include "data/XmlManager.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/widget.h"
#include "war/WarObject.h"
#include "war/WarOrders.h"
#include "war_view/WarDialogCity.h"
#include "war_view/WarDialogRows.h"
#include "war_view/WarRequests.h"

using namespace wardialog;

namespace {

constexpr int kTextOutOf = 51015;

}  // namespace

std::shared_ptr<UiScene_CityAgent> UiScene_CityAgent::create() {
    // The widgets are bound here, before OpenInit runs, so OpenInit can rely on the list and
    // template pointers.
    auto dialog = std::make_shared<UiScene_CityAgent>();
    return dialog->init() ? dialog : nullptr;
}

bool UiScene_CityAgent::init() {
    LoadRoot("war/UiScene_Agent.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    Seek<engine::Button>("Button_back", win)->addClickEventListener([this](engine::Widget*) { Close(); });
    Seek<engine::Button>("Button_ok", win)->addClickEventListener([this](engine::Widget*) { OnButton_ok(); });
    engine::Panel* builds = Seek<engine::Panel>("Panel_agent0_0", win);
    entryTemplate_ = Seek<engine::Panel>("Panel_interior", builds);
    building_ = Seek<engine::ListView>("ListView_building", builds);
    buildingAgent_ = Seek<engine::ListView>("ListView_buildingAgent", builds);
    engine::Panel* recruits = Seek<engine::Panel>("Panel_agent0_1", win);
    recruit_ = Seek<engine::ListView>("ListView_recruit", recruits);
    recruitAgent_ = Seek<engine::ListView>("ListView_recruitAgent", recruits);
    engine::Panel* shipments = Seek<engine::Panel>("Panel_agent1", win);
    moneyTemplate_ = Seek<engine::Panel>("Panel_money", shipments);
    money_ = Seek<engine::ListView>("ListView_money", shipments);
    soldier_ = Seek<engine::ListView>("ListView_soldier", shipments);
    cityTemplate_ = Seek<engine::Panel>("Panel_city", shipments);
    city_ = Seek<engine::ListView>("ListView_city", shipments);
    sliders_.BindCategoryButtons(Seek<engine::Button>("Button_money0", shipments),
                                 Seek<engine::Button>("Button_money1", shipments),
                                 Seek<engine::Button>("Button_soldier0", shipments),
                                 Seek<engine::Button>("Button_soldier1", shipments));
    Seek<engine::Button>("Button_city0", shipments)->addClickEventListener([this](engine::Widget*) {
        OnButton_city0();
    });
    // The three templates are only patterns for cloning and are not shown themselves.
    for (engine::Node* rowTemplate : {entryTemplate_, moneyTemplate_, cityTemplate_}) rowTemplate->setVisible(false);
    return true;
}

// Emptied first, so that nothing from an earlier opening remains when the city cannot be found.
void UiScene_CityAgent::OpenInit() {
    agent_.Empty();
    const WarCity* city = FindOwnCity(CityId());
    if (!city) return;  // gone before the dialog opened: it shows nothing
    city->CopyAgent(agent_);
    CreateLVAgent0(*city);
    CreateLVAgent1();
}

// Makes the row used on both sides, for the choices and for the orders. The id goes to CloneRow
// and comes back as the row's tag in the tap handlers. An id missing from the tables gives a row
// with an empty name and picture.
engine::NodePtr UiScene_CityAgent::EntryRow(Entry entry, int32_t id) const {
    engine::NodePtr row = CloneRow(entryTemplate_, id);
    const XmlManager& tables = *XmlManager::Instance();
    if (entry == Entry::Building) {
        const xmlBuilding* building = tables.GetXmlBuilding(id);
        SetRowText(row.get(), "Text_name", building ? building->name : std::string());
        SetRowPicture(row.get(), "Image_icon", building ? building->icon : std::string());
    } else {
        const xmlWarMoney* kind = tables.GetxmlWarMoney(id);
        SetRowText(row.get(), "Text_name", kind ? kind->name : std::string());
        SetRowPicture(row.get(), "Image_icon", kind ? kind->icon : std::string());
    }
    return row;
}

// Fills two pairs of lists in the same way: on the left what the city offers, on the right what
// has been ordered. A tap on a choice adds an order, a tap on an order removes it.
void UiScene_CityAgent::CreateLVAgent0(const WarCity& city) {
    // Generic in ids because buildings and recruitKinds need not share a type; only the key of
    // each entry is used.
    auto fill = [this](Entry entry, engine::ListView* choices, engine::ListView* orders, const auto& ids,
                       const std::vector<int32_t>& chosen) {
        choices->removeAllItems();
        for (const auto& [id, unused] : ids) {
            engine::NodePtr row = EntryRow(entry, id);
            OnRowTap(*row, [this, entry](engine::Node* tapped) { OnChoiceRow(entry, tapped->getTag()); });
            choices->pushBackCustomItem(row);
        }
        orders->removeAllItems();
        for (int32_t id : chosen) {
            engine::NodePtr row = EntryRow(entry, id);
            OnRowTap(*row, [this, entry](engine::Node* tapped) { OnOrderRow(entry, tapped); });
            orders->pushBackCustomItem(row);
        }
    };
    fill(Entry::Building, building_, buildingAgent_, city.buildings, agent_.builds);
    fill(Entry::Recruit, recruit_, recruitAgent_, city.recruitKinds, agent_.recruits);
}

// Appends to the list and to its view together. OnOrderRow relies on row i of the view standing
// for entry i of the list, so neither may be changed alone.
void UiScene_CityAgent::OnChoiceRow(Entry entry, int32_t id) {
    if (!FindOwnCity(CityId())) return;
    std::vector<int32_t>& list = entry == Entry::Building ? agent_.builds : agent_.recruits;
    // A full list ignores further taps.
    if (list.size() >= kListLimit) return;
    list.push_back(id);
    engine::NodePtr row = EntryRow(entry, id);
    OnRowTap(*row, [this, entry](engine::Node* tapped) { OnOrderRow(entry, tapped); });
    (entry == Entry::Building ? buildingAgent_ : recruitAgent_)->pushBackCustomItem(row);
}

// Removes an order by its position, not its id, since the same id may be ordered several times.
// With builds 3, 5, 3, a tap on the last row removes entry 2 and leaves 3, 5.
void UiScene_CityAgent::OnOrderRow(Entry entry, engine::Node* row) {
    if (!FindOwnCity(CityId())) return;
    engine::ListView* view = entry == Entry::Building ? buildingAgent_ : recruitAgent_;
    std::vector<int32_t>& list = entry == Entry::Building ? agent_.builds : agent_.recruits;
    const long position = view->getIndex(row);
    // Rejects a row the view does not find and a position beyond the list.
    if (position < 0 || static_cast<size_t>(position) >= list.size()) return;
    // The position was taken before either side changed, so it is valid for both removals.
    list.erase(list.begin() + position);
    view->removeItem(static_cast<size_t>(position));
}

// Sets up the sliders and lists the player's cities as shipment targets. The sliders get
// UpdateLVMoney as a callback, so the percentages are rewritten when they report a change.
void UiScene_CityAgent::CreateLVAgent1() {
    sliders_.Create(moneyTemplate_, money_, soldier_, agent_.shipments, [this] { UpdateLVMoney(); });
    city_->removeAllItems();
    // Stays null when no target is set or the target is no longer among the player's cities; no
    // row is then selected.
    engine::Node* target = nullptr;
    if (WarObject* war = RunningWar()) {
        for (const auto& [id, city] : war->Cities()) {
            // Without the first test, a null own power would match cities that belong to nobody.
            if (!war->ownPower || city.power != war->ownPower) continue;
            engine::NodePtr row = CloneRow(cityTemplate_, id);
            SetRowText(row.get(), "Text_city", city.name);
            // A city of kind 2 shows "cityInfo0_2.png".
            SetRowPicture(row.get(), "Image_icon", "cityInfo0_" + std::to_string(city.KindId()) + ".png");
            OnRowTap(*row, [this](engine::Node* tapped) { OnCityRow(tapped); });
            if (id == agent_.targetCity) target = row.get();
            city_->pushBackCustomItem(row);
        }
    }
    CommonUiManager::Instance()->ListViewSelect(target, city_);
    // Writes the first percentages, as the rows have just been created.
    UpdateLVMoney();
}

// Rewrites the number in each row of both shipment lists. The row's tag tells the sliders which
// percentage is meant, and a share of 40 is formatted as 40 out of 100.
void UiScene_CityAgent::UpdateLVMoney() {
    const std::string format = XmlManager::Instance()->GetText(kTextOutOf);
    for (engine::ListView* list : {money_, soldier_})
        ForEachRow(list, [&](engine::Node& row) {
            SetRowText(&row, "Text_num", externToSprintf(format.c_str(), sliders_.PercentOf(row.getTag()), 100));
        });
}

void UiScene_CityAgent::OnCityRow(engine::Node* row) {
    WarObject* war = RunningWar();
    // The tapped city may have vanished from the war since the list was built.
    if (!FindOwnCity(CityId()) || !war || !war->GetCity(row->getTag())) return;
    CommonUiManager::Instance()->ListViewSelect(row, city_);
    agent_.targetCity = row->getTag();
}

// Target 0 means no city; passing null to the selection matches what CreateLVAgent1 does when it
// finds no target.
void UiScene_CityAgent::OnButton_city0() {
    agent_.targetCity = 0;
    CommonUiManager::Instance()->ListViewSelect(nullptr, city_);
}

// The slider values are moved into agent_ only here; until then they live in sliders_. If the city
// has been lost in the meantime no order is sent, but the dialog still closes.
void UiScene_CityAgent::OnButton_ok() {
    if (FindOwnCity(CityId())) {
        agent_.shipments = sliders_.Percentages();
        WarRequests::SendOrder(war::AgentOrder(CityId(), agent_));
    }
    Close();
}
