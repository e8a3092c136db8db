/*
 * Computes prices and durations from the arguments alone, so that client and server arrive at the
 * same numbers.
 */
#include "account/AccountPrices.h"

#include <cstdint>

#include "account/Truncate.h"

unsigned ClassTreasureCreationStep(int grade) {
    // Grade 0 gives 50, grade 1 gives 200 and grade 2 gives 450.
    const uint32_t step = static_cast<uint32_t>(grade) + 1u;
    return step * step * 50u;
}

int ClassTreasureBuyPrice(int type, int n) {
    int base = 63;
    switch (type) {
    case 1:
        base = 65;
        break;
    case 2:
        base = 70;
        break;
    case 3:
        base = 120;
        break;
    default:
        break;
    }
    return static_cast<int>(static_cast<uint32_t>(base) - static_cast<uint32_t>(n));
}

int VipPrice(int daily, int choice) {
    if (choice == 0) return daily;
    // The product in 64 bits: the same float as the 32-bit product wherever
    // that does not overflow.
    const float month = static_cast<float>(static_cast<int64_t>(daily) * 30);
    // A daily price of 10 gives 300 for the month, and 210 after the factor, cut to a whole
    // number.
    return account_math::TruncToInt(month * 0.7f);
}

int VipDays(int choice) { return choice == 0 ? 1 : 30; }
