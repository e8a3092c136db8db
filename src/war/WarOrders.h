// The layouts of the player orders: the values of request 1010 after its
// count, which the server relays back as message 1008 and the frame applies.
// Every writer of an order (the command dialogs, the map view, the cities'
// standing orders, the computer powers) builds it here, so that each layout
// is written in one place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "war/WarCity.h"

namespace war {

enum OrderKind : int32_t {
    OK_Build = 101,          // city, building kind
    OK_CancelBuild = 102,    // city, position in the building queue
    OK_Recruit = 103,        // city, resource kind
    OK_CancelRecruit = 104,  // city, position in the recruit queue
    OK_HandOver = 115,       // city, power
    OK_Agent = 116,          // city, standing orders
    OK_CityOutArmy = 120,    // city, target cell, move mode, army make-up
    OK_ArmyMove = 130,       // army, target cell, move mode
    OK_ArmySettle = 131,     // army
};

using OrderValues = std::vector<int32_t>;

// 101 to 104: a city and the one value the kind names.
OrderValues CityProductionOrder(OrderKind kind, int32_t cityId, int32_t value);
// 115: the city passes to another power of its owner's team.
OrderValues HandOverOrder(int32_t cityId, int32_t powerId);
// 116: city, number of builds, the builds, number of recruits, the recruits,
// number of percentages, (kind, percent) in ascending kind, target city.
OrderValues AgentOrder(int32_t cityId, const WarCity::Agent& agent);

// What leaves a city with a new army: the heroes, in the order chosen, and
// per resource kind the percentage of the city's stock that goes with them.
struct ArmyMakeUp {
    std::vector<int32_t> heroes;
    std::vector<std::pair<int32_t, int32_t>> resources;  // (resource kind, percent)

    // H, the H heroes, V = 2 x pairs, the pairs.
    void AppendTo(OrderValues& out) const;
    size_t ValueCount() const { return 2 + heroes.size() + 2 * resources.size(); }
    // Reads a make-up as AppendTo writes it, from values[at] on. False when a
    // count is negative or more than the values that follow hold, or when
    // values are left over.
    static bool Read(const std::vector<int32_t>& values, size_t at, ArmyMakeUp& out);
};

// The values of order 120 before its make-up: kind, city, x, y, move mode.
constexpr size_t kCityOutArmyHead = 5;
// 120: an army leaves the city for the cell (x, y).
OrderValues CityOutArmyOrder(int32_t cityId, int32_t x, int32_t y, int32_t mode, const ArmyMakeUp& makeUp);
// 130: an army marches to the cell (x, y); 131: it settles where it stands.
OrderValues ArmyMoveOrder(int32_t armyId, int32_t x, int32_t y, int32_t mode);
OrderValues ArmySettleOrder(int32_t armyId);

}  // namespace war
