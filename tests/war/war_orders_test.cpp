// The order layouts: what each writer puts on the wire is what the frame's
// reader of that kind takes from it, and a reader refuses values that end
// before its last field.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "war/WarOrders.h"

namespace {

using war::OrderValues;

TEST(WarOrders, EachKindReadsBackWhatItsWriterWrote) {
    war::CityValue city;
    // Two different writers share one layout, so a single reader serves both; the negative value
    // shows that the sign survives.
    for (const OrderValues& order : {war::CityProductionOrder(war::OK_CancelRecruit, 12, -3),
                                     war::HandOverOrder(12, -3)}) {
        ASSERT_TRUE(war::ReadCityValue(order, city));
        EXPECT_EQ(city.cityId, 12);
        EXPECT_EQ(city.value, -3);
    }

    // The three lists have different lengths, and the target city is a single value beside them. A
    // reader that took a wrong length for one list would misplace what follows it, so comparing
    // every member checks the lengths too.
    WarCity::Agent agent;
    agent.builds = {1, 0};
    agent.recruits = {100};
    agent.shipments = {{0, 40}, {100, 10}};
    agent.targetCity = 31;
    int32_t agentCity = 0;
    WarCity::Agent read;
    ASSERT_TRUE(war::ReadAgentOrder(war::AgentOrder(12, agent), agentCity, read));
    EXPECT_EQ(agentCity, 12);
    EXPECT_EQ(read.builds, agent.builds);
    EXPECT_EQ(read.recruits, agent.recruits);
    EXPECT_EQ(read.shipments, agent.shipments);
    EXPECT_EQ(read.targetCity, 31);

    // Hero 7 appears twice and out of numeric order, and kind 0 asks for 250 percent, so the round
    // trip shows what is kept as given and what is limited.
    const war::ArmyMakeUp makeUp{{7, 5, 7}, {{100, 50}, {0, 250}}};
    war::CityOutArmyFields out;
    ASSERT_TRUE(war::ReadCityOutArmy(war::CityOutArmyOrder(12, 3, 4, 1, makeUp), out));
    // Packing the fields into a vector compares them in one step. The four values differ, so two
    // swapped fields could not pass unnoticed.
    EXPECT_EQ((std::vector<int32_t>{out.cityId, out.x, out.y, out.mode}), (std::vector<int32_t>{12, 3, 4, 1}));
    EXPECT_EQ(out.heroes, makeUp.heroes);  // in the order given, repeats kept
    EXPECT_EQ(out.percentages, (std::map<int32_t, int32_t>{{0, 100}, {100, 50}}));  // clamped to 100

    war::ArmyMoveFields move;
    ASSERT_TRUE(war::ReadArmyMove(war::ArmyMoveOrder(44, 3, 4, 2), move));
    EXPECT_EQ((std::vector<int32_t>{move.armyId, move.x, move.y, move.mode}), (std::vector<int32_t>{44, 3, 4, 2}));
    int32_t settled = 0;
    ASSERT_TRUE(war::ReadArmySettle(war::ArmySettleOrder(44), settled));
    EXPECT_EQ(settled, 44);

    // All eight values are distinct for the same reason: any exchange of two positions between
    // writer and reader shows up below.
    const war::BattlePointCommand command{9, 120, 101004, 1, 3, 2, 101005, 0};
    war::BattlePointCommand point;
    ASSERT_TRUE(war::ReadBattlePoint(war::BattlePointOrder(command), point));
    EXPECT_EQ((std::vector<int32_t>{point.battlefieldId, point.frames, point.heroId, point.side, point.point,
                                    point.command, point.argument1, point.argument2}),
              (std::vector<int32_t>{9, 120, 101004, 1, 3, 2, 101005, 0}));
    // Starting at -1 makes the 0 below meaningful: it can only come from the reader having stored
    // the false flag.
    int32_t battlefield = 0, automatic = -1;
    ASSERT_TRUE(war::ReadBattleAutomatic(war::BattleAutomaticOrder(9, false), battlefield, automatic));
    EXPECT_EQ(battlefield, 9);
    EXPECT_EQ(automatic, 0);
}

TEST(WarOrders, AReaderRefusesValuesThatEndBeforeItsLastField) {
    // Each row pairs a complete order with its reader. The readers fill different output types, so
    // a lambda hides the output and leaves one common signature that reports only acceptance or
    // refusal.
    struct Case {
        const char* name;
        OrderValues whole;
        std::function<bool(const OrderValues&)> read;
    };
    const Case cases[] = {
        {"city value", war::CityProductionOrder(war::OK_Build, 12, 1),
         [](const OrderValues& v) { war::CityValue o; return war::ReadCityValue(v, o); }},
        {"standing orders", war::AgentOrder(12, WarCity::Agent{{1}, {100}, {{0, 40}}, 31}),
         [](const OrderValues& v) {
             int32_t city = 0;
             WarCity::Agent o;
             return war::ReadAgentOrder(v, city, o);
         }},
        {"army out of a city", war::CityOutArmyOrder(12, 3, 4, 1, {{7}, {{100, 50}}}),
         [](const OrderValues& v) { war::CityOutArmyFields o; return war::ReadCityOutArmy(v, o); }},
        {"march", war::ArmyMoveOrder(44, 3, 4, 2),
         [](const OrderValues& v) { war::ArmyMoveFields o; return war::ReadArmyMove(v, o); }},
        {"settle", war::ArmySettleOrder(44), [](const OrderValues& v) { int32_t o = 0; return war::ReadArmySettle(v, o); }},
        {"battle point", war::BattlePointOrder({9, 120, 101004, 1, 3, 2, 101005, 0}),
         [](const OrderValues& v) { war::BattlePointCommand o; return war::ReadBattlePoint(v, o); }},
        {"automatic", war::BattleAutomaticOrder(9, true),
         [](const OrderValues& v) {
             int32_t b = 0, a = 0;
             return war::ReadBattleAutomatic(v, b, a);
         }},
    };
    for (const Case& c : cases) {
        // The complete order must be accepted first; otherwise a reader that refused everything
        // would pass the cuts below.
        EXPECT_TRUE(c.read(c.whole)) << c.name;
        OrderValues longer = c.whole;
        longer.push_back(5);
        EXPECT_TRUE(c.read(longer)) << c.name << ": values after the last field are not read";
        // Tries each shorter prefix, from no values up to one value missing. For the orders with
        // lists this also cuts inside a list, where a reader must check the length it was told
        // against what is really left.
        for (size_t size = 0; size < c.whole.size(); ++size)
            EXPECT_FALSE(c.read(OrderValues(c.whole.begin(), c.whole.begin() + static_cast<std::ptrdiff_t>(size))))
                << c.name << " cut to " << size << " values";
    }
}

}  // namespace
