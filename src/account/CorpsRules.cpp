/*
 * Computes prices and step sizes from their arguments alone, keeping no state.
 */
#include "account/CorpsRules.h"

#include "account/Truncate.h"

namespace corps_rules {

int TreasureSellPrice(int grade) {
    if (grade < 0) return 0;
    // Widened before squaring so that grade 4634, whose price would be 2,148,322,500, can be
    // compared with INT32_MAX and capped.
    const int64_t step = static_cast<int64_t>(grade) + 1;
    const int64_t price = step * step * 100;
    return price > INT32_MAX ? INT32_MAX : static_cast<int>(price);
}

// Integer division drops the remainder: attribute 57 gives 5, and 19 or less gives 1.
int FundsStep(int attribute) { return attribute / 10 > 1 ? attribute / 10 : 1; }

int SamsaraBuyPrice(int64_t endTime, int64_t now, int heroes) {
    // Part days are dropped: 5 heroes with two and a half days left cost 15 x 0.2 = 3.
    int64_t days = (endTime - now) / 86400;
    if (days <= 0) days = 1;
    const float heroCost = static_cast<float>(3LL * heroes);
    return account_math::TruncToInt(heroCost * (static_cast<float>(days) * 0.1f));
}

} // namespace corps_rules
