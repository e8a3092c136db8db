// Selections on the war map, the command panels and the march preview.
#include "war_view/BackgroundScene.h"

#include "app/ExternFormat.h"
#include "data/XmlManager.h"
#include "engine/controls.h"
#include "engine/sprite.h"
#include "engine/widget.h"
#include "war/session/WarManager.h"
#include "war/WarObject.h"
#include "war/WarOrders.h"
#include "war_view/SideColours.h"
#include "war_view/UiSceneManager.h"
#include "war_view/WarDialogs.h"
#include "war_view/WarRequests.h"
#include "war_view/WarViewText.h"

namespace {

// The preview point's scale on a city of kind 0 to 3, and on a plain road.
constexpr float kPreviewCityScale[] = {1.5f, 1.3f, 1.1f, 0.9f};
// Also used for a city whose kind lies outside the table above.
constexpr float kPreviewRoadScale = 0.4f;

// The cell a unit stands on: an army's is the one under its position.
XY UnitCell(WarObject& war, int unitId) {
    // The army is looked up first because its position is in map pixels and has to be turned into
    // a cell; the other units carry their cell directly.
    if (const WarArmy* army = war.GetArmy(unitId)) return WarObject::GetGeXY(army->px, army->py);
    const WarUnitBasis* unit = war.GetUnitBasis(unitId);
    return unit ? XY{unit->x, unit->y} : XY{-1, -1};
}

} // namespace

// UiSceneManager holds the state of a march being ordered and decides what the cell means: a new
// target, a finished order or a plain selection. Both taps and the move panel's buttons come
// through here, so a march is previewed and confirmed by two calls with the same cell.
void BackgroundScene::OnBackgroundCursor(int gx, int gy, int c) {
    WarObject* war = WarManager::Instance()->Get();
    if (!war) return;
    switch (UiSceneManager::Instance()->GoCursor(gx, gy, c)) {
    case UiSceneManager::Cursor::NewTarget: ShowPreview(*war, gx, gy); return;
    case UiSceneManager::Cursor::OrderSent: CloseOrder(); return;
    case UiSceneManager::Cursor::OrderRefused: {
        CloseOrder();
        const std::string format = XmlManager::Instance()->GetText(WarViewText::kOrderTooLong);
        const auto most = static_cast<int>(WarRequests::kMaxOrderValues);
        const auto values = static_cast<int>(UiSceneManager::Instance()->OrderValues(gx, gy, c).size());
        // The text takes the order's number of values first and the greatest number allowed
        // second.
        AddTips(externToSprintf(format.c_str(), values, most), wardialog::kRed);
        return;
    }
    case UiSceneManager::Cursor::Selection: SelectOnCell(*war, gx, gy); return;
    }
}

void BackgroundScene::CloseOrder() {
    CloseSon();
    CloseAllCursor();
    CloseAllCommand();
    CloseArmySelectLine();
}

// Lets the war find the road from the unit's cell to the chosen one and draws it. If the unit is
// gone, the old preview stays; if no road is found, the empty path clears it.
void BackgroundScene::ShowPreview(WarObject& war, int gx, int gy) {
    const int unitId = UiSceneManager::Instance()->unitId;
    if (!war.GetUnitBasis(unitId)) return;
    const XY from = UnitCell(war, unitId);
    XYList path;
    war.SelectLine(path, from.x, from.y, gx, gy);
    // A march ends at the first city that is not friendly.
    for (std::size_t i = 0; i < path.size(); ++i) {
        const WarCity* city = war.GetCity(path[i].x, path[i].y);
        if (city && !war.IsPowerFF(city->power, war.ownPower)) {
            // The stopping city itself is kept: with a hostile city at index 3 of a path of 6
            // cells, 4 cells remain. The last cell is also what OnMoveButton orders the march to,
            // so the order then names that city and not the cell tapped.
            path.resize(i + 1);
            break;
        }
    }
    OpenArmySelectLine(path);
}

