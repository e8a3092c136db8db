#pragma once
// The move-order state of the war screen: which unit is about to march and
// the road cell last tapped as its target. Two taps on the same road cell
// (or a tap and a press on the move panel) send the march order.
//
// The dispatch dialogs hand a new army over with BeginCityMarch (mode 1),
// the army command panel starts an existing army's march with
// BeginArmyMarch (mode 2); the map view then feeds every tap to GoCursor.
#include <cstdint>
#include <vector>

#include "engine/node.h"
#include "war/WarOrders.h"

class WarPower;

class UiSceneManager {
public:
    enum Mode : int { kNoOrder = 0, kCityMarch = 1, kArmyMarch = 2 };
    // What a tap did to the order under way.
    enum class Cursor {
        Selection,    // no order under way, or no road on the cell: a plain selection
        NewTarget,    // the cell became the order's target
        OrderSent,    // the second tap on the target: the order went out
        OrderRefused, // the order is too long to send; the state was cleared
    };

    static UiSceneManager* Instance();

    int mode = kNoOrder;
    int unitId = 0; // the city (mode 1) or the army (mode 2)
    int targetX = -1;
    int targetY = -1;
    // What a departing army takes along: its heroes and resource shares.
    war::ArmyMakeUp makeUp;

    // No order under way.
    void Empty();
    void BeginCityMarch(int cityId, war::ArmyMakeUp armyMakeUp);
    void BeginArmyMarch(int armyId);
    bool IsMarching() const { return mode == kCityMarch || mode == kArmyMarch; }

    // A tap on cell (gx, gy), or a press on the move panel with its move
    // mode c (1: settle where the march ends). Reads the current war.
    Cursor GoCursor(int gx, int gy, int c);
    // The values of the order that a second tap on (gx, gy) sends.
    std::vector<std::int32_t> OrderValues(int gx, int gy, int c) const;

    // A power's waving flag with its short name, to be placed by the caller.
    // An empty node when the power or its flag layout is missing.
    static engine::NodePtr Common_GetFlagNode(const WarPower* power);

private:
    UiSceneManager() = default;
};
