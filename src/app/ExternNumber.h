#pragma once
// A repeated-multiplication power and the packing of small integers into one.

#include <cstdint>

// x multiplied by itself n more times (x to the power n + 1), by n
// multiplications in double precision; x itself when n is 0 or less.
double externFactorial(double x, int n);

// (high << 16) | low, with low widened with its sign first, so a negative low
// sets all of the upper 16 bits.
int32_t externGet16to32(int16_t high, int16_t low);

// (high << 8) | low, both taken as unsigned bytes, read as a signed 16-bit number.
int16_t externGet8to16(char high, char low);
