#pragma once
// The printf conversions of a format text, reduced to what a caller must pass.

#include <string>

// One letter per conversion, in order: 'd' for an integer, 's' for a string,
// 'f' for a floating value; '?' for any other conversion (a character, a
// pointer, an unfinished "%" at the end). "%%" is a literal and gives nothing.
std::string FormatArgs(const std::string& format);
