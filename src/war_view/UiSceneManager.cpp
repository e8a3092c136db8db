/*
 * Holds the march order being prepared and sends it once its target is confirmed. A Begin call
 * clears the previous order and stores the unit; GoCursor then takes each tap, setting a target or
 * sending the order. All callers share one instance, so beginning a march replaces the one under
 * way.
 */
#include "war_view/UiSceneManager.h"

#include "engine/layout.h"
#include "engine/text.h"
#include "war/session/WarManager.h"
#include "war/WarObject.h"
#include "war/WarOrders.h"
#include "war_view/WarRequests.h"

UiSceneManager* UiSceneManager::Instance() {
    static UiSceneManager manager;
    return &manager;
}

void UiSceneManager::Empty() {
    makeUp = war::ArmyMakeUp{};
    mode = kNoOrder;
    targetX = -1;
    targetY = -1;
}

void UiSceneManager::BeginCityMarch(int cityId, war::ArmyMakeUp armyMakeUp) {
    // Clearing comes first, since it would wipe the mode and make-up set below.
    Empty();
    mode = kCityMarch;
    unitId = cityId;
    makeUp = std::move(armyMakeUp);
}

void UiSceneManager::BeginArmyMarch(int armyId) {
    Empty();
    mode = kArmyMarch;
    unitId = armyId;
}

std::vector<std::int32_t> UiSceneManager::OrderValues(int gx, int gy, int c) const {
    if (mode == kCityMarch) return war::CityOutArmyOrder(unitId, gx, gy, c, makeUp);
    return war::ArmyMoveOrder(unitId, gx, gy, c);
}

UiSceneManager::Cursor UiSceneManager::GoCursor(int gx, int gy, int c) {
    WarObject* war = WarManager::Instance()->Get();
    if (!IsMarching() || !war || !war->GetLine(gx, gy)) return Cursor::Selection;
    // Tapping (4, 7), then (5, 7) twice, sets a target, moves it, then sends.
    if (gx != targetX || gy != targetY) {
        targetX = gx;
        targetY = gy;
        return Cursor::NewTarget;
    }
    const bool sent = WarRequests::SendOrder(OrderValues(gx, gy, c));
    // Emptied only after OrderValues has read the mode, unit and make-up.
    Empty();
    return sent ? Cursor::OrderSent : Cursor::OrderRefused;
}

engine::NodePtr UiSceneManager::Common_GetFlagNode(const WarPower* power) {
    engine::AnimatedLayout flag;
    if (power && !power->GetPowerFalg().empty()) flag = engine::LoadAnimatedLayout(power->GetPowerFalg());
    // A node exists only when power is non-null, so the name lookup below can use it.
    if (!flag.node) return engine::Node::create();
    if (flag.timeline) flag.timeline->play("default", true);
    if (auto* name = engine::FindAs<engine::Text>(flag.node.get(), "Text_name"))
        name->setString(power->GetPowerFalgName());
    return flag.node;
}
