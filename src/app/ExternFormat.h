#pragma once
// Number-to-text conversion and printf-style formatting of texts that come
// from the data files and the server.
//
// The formats are outside input, so they are checked before any argument is
// read: every conversion must suit the argument form of the call (%d %i %o %u
// %x %X %c for integers, %f %F %e %E %g %G %a %A for numbers, %s for strings;
// %% is a percent sign). A conversion that does not suit the form, one past the
// number of arguments, %n, %p, or one with a width or precision wider than the
// whole result, is written out as it stands in the format. Each complete
// conversion, shown or not, takes the next argument, so the ones that do suit
// keep the argument the format's author meant. A percent sign that starts no
// complete conversion ("50% off") takes none and is also written as it stands.
//
// Results are at most 511 bytes long (a 512-byte buffer with its terminator);
// longer results are cut there. A %c of the zero byte ends the text.

#include <string>

// `n` in decimal, with a minus sign when negative.
std::string externToString(int n);

// Formats up to six integers; unused ones may be left out (they are 0).
std::string externToSprintf(const char* format, int a1, int a2 = 0, int a3 = 0, int a4 = 0,
                            int a5 = 0, int a6 = 0);

// Formats up to six numbers, each passed to the formatting as a double.
std::string externToSprintf(const char* format, float a1, float a2 = 0, float a3 = 0, float a4 = 0,
                            float a5 = 0, float a6 = 0);

// Formats up to four zero-terminated strings; a null string reads as empty.
std::string externToSprintf(const char* format, const char* a1, const char* a2 = "",
                            const char* a3 = "", const char* a4 = "");
