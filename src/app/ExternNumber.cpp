/*
 * Multiplies a number by itself repeatedly and joins small integers through unsigned shifts, so
 * negative halves keep their bit patterns.
 */
#include "app/ExternNumber.h"

double externFactorial(double x, int n) {
    double result = x;
    for (int i = 0; i < n; ++i)
        result *= x;
    return result;
}

int32_t externGet16to32(int16_t high, int16_t low) {
    const uint32_t upper = static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16;
    // With high 1 and low -1, lower is 0xFFFFFFFF and the result is -1.
    const uint32_t lower = static_cast<uint32_t>(static_cast<int32_t>(low));
    return static_cast<int32_t>(upper | lower);
}

int16_t externGet8to16(char high, char low) {
    const unsigned bits = (static_cast<unsigned>(static_cast<unsigned char>(high)) << 8) |
                          static_cast<unsigned char>(low);
    return static_cast<int16_t>(bits);
}