// An army hides the city beneath it from selection: the city is considered only when no army
// stands on the cell. Of several armies the first in the war's list is taken.
void BackgroundScene::SelectOnCell(WarObject& war, int gx, int gy) {
    CloseAllCursor();
    CloseAllCommand();
    CloseArmySelectLine();
    std::vector<std::int32_t> armies;
    war.GetArmy(gx, gy, armies);
    if (armies.empty()) {
        const WarCity* city = war.GetCity(gx, gy);
        if (!city) return;
        const engine::Color3B colour = sides::SideColour(war, city->power);
        OpenCityCursor(city->id, colour);
        // City commands open for every side colour except the enemy's, while army commands below
        // open for the player's own armies alone.
        if (colour != sides::kEnemy) OpenCityCommand(city->id);
        return;
    }
    const WarArmy* army = war.GetArmy(armies.front());
    const engine::Color3B colour = sides::SideColour(war, army->power);
    OpenArmyCursor(army->id, colour);
    if (colour == sides::kOwn) OpenArmyCommand(army->id);
}

void BackgroundScene::OpenCityCursor(int cityId, engine::Color3B colour) {
    if (CityLayout* layout = GetCityLayout(cityId); layout && layout->cursor) {
        layout->cursor->setVisible(true);
        layout->cursor->setColor(colour);
    }
}

void BackgroundScene::OpenArmyCursor(int armyId, engine::Color3B colour) {
    if (ArmyLayout* layout = GetArmyLayout(armyId); layout && layout->cursor) {
        layout->cursor->setVisible(true);
        layout->cursor->setColor(colour);
    }
}

void BackgroundScene::CloseAllCursor() {
    for (auto& [id, layout] : cities_)
        if (layout.cursor) layout.cursor->setVisible(false);
    for (auto& [id, layout] : armies_)
        if (layout.cursor) layout.cursor->setVisible(false);
}

// Fills the one shared panel for this city. The buttons carry the city id as their tag, which is
// how OnCityCommandButton knows the city. The panel's layout must contain every button named here,
// because the result of Seek is used at once.
void BackgroundScene::OpenCityCommand(int cityId) {
    WarObject* war = WarManager::Instance()->Get();
    WarCity* city = war ? war->GetCity(cityId) : nullptr;
    CityLayout* layout = GetCityLayout(cityId);
    if (!city || !layout || !options_.commands) return;
    cityCommand_->setVisible(true);
    cityCommand_->setPosition(layout->widget->getPosition());
    for (const char* name : {"Button_0", "Button_2", "Button_3", "Button_4", "Button_5"})
        Seek<engine::Button>(name, cityCommand_)->setTag(cityId);
    // Only a map city has an interior and standing orders.
    Seek<engine::Button>("Button_0", cityCommand_)->setVisible(city->founded == 0);
    Seek<engine::Button>("Button_5", cityCommand_)->setVisible(city->founded == 0);
    // The panel is reused, so the battle buttons of the city shown before must be hidden first.
    // The suffixes 1, 2, 4 and 8 are the direction values that GetPosition is expected to return.
    for (const char* name : {"Button_p_1", "Button_p_2", "Button_p_4", "Button_p_8"})
        Seek<engine::Button>(name, cityCommand_)->setVisible(false);
    std::vector<std::int32_t> battles;
    war->GetBattlefield(city->x, city->y, battles);
    for (std::int32_t id : battles) {
        const WarBattlefield* battle = war->GetBattlefield(id);
        if (!battle) continue;
        // The city may be either end of the battle, and the button must point to the other one.
        // For a city at (4, 7) and a battle from (5, 7) to (4, 7), firstHere is false and the far
        // end is (5, 7).
        const bool firstHere = battle->end1X == city->x && battle->end1Y == city->y;
        const int farX = firstHere ? battle->end2X : battle->end1X;
        const int farY = firstHere ? battle->end2Y : battle->end1Y;
        const int direction = war->GetPosition(city->x, city->y, farX, farY);
        // Direction 0 has no button. The tag set below is the battlefield's id, not the city's; if
        // two battles lie in one direction, the later one in the list takes the button.
        if (direction == 0) continue;
        auto* button = Seek<engine::Button>("Button_p_" + std::to_string(direction), cityCommand_);
        button->setTag(id);
        button->setVisible(true);
    }
}

void BackgroundScene::OpenArmyCommand(int armyId) {
    ArmyLayout* layout = GetArmyLayout(armyId);
    if (!layout || !options_.commands) return;
    armyCommand_->setVisible(true);
    armyCommand_->setPosition(layout->widget->getPosition());
    Seek<engine::Button>("Button_0", armyCommand_)->setTag(armyId);
    Seek<engine::Button>("Button_2", armyCommand_)->setTag(armyId);
}

