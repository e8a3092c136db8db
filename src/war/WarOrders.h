// The layouts of the player orders: the values of request 1010 after its
// count, which the server relays back as message 1008 and the frame applies.
// Every writer of an order (the command dialogs, the map view, the battle
// view, the cities' standing orders, the computer powers) builds it here, and
// the frame reads it here, so that each layout is written in one place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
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
    OK_BattlePoint = 140,    // battlefield, frames, hero, side, point, command, two arguments
    OK_BattleAutomatic = 141,  // battlefield, automatic (0 or 1)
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

// 140: a command for the hero on one point of a battle. `frames` is the
// battle's frame count as the player saw it; the war does not read it.
struct BattlePointCommand {
    int32_t battlefieldId = 0;
    int32_t frames = 0;
    int32_t heroId = 0;  // the hero on the point now
    int32_t side = 0;
    int32_t point = 0;
    int32_t command = 0;  // WarBattlefield::HeroInfo::eCommandType
    int32_t argument1 = 0;
    int32_t argument2 = 0;
};
OrderValues BattlePointOrder(const BattlePointCommand& command);
// 141: the player's city on a battle places its heroes by itself, or not.
OrderValues BattleAutomaticOrder(int32_t battlefieldId, bool automatic);

// What the frame reads of an order. Each reader takes the values of one order
// of its kind (the kind first) and is false when they end before its last
// field; the values after it are not read.

// 101 to 104 and 115: the city and the one value the kind names.
struct CityValue {
    int32_t cityId = 0;
    int32_t value = 0;
};
bool ReadCityValue(const OrderValues& values, CityValue& out);
// 116: the city and its standing orders. Negative counts count as 0; a
// resource kind given twice keeps the later percentage.
bool ReadAgentOrder(const OrderValues& values, int32_t& cityId, WarCity::Agent& out);
// 120: the city, the target cell, the move mode, the heroes in the order
// given (a negative count reads none) and the percentage of each resource
// kind, clamped to 0 to 100 (a kind given twice keeps the later one). The
// count before the pairs counts values: an odd count's last value is not
// read, and a negative count reads no pair.
struct CityOutArmyFields {
    int32_t cityId = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t mode = 0;
    std::vector<int32_t> heroes;
    std::map<int32_t, int32_t> percentages;
};
bool ReadCityOutArmy(const OrderValues& values, CityOutArmyFields& out);
// 130: the army, the target cell and the move mode.
struct ArmyMoveFields {
    int32_t armyId = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t mode = 0;
};
bool ReadArmyMove(const OrderValues& values, ArmyMoveFields& out);
// 131: the army.
bool ReadArmySettle(const OrderValues& values, int32_t& armyId);
// 140 and 141.
bool ReadBattlePoint(const OrderValues& values, BattlePointCommand& out);
bool ReadBattleAutomatic(const OrderValues& values, int32_t& battlefieldId, int32_t& automatic);

}  // namespace war
