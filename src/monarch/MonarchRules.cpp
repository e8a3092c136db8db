/*
 * Works out a territory's values and the odds of drawing a treasure. Nothing is stored between
 * calls, and the caller supplies the roll, so equal inputs give equal results.
 */
#include "monarch/MonarchRules.h"

#include <algorithm>

#include "account/UserCorps.h"
#include "data/XmlMapRecords.h"

namespace monarch_rules {

namespace {
constexpr int kFrontierKind = 2; // frontier territories gain the VIP defence bonus
constexpr int kVipGarrison = 3, kVipIncome = 1;

// A list shorter than expected reads as 0 at the missing places.
int ListValue(const std::vector<int>& list, size_t i) { return i < list.size() ? list[i] : 0; }
} // namespace

TerritoryValues ComputeTerritoryValues(const xmlTerritory& territory, const VipValue& vip, const UserCorps* corps) {
    const std::vector<int>& l = territory.list8;
    // An empty vip function means no bonus.
    const auto vipValue = [&](int grade, int which) { return vip ? vip(grade, which) : 0; };
    TerritoryValues v;
    v.base[0] = ListValue(l, 0) + vipValue(kVipGarrison, 1);
    // The VIP value is a percentage: 200 with 50 gives 300, and fractions are cut off.
    v.base[1] = static_cast<int>(static_cast<float>(ListValue(l, 1)) *
                                 (static_cast<float>(vipValue(kVipIncome, 0)) * 0.01f + 1.0f));
    v.base[2] = ListValue(l, 2) + (territory.value7 == kFrontierKind ? vipValue(kVipGarrison, 0) : 0);
    v.base[3] = ListValue(l, 3);
    v.base[4] = ListValue(l, 4);
    if (corps) {
        v.add[0] = corps->GetFundsBattleLevel();
        // Taken from base[1] after its VIP raise, so that must be set first: 50 percent of 300
        // adds 150.
        v.add[1] = static_cast<int>(static_cast<float>(corps->GetFundsEconomic()) * 0.01f *
                                    static_cast<float>(v.base[1]));
    }
    return v;
}

int TreasureWeight(int grade) {
    constexpr int kWeights[] = {400, 160, 64, 25};
    // Grades outside 0 to 3 use the nearest end, so 7 weighs 25.
    return kWeights[std::clamp(grade, 0, 3)];
}

int TotalWeight(const std::vector<TreasureShare>& shares) {
    int total = kTerritoryWeight;
    for (const TreasureShare& share : shares) total += share.weight;
    return total;
}

double SharePercent(const TreasureShare& share, const std::vector<TreasureShare>& shares) {
    return static_cast<double>(share.weight) / static_cast<double>(TotalWeight(shares)) * 100.0;
}

// With weights 400 and 160, the first treasure takes the 400 rolls from kTerritoryWeight on and
// the second the next 160; lower or higher rolls give null.
const TreasureShare* DrawTreasure(const std::vector<TreasureShare>& shares, int64_t roll) {
    if (roll < kTerritoryWeight) return nullptr;
    int64_t from = kTerritoryWeight;
    for (const TreasureShare& share : shares) {
        if (roll < from + share.weight) return &share;
        from += share.weight;
    }
    return nullptr;
}

} // namespace monarch_rules
