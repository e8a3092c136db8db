/*
 * Shows one city's stock, buildings, recruit kinds and production queues, and turns taps on rows
 * into production orders. UpdateInfo rebuilds or refills the lists from the city, while
 * FrameUpdateInfo only moves the progress bars of the two queue heads. OnEvent picks between them
 * by the code of the war record that came in. Rows carry their meaning in their tag: a kind in the
 * stock, building and recruit lists, a position in the queue lists. A tap changes nothing in the
 * city here; it only sends an order, and a later production record brings the new state. showing_
 * links the two update paths when the city is lost or regained.
 */
#include "war_view/UiScene_CityInterior.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/CommonUiManager.h"
#include "app/ExternFormat.h"
#include "app/TransmitterNews.h"
#include "data/XmlManager.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "war/WarArith.h"
#include "war/WarCity.h"
#include "war/WarPower.h"
#include "war/WarRecords.h"
#include "war_view/WarDialogCity.h"
#include "war_view/WarDialogRows.h"
#include "war_view/WarRecord.h"
#include "war_view/WarRequests.h"

using namespace wardialog;

namespace {

constexpr int kTextSoldierRate = 10000;
constexpr int kTextAttribute2 = 22006;
constexpr int kTextAttribute3 = 22007;
constexpr int kTextMaxLevel = 22008;
constexpr int kTextSpeedUp = 22009;

std::string Text(int id) { return XmlManager::Instance()->GetText(id); }

// The slot number is appended to the name, so "Text_money" with slot 2 looks up "Text_money2". The
// result is null when the layout lacks that node, which ShowCost uses to find the end of the
// slots.
engine::Node* Slot(engine::Node* row, const char* name, int slot) {
    return row->findByPath(name + std::to_string(slot));
}

// The cost entries of a price in the row's slots "Image_moneyIcon%d" and
// "Text_money%d", in kind order, red where the city holds less than asked.
// With `skipZero` entries of amount 0 take no slot. Slots left over are hidden.
void ShowCost(engine::Node& row, const WarAmounts& price, const WarCity& city, bool skipZero) {
    // The slot counts entries shown, not entries read. With skipZero, amounts 50, 0 and 20 fill
    // slots 0 and 1, and the loop below hides slot 2 onwards.
    int slot = 0;
    for (const auto& [kind, amount] : price) {
        if (skipZero && amount == 0) continue;
        auto* icon = dynamic_cast<engine::ImageView*>(Slot(&row, "Image_moneyIcon", slot));
        auto* text = dynamic_cast<engine::Text*>(Slot(&row, "Text_money", slot));
        if (!icon && !text) break;  // the layout has no more slots
        if (icon) {
            icon->loadTexture("money" + std::to_string(kind) + ".png");
            icon->setVisible(true);
        }
        if (text) {
            text->setString(externToString(amount));
            text->setTextColor(city.Amount(kind) < amount ? kRed : kWhite);
            text->setVisible(true);
        }
        ++slot;
    }
    // Starts at the first unused slot and stops at the first number that has neither icon nor
    // text, so slots must be numbered without gaps. Hiding is needed because rows are reused and
    // may still show a longer price from before.
    for (;; ++slot) {
        engine::Node* icon = Slot(&row, "Image_moneyIcon", slot);
        engine::Node* text = Slot(&row, "Text_money", slot);
        if (!icon && !text) break;
        if (icon) icon->setVisible(false);
        if (text) text->setVisible(false);
    }
}

// Whether the rows stand for exactly these keys, in order.
template <class Map> bool RowsAre(engine::ListView* list, const Map& keys) {
    std::vector<engine::Node*> rows = list->getItems();
    // The size check comes first so that the index below cannot run past the rows. Only keys are
    // compared: a building that merely gained a level keeps its row.
    if (rows.size() != keys.size()) return false;
    size_t i = 0;
    for (const auto& entry : keys)
        if (rows[i++]->getTag() != entry.first) return false;
    return true;
}

}  // namespace

float QueueHeadProgress(int32_t total, int32_t remaining) {
    // Guards the division below. With a total of 200 and 50 remaining the result is 75; a
    // remaining value above the total would give a negative percent and is raised to 0.
    if (total <= 0) return 0.0f;
    // The subtraction is done in double, so extreme timer values cannot overflow int32_t.
    const double percent = (static_cast<double>(total) - static_cast<double>(remaining)) / total * 100.0;
    return static_cast<float>(std::clamp(percent, 0.0, 100.0));
}

