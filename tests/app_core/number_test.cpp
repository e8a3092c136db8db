/*
 * Checks repeated multiplication and the packing of two signed halves into one wider integer,
 * using exact comparisons and edge values.
 */
#include "app/ExternNumber.h"

#include <gtest/gtest.h>

namespace {

// The second argument counts extra multiplications, so (2.0, 3) is 2 * 2 * 2 * 2 = 16. Zero or a
// negative count returns the base unchanged.
TEST(NumberTest, FactorialIsRepeatedMultiplication) {
    EXPECT_EQ(externFactorial(2.0, 3), 16.0);
    EXPECT_EQ(externFactorial(2.0, 0), 2.0);
    EXPECT_EQ(externFactorial(2.0, -4), 2.0);
    EXPECT_EQ(externFactorial(-3.0, 1), 9.0);
    // n multiplications one by one, not pow(): 1.1 * 1.1 * 1.1 rounds each step.
    EXPECT_EQ(externFactorial(1.1, 2), (1.1 * 1.1) * 1.1);
}

struct PackCase {
    int16_t high, low;
    int32_t expected;
};

// A negative low half sets all upper bits and hides the high half: (1, -1) gives -1, not 131071.
TEST(NumberTest, Get16to32WidensLowWithItsSign) {
    const PackCase cases[] = {
        {1, 2, 65538},
        {1, -1, -1},
        {0, -32768, -32768},
        {-1, 0, -65536},
        {0x7FFF, 0x7FFF, 0x7FFF7FFF},
        {-32768, 1, static_cast<int32_t>(0x80000001u)},
    };
    for (const PackCase& c : cases) {
        EXPECT_EQ(externGet16to32(c.high, c.low), c.expected) << c.high << "," << c.low;
    }
}

TEST(NumberTest, Get8to16TakesUnsignedBytes) {
    struct Case {
        char high, low;
        int16_t expected;
    } const cases[] = {
        {1, 2, 258},
        {0, static_cast<char>(0xFF), 255},
        {static_cast<char>(0xFF), static_cast<char>(0xFF), -1},
        {static_cast<char>(0x80), 0, -32768},
        {0x7F, static_cast<char>(0x80), 0x7F80},
    };
    for (const Case& c : cases) {
        // The casts print the bytes as numbers instead of raw characters.
        EXPECT_EQ(externGet8to16(c.high, c.low), c.expected) << int(c.high) << "," << int(c.low);
    }
}

} // namespace