// The battle buttons are inside the city panel and vanish with it. The move panel is not touched
// here, as it belongs to the preview and closes in CloseArmySelectLine.
void BackgroundScene::CloseAllCommand() {
    cityCommand_->setVisible(false);
    armyCommand_->setVisible(false);
}

// The button's name picks the dialog and its tag the city. A name without a branch only closes the
// panel.
void BackgroundScene::OnCityCommandButton(engine::Widget* sender) {
    const int cityId = sender->getTag();
    const std::string& name = sender->getName();
    cityCommand_->setVisible(false);
    if (name == "Button_0") OpenSon(WarDialogs::CityInterior, {cityId});
    else if (name == "Button_2") OpenSon(WarDialogs::CityChange, {cityId});
    else if (name == "Button_3") OpenSon(WarDialogs::CityOutArmy0, {cityId});
    else if (name == "Button_5") OpenSon(WarDialogs::CityAgent, {cityId});
}

// The tag is the battlefield id that OpenCityCommand put on the direction button.
void BackgroundScene::OnBattlefieldCommandButton(engine::Widget* sender) {
    OpenSon(WarDialogs::Battlefield, {sender->getTag()});
}

void BackgroundScene::OnArmyCommandButton(engine::Widget* sender) {
    const int armyId = sender->getTag();
    const std::string& name = sender->getName();
    armyCommand_->setVisible(false);
    if (name == "Button_0") {
        // The march is begun in UiSceneManager before the dialog opens, so that the following taps
        // can be judged against it by GoCursor. The settle order below needs no target and is sent
        // at once.
        UiSceneManager::Instance()->BeginArmyMarch(armyId);
        OpenSon(WarDialogs::ArmyMove, {armyId});
    } else if (name == "Button_2") {
        WarRequests::SendOrder(war::ArmySettleOrder(armyId));
    }
}

// Replays the end of the preview as a choice of that cell, with the button's number as the move
// mode. Mode 0 is also that of a tap, so Button_0 does the same as tapping the last cell again.
// Other names give -1 and are ignored.
void BackgroundScene::OnMoveButton(engine::Widget* sender) {
    if (moveCells_.empty()) return;
    const std::string& name = sender->getName();
    const int c = name == "Button_0" ? 0 : name == "Button_1" ? 1 : -1;
    if (c < 0) return;
    const XY end = moveCells_.back();
    OnBackgroundCursor(end.x, end.y, c);
}

// The old preview is cleared before the path is looked at, so an empty path still removes it. For
// the same reason the caller must not pass moveCells_ itself.
void BackgroundScene::OpenArmySelectLine(const XYList& path) {
    CloseArmySelectLine();
    // No road leads there: no preview and no move panel.
    if (path.empty()) return;
    WarObject* war = WarManager::Instance()->Get();
    if (!war) return;
    for (const XY& cell : path) {
        auto point = engine::Sprite::createWithSpriteFrameName("moveLine.png");
        const WarCity* city = war->GetCity(cell.x, cell.y);
        const int kind = city ? city->KindId() : -1;
        if (city && kind >= 0 && kind < static_cast<int>(std::size(kPreviewCityScale))) {
            point->setScale(kPreviewCityScale[kind]);
            point->setColor(sides::SideColour(*war, city->power));
        } else {
            point->setScale(kPreviewRoadScale);
            point->setColor(sides::kOwn);
        }
        auto [px, py] = WarObject::GetXYB(cell.x, cell.y);
        point->setPosition(px, py);
        GetRootNode()->addChild(point, kZMoveLine);
        moveLine_.push_back(point);
    }
    moveCells_ = path;
    if (options_.commands) {
        movePanel_->setVisible(true);
        // The path is not empty here, so there is a last point for the panel to sit on.
        movePanel_->setPosition(moveLine_.back()->getPosition());
    }
}

// The points, their cells and the panel go together: OnMoveButton relies on moveCells_ being empty
// when no preview is shown. The root also holds the points, so clearing the vector alone would
// leave them on the map.
void BackgroundScene::CloseArmySelectLine() {
    for (const engine::NodePtr& point : moveLine_) point->removeFromParent();
    moveLine_.clear();
    moveCells_.clear();
    movePanel_->setVisible(false);
}
