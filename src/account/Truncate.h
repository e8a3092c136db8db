#pragma once
// Conversions from floating point to a 32-bit integer by truncation toward
// zero, as the account formulas are written. Values outside the 32-bit range
// (or NaN) would be undefined behaviour in a plain cast; they saturate instead,
// which only ever happens for data no server sends.
#include <cmath>
#include <cstdint>
#include <limits>

namespace account_math {

inline int TruncToInt(double x) {
    if (std::isnan(x)) return 0;
    if (x >= 2147483647.0) return std::numeric_limits<int>::max();
    if (x <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(x);
}

inline int TruncToInt(float x) {
    return TruncToInt(static_cast<double>(x));
}

// A 32-bit product that wraps like the 32-bit multiplication it stands for.
inline int WrapMul(int a, int b) {
    return static_cast<int>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

} // namespace account_math
