#pragma once
// The campaign's rules that the screens show and the reference server
// applies: a territory's five values with its corps's additions, and the
// shares of the class treasures tied to a territory.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

struct UserCorps;
struct xmlTerritory;

namespace monarch_rules {

inline constexpr int kValueCount = 5;
// What a treasure hunt or a hero's work on a territory costs: money kind 1.
inline constexpr int kTerritoryActionPrice = 300;
inline constexpr int kTerritoryActionMoneyKind = 1;

// A territory's values: garrison level, income, defence, supplies, renown.
struct TerritoryValues {
    std::array<int, kValueCount> base{};
    std::array<int, kValueCount> add{}; // what the stationed corps adds
    int Total(int i) const { return base[static_cast<size_t>(i)] + add[static_cast<size_t>(i)]; }
};

// The player's VIP value `which` (0 or 1) of a grade, 0 while he does not hold it.
using VipValue = std::function<int(int grade, int which)>;

// The values of the territory record, with the VIP bonuses and, when a corps
// is stationed there (not null), its additions. A value list of fewer than
// five numbers gives 0 for the missing ones.
TerritoryValues ComputeTerritoryValues(const xmlTerritory& territory, const VipValue& vip, const UserCorps* corps);

// The weight a class treasure of this grade takes of a territory's yield:
// 400, 160, 64 and 25 for grades 0 to 3; a grade outside them counts as the
// nearest of them.
int TreasureWeight(int grade);
// The weight the territory keeps for itself.
inline constexpr int kTerritoryWeight = 600;

struct TreasureShare {
    int classTreasureId = 0;
    int weight = 0;
};

// The territory's weight plus the treasures'.
int TotalWeight(const std::vector<TreasureShare>& shares);
// A treasure's share of the total in percent.
double SharePercent(const TreasureShare& share, const std::vector<TreasureShare>& shares);
// The treasure a roll in [0, TotalWeight) falls on: the territory keeps the
// first 600, then each treasure in order its weight. Null for the
// territory's part or a roll outside the range.
const TreasureShare* DrawTreasure(const std::vector<TreasureShare>& shares, int64_t roll);

} // namespace monarch_rules
