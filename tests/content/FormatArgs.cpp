/*
 * Scans the format once, skipping flags, width, precision and length letters after each percent
 * sign and writing one letter for the conversion that ends it.
 */
#include "FormatArgs.h"

#include <cstring>

std::string FormatArgs(const std::string& format) {
    std::string args;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        std::size_t j = i + 1;
        while (j < format.size() && std::strchr("-+ #0123456789.hlLqjzt", format[j]))
            ++j;
        if (j == format.size()) {
            args += '?';
            break;
        }
        const char conversion = format[j];
        // Only an adjacent pair is a literal; with anything between, as in "%5%", the sign falls
        // through to '?'.
        if (conversion == '%' && j == i + 1) {
            // literal percent sign
        } else if (std::strchr("di", conversion)) {
            args += 'd';
        } else if (conversion == 's') {
            args += 's';
        } else if (std::strchr("fFeEgG", conversion)) {
            args += 'f';
        } else {
            args += '?';
        }
        i = j;
    }
    return args;
}
