// Integer and float helpers of the war rules. Every client must compute the
// same numbers, so 32-bit sums and products wrap as two's complement (done in
// 64 bits and cut, never signed overflow) and float-to-int conversions
// truncate toward zero, giving INT32_MIN for values outside the int32 range
// (what the x86 conversion instruction gives, made explicit so that no
// undefined behaviour arises).
#pragma once

#include <cmath>
#include <cstdint>

namespace war {

inline int32_t WrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t WrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline int32_t WrapMul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(a) * static_cast<int64_t>(b)));
}
inline int32_t WrapNeg(int32_t a) { return WrapSub(0, a); }

// Truncation toward zero of a double; NaN and values outside int32 give INT32_MIN.
inline int32_t TruncD(double v) {
    if (!(v > -2147483649.0 && v < 2147483648.0)) return INT32_MIN;
    return static_cast<int32_t>(v);
}
inline int32_t TruncF(float v) { return TruncD(static_cast<double>(v)); }

// A percentage of an amount: the 32-bit product, converted to float, times 0.01f.
inline int32_t Percent(int32_t amount, int32_t percentage) {
    return TruncF(static_cast<float>(WrapMul(amount, percentage)) * 0.01f);
}

// The hero bonus B(A) that scales recruiting and building yields.
inline float HeroBonus(int32_t a) {
    double h = static_cast<double>(a) * 0.7;
    double s = h * h;
    double t = s * static_cast<double>(0.0001f) + static_cast<double>(static_cast<float>(a) * 0.01f);
    return static_cast<float>(t * 0.5) + 1.0f;
}

}  // namespace war