int32_t HeroBonusPercent(int32_t a) {
    // For a = 50, h is 35 and h * h * 0.0001 is 0.1225; adding 0.5 gives 0.6225, and half of that
    // times 100 is 31.125, so 31 is returned.
    const double h = 0.7 * a;
    return war::TruncD((h * h * 0.0001 + a * 0.01) * 0.5 * 100.0);
}

std::shared_ptr<UiScene_CityInterior> UiScene_CityInterior::create() {
    auto dialog = std::make_shared<UiScene_CityInterior>();
    return dialog->init() ? dialog : nullptr;
}

bool UiScene_CityInterior::init() {
    LoadRoot("war/UiScene_CityInterior.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    Seek<engine::Button>("Button_back", win)->addClickEventListener([this](engine::Widget*) { Close(); });
    money_ = Seek<engine::ListView>("ListView_money", win);
    soldier_ = Seek<engine::ListView>("ListView_soldier", win);
    moneyTemplate_ = Seek<engine::Panel>("Panel_money", win);
    engine::Panel* buildingSection = Seek<engine::Panel>("Panel_building", win);
    building_ = Seek<engine::ListView>("ListView_building", buildingSection);
    // The row template has the same name as the section around it, so the lookup has to start from
    // the section rather than from the window. The recruit section below is laid out the same way.
    buildingTemplate_ = Seek<engine::Panel>("Panel_building", buildingSection);
    buildingProduce_ = Seek<engine::ListView>("ListView_buildingProduce", buildingSection);
    buildingProduceTemplate_ = Seek<engine::Panel>("Panel_buildingProduce", buildingSection);
    attribute2_ = Seek<engine::Text>("Text_attribute2", buildingSection);
    maxLevel_ = Seek<engine::Text>("Text_maxLevel", buildingSection);
    engine::Panel* recruitSection = Seek<engine::Panel>("Panel_recruit", win);
    recruit_ = Seek<engine::ListView>("ListView_recruit", recruitSection);
    recruitTemplate_ = Seek<engine::Panel>("Panel_recruit", recruitSection);
    recruitProduce_ = Seek<engine::ListView>("ListView_recruitProduce", recruitSection);
    recruitProduceTemplate_ = Seek<engine::Panel>("Panel_recruitProduce", recruitSection);
    attribute3_ = Seek<engine::Text>("Text_attribute3", recruitSection);
    speedUp_ = Seek<engine::Text>("Text_speedUp", recruitSection);
    // The templates serve only as sources for CloneRow and must not appear as rows themselves.
    for (engine::Node* rowTemplate : {moneyTemplate_, buildingTemplate_, buildingProduceTemplate_, recruitTemplate_,
                                      recruitProduceTemplate_})
        rowTemplate->setVisible(false);
    return true;
}

// The building and recruit rows are made by the first UpdateInfo.
void UiScene_CityInterior::OpenInit() { UpdateInfo(); }

void UiScene_CityInterior::OnEvent(TransmitterNews& news) {
    // Other news codes are dropped before the news is read as a war record.
    if (news.GetCode() != war::kBusFrameEvent) return;
    const WarRecord record(news);
    // Frame records take the cheap path. Production records name their city in field 0, and those
    // of other cities are ignored.
    if (record.Code() == war::FE_FrameUpdate) FrameUpdateInfo();
    else if (record.Code() == war::FE_ProductionQueues && record.Field(0) == CityId()) UpdateInfo();
}

// Brings the whole dialog in line with the city. It runs on opening, after a production change in
// this city, and when FrameUpdateInfo finds the city back in the player's hands.
void UiScene_CityInterior::UpdateInfo() {
    const WarCity* city = FindOwnCity(CityId());
    if (!city) {
        ShowNothing();
        return;
    }
    // The rows of buildings and kinds stay while the city keeps the same ones.
    if (!RowsAre(building_, city->buildings)) CreateLVBuilding(*city);
    if (!RowsAre(recruit_, city->recruitKinds)) CreateLVRecruit(*city);
    // The Create calls must come before the Update calls, which walk the rows present and fill
    // them by tag; a row added later would stay blank.
    CreateLVMoney();
    // Queue rows are remade each time because their tags are positions, which shift when an entry
    // leaves the queue.
    CreateLVBuildingProduce(*city);
    CreateLVRecruitProduce(*city);
    UpdateLVMoney(*city);
    UpdateCityHero(*city);
    UpdateLVBuilding(*city);
    UpdateLVRecruit(*city);
    // Must be set before FrameUpdateInfo is called. With the flag still false that method would
    // call UpdateInfo again, and the two would recurse without end.
    showing_ = true;
    FrameUpdateInfo();
}

// Emptying the building and recruit lists also matters for the return of the city: RowsAre then
// fails for a city that has entries, so fresh rows are made.
void UiScene_CityInterior::ShowNothing() {
    for (engine::ListView* list : {money_, soldier_, building_, buildingProduce_, recruit_, recruitProduce_})
        list->removeAllItems();
    for (engine::Text* text : {attribute2_, maxLevel_, attribute3_, speedUp_}) text->setString("");
    showing_ = false;
}

void UiScene_CityInterior::FrameUpdateInfo() {
    const WarCity* city = FindOwnCity(CityId());
    if (!city) {
        // The flag limits the clearing to the first frame after the loss; later frames return at
        // once.
        if (showing_) ShowNothing();
        return;
    }
    if (!showing_) {
        UpdateInfo();  // the city is back in the player's hands
        // UpdateInfo has already called this method again for the bars, so nothing is left to do.
        return;
    }
    // Only the first row of a queue makes progress. An empty queue has no head and a layout may
    // lack the bar; in both cases nothing is set.
    auto headProgress = [](engine::ListView* queue, int32_t total, int32_t remaining) {
        engine::Node* head = queue->getItem(0);
        if (auto* bar = head ? InRow<engine::LoadingBar>(head, "LoadingBar_speed") : nullptr)
            bar->setPercent(QueueHeadProgress(total, remaining));
    };
    // The total comes from the city's power and the remaining time from the city, so a change in
    // the power's timer shows on the next frame.
    headProgress(buildingProduce_, city->power->GetBuildingProduceTimer(), city->buildTimer);
    headProgress(recruitProduce_, city->power->GetRecruitProduceTimer(), city->recruitTimer);
}

void UiScene_CityInterior::BindOrderRow(engine::Node& row, engine::ListView* list, war::OrderKind kind) {
    // The list and order kind are captured by value, so one handler serves buildings, recruits and
    // both cancel lists. The lists belong to this dialog's layout, as the rows do.
    OnRowTap(row, [this, list, kind](engine::Node* tapped) { OnOrderRow(tapped, list, kind); });
}

// The row's tag becomes the last value of the order. Its meaning follows the order kind: a
// building kind, a resource kind or a queue position.
void UiScene_CityInterior::OnOrderRow(engine::Node* row, engine::ListView* list, war::OrderKind kind) {
    if (!FindOwnCity(CityId())) return;
    CommonUiManager::Instance()->ListViewSelect(row, list);
    WarRequests::SendOrder(war::CityProductionOrder(kind, CityId(), row->getTag()));
}

void UiScene_CityInterior::CreateLVBuilding(const WarCity& city) {
    building_->removeAllItems();
    // Only the tag and the tap handler are set here. Level, price and yield change while the row
    // stays, so UpdateLVBuilding writes them.
    for (const auto& [buildingKind, level] : city.buildings) {
        engine::NodePtr row = CloneRow(buildingTemplate_, buildingKind);
        BindOrderRow(*row, building_, war::OK_Build);
        building_->pushBackCustomItem(row);
    }
}

void UiScene_CityInterior::CreateLVRecruit(const WarCity& city) {
    recruit_->removeAllItems();
    // Only the key matters here; as with the buildings, the contents are filled in by
    // UpdateLVRecruit.
    for (const auto& [resourceKind, unused] : city.recruitKinds) {
        engine::NodePtr row = CloneRow(recruitTemplate_, resourceKind);
        BindOrderRow(*row, recruit_, war::OK_Recruit);
        recruit_->pushBackCustomItem(row);
    }
}

void UiScene_CityInterior::CreateLVMoney() {
    money_->removeAllItems();
    soldier_->removeAllItems();
    // The shared helper makes the rows for both lists from one template; UpdateLVMoney then writes
    // the amounts.
    AddResourceRows(moneyTemplate_, money_, soldier_);
}

void UiScene_CityInterior::CreateLVProduce(engine::ListView* list, const engine::Node* rowTemplate,
                                           const std::vector<int32_t>& queue, war::OrderKind cancel,
                                           const std::function<std::string(int32_t)>& iconOf) {
    list->removeAllItems();
    for (size_t i = 0; i < queue.size(); ++i) {
        // The position tells equal entries apart: a queue of kinds 3, 3, 5 gives tags 0, 1, 2, so
        // a tap on the second row cancels that entry and not the first.
        engine::NodePtr row = CloneRow(rowTemplate, static_cast<int>(i));
        SetRowPicture(row.get(), "Image_icon", iconOf(queue[i]));
        // Waiting entries stay at 0; FrameUpdateInfo raises the bar of the head row only.
        if (auto* bar = InRow<engine::LoadingBar>(row.get(), "LoadingBar_speed")) bar->setPercent(0);
        BindOrderRow(*row, list, cancel);
        list->pushBackCustomItem(row);
    }
}

void UiScene_CityInterior::CreateLVBuildingProduce(const WarCity& city) {
    CreateLVProduce(buildingProduce_, buildingProduceTemplate_, city.buildQueue, war::OK_CancelBuild, [](int32_t kind) {
        // A kind missing from the table gives an empty icon name instead of a null access; the row
        // stays, so positions still match the queue.
        const xmlBuilding* building = XmlManager::Instance()->GetXmlBuilding(kind);
        return building ? building->icon : std::string();
    });
}

void UiScene_CityInterior::CreateLVRecruitProduce(const WarCity& city) {
    CreateLVProduce(recruitProduce_, recruitProduceTemplate_, city.recruitQueue, war::OK_CancelRecruit, [](int32_t kind) {
        const xmlWarMoney* money = XmlManager::Instance()->GetxmlWarMoney(kind);
        return money ? money->icon : std::string();
    });
}

void UiScene_CityInterior::UpdateLVMoney(const WarCity& city) {
    for (engine::ListView* list : {money_, soldier_})
        ForEachRow(list, [&](engine::Node& row) {
            SetRowText(&row, "Text_num", externToString(city.Amount(row.getTag())));
        });
}

void UiScene_CityInterior::UpdateCityHero(const WarCity& city) {
    const int32_t a2 = city.GetAttribute2();
    const int32_t a3 = city.GetAttribute3();
    // The table text is the format string, so its placeholders must fit two whole numbers here,
    // the attribute and its bonus. The recruit time below needs a placeholder for a floating-point
    // value.
    attribute2_->setString(externToSprintf(Text(kTextAttribute2).c_str(), a2, HeroBonusPercent(a2)));
    maxLevel_->setString(externToSprintf(Text(kTextMaxLevel).c_str(), WarCity::kMaxBuildingLevel));
    attribute3_->setString(externToSprintf(Text(kTextAttribute3).c_str(), a3, HeroBonusPercent(a3)));
    // The displayed time is a fifth of the timer: a timer of 50 gives 10.0.
    const float recruitTime = 0.2f * static_cast<float>(city.power->GetRecruitProduceTimer());
    speedUp_->setString(externToSprintf(Text(kTextSpeedUp).c_str(), recruitTime));
}

void UiScene_CityInterior::UpdateLVBuilding(const WarCity& city) {
    const XmlManager& tables = *XmlManager::Instance();
    ForEachRow(building_, [&](engine::Node& row) {
        const int32_t kind = row.getTag();
        const xmlBuilding* building = tables.GetXmlBuilding(kind);
        // The second icon shows what the building yields, found through the building's own record.
        // If either record is missing, the icon name is empty.
        const xmlWarMoney* product = building ? tables.GetxmlWarMoney(building->product) : nullptr;
        SetRowText(&row, "Text_name", building ? building->name : std::string());
        SetRowPicture(&row, "Image_icon", building ? building->icon : std::string());
        SetRowPicture(&row, "Image_icon2", product ? product->icon : std::string());
        WarAmounts price;
        city.GetBuildingBuyMoney(kind, price);
        // Zero amounts are shown for buildings, whereas UpdateLVRecruit leaves them out.
        ShowCost(row, price, city, false);
        SetRowText(&row, "Text_yield", externToString(city.GetBuildingYield(kind)));
        SetRowText(&row, "Text_level", externToString(city.GetBuildingLevel(kind)));
    });
}

void UiScene_CityInterior::UpdateLVRecruit(const WarCity& city) {
    const XmlManager& tables = *XmlManager::Instance();
    ForEachRow(recruit_, [&](engine::Node& row) {
        const int32_t kind = row.getTag();
        const xmlWarMoney* money = tables.GetxmlWarMoney(kind);
        SetRowText(&row, "Text_name", money ? money->name : std::string());
        SetRowPicture(&row, "Image_icon", money ? money->icon : std::string());
        WarAmounts price;
        city.GetRecruitMoney(kind, price);
        ShowCost(row, price, city, true);
        SetRowText(&row, "Text_yield", externToString(city.GetRecruitYield(kind)));
        // Kind 99 has its own rate, and the other recruit kinds share soldierRate100. A city
        // without a kind record shows 0.
        const int rate = city.kind ? (kind == 99 ? city.kind->soldierRate99 : city.kind->soldierRate100) : 0;
        SetRowText(&row, "Text_soldierB", externToSprintf(Text(kTextSoldierRate).c_str(), rate));
    });
}
