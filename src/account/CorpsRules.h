#pragma once
// The limits and prices of corps, treasures and samsara skills. The screens
// show them; the reference server enforces and charges them from its own
// data with the same definitions.
#include <cstdint>

namespace corps_rules {

// Corps are numbered 1 to 6: the range of the corps names and colours.
constexpr int kFirstCorps = 1;
constexpr int kLastCorps = 6;
// A hero group (a corps, a samsara skill's heroes) may cost up to this.
constexpr int kGroupCostLimit = 2150;
// What one account may hold.
constexpr int kMaxTreasures = 200;
constexpr int kMaxSamsaraSkills = 16;
// The most candidate heroes a samsara skill is made of: the effect formula
// holds up to this number and breaks down beyond it.
constexpr int kMaxSamsaraCandidates = 27;

// A corps's funds level runs from 0 to kMaxFundsLevel; one step of it costs
// kFundsPrice of money kind kFundsMoneyKind.
constexpr int kMaxFundsLevel = 200;
constexpr int kFundsPrice = 300;
constexpr int kFundsMoneyKind = 0;
// A step is worked by one of the corps's heroes at work, in a direction:
// up by a tenth of the hero's attribute entry 2, or down by a tenth of his
// entry 0, by at least 1 either way.
enum FundsDirection { kFundsUp = 0, kFundsDown = 1 };
constexpr int FundsAttribute(FundsDirection direction) { return direction == kFundsUp ? 2 : 0; }
int FundsStep(int attribute);

// Money of this kind pays for samsara offers and is paid for sold treasures.
constexpr int kTradeMoneyKind = 0;

// A treasure of grade g sells for (g + 1)^2 x 100; an unknown one for 0.
int TreasureSellPrice(int grade);
// A samsara offer of `heroes` heroes ending at endTime, bought at `now`
// (server seconds): 3 x heroes x 0.1 a day still to run, at least one day.
int SamsaraBuyPrice(int64_t endTime, int64_t now, int heroes);

} // namespace corps_rules
