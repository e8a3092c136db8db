#include "app/ExternFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace {

constexpr size_t kBufferSize = 512;
constexpr size_t kMaxLength = kBufferSize - 1;

enum class Form { Integer, Float, String };

// One '%' sequence of a format, as far as it could be read.
struct Conversion {
    size_t end = 0;        // index just past the sequence
    bool complete = false; // ends with a known conversion character
    bool tooWide = false;  // width or precision above kMaxLength
    std::string_view flags;
    std::string_view width;
    std::string_view precision; // digits after '.', empty when absent
    bool hasPrecision = false;
    std::string_view lengthModifier;
    char type = 0;

    bool HasFlag(char flag) const { return flags.find(flag) != std::string_view::npos; }

    // The conversion rebuilt for one argument of the C library's formatting.
    std::string Spec() const {
        std::string spec = "%";
        spec.append(flags).append(width);
        if (hasPrecision) spec.append(".").append(precision);
        spec.append(lengthModifier).push_back(type);
        return spec;
    }
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads digits from `at`; returns them and flags a value above kMaxLength.
std::string_view ReadNumber(std::string_view format, size_t& at, bool& tooWide) {
    const size_t start = at;
    size_t value = 0;
    while (at < format.size() && IsDigit(format[at])) {
        value = std::min(value * 10 + static_cast<size_t>(format[at] - '0'), kMaxLength + 1);
        ++at;
    }
    if (value > kMaxLength) tooWide = true;
    return format.substr(start, at - start);
}

// Reads the sequence that starts with the '%' at `start` (not "%%"). An
// incomplete sequence ends after the character that broke it, unless that is
// another '%', which may start a conversion of its own.
Conversion ReadConversion(std::string_view format, size_t start) {
    Conversion c;
    size_t at = start + 1;
    const size_t flagsStart = at;
    while (at < format.size() && std::strchr("-+ #0", format[at]) != nullptr)
        ++at;
    c.flags = format.substr(flagsStart, at - flagsStart);
    c.width = ReadNumber(format, at, c.tooWide);
    if (at < format.size() && format[at] == '.') {
        ++at;
        c.hasPrecision = true;
        c.precision = ReadNumber(format, at, c.tooWide);
    }
    const size_t lengthStart = at;
    while (at < format.size() && std::strchr("hlLjztq", format[at]) != nullptr &&
           at - lengthStart < 2) {
        ++at;
    }
    c.lengthModifier = format.substr(lengthStart, at - lengthStart);
    if (at < format.size() && std::strchr("diouxXcsfFeEgGaApn", format[at]) != nullptr) {
        c.type = format[at];
        c.complete = true;
        c.end = at + 1;
    } else {
        c.end = (at < format.size() && format[at] != '%') ? at + 1 : at;
    }
    return c;
}

bool IsOneOf(std::string_view value, std::initializer_list<std::string_view> allowed) {
    return std::find(allowed.begin(), allowed.end(), value) != allowed.end();
}

// Whether the C library may format `c` with an argument of `form` without
// reading anything but that argument.
bool Suits(const Conversion& c, Form form) {
    if (!c.complete || c.tooWide) return false;
    switch (form) {
    case Form::Integer:
        if (std::strchr("diouxX", c.type) != nullptr) {
            const bool alternateAllowed = std::strchr("oxX", c.type) != nullptr;
            return IsOneOf(c.lengthModifier, {"", "hh", "h", "l", "ll"}) &&
                   (alternateAllowed || !c.HasFlag('#'));
        }
        return c.type == 'c' && c.lengthModifier.empty() && !c.HasFlag('#') && !c.HasFlag('0') &&
               !c.hasPrecision;
    case Form::Float:
        return std::strchr("fFeEgGaA", c.type) != nullptr && IsOneOf(c.lengthModifier, {"", "l"});
    case Form::String:
        return c.type == 's' && c.lengthModifier.empty() && !c.HasFlag('#') && !c.HasFlag('0');
    }
    return false;
}

// Appends at most what still fits in the result.
void AppendCut(std::string& out, std::string_view piece) {
    out.append(piece.substr(0, std::min(piece.size(), kMaxLength - out.size())));
}

// Walks `format`, copying plain text and handing each conversion that suits
// `form` and has an argument to `formatOne(buffer, size, spec, conversion,
// argument index)`, which returns what snprintf returns.
template <typename FormatOne>
std::string Render(const char* format, Form form, size_t argumentCount, FormatOne formatOne) {
    std::string out;
    if (format == nullptr) return out;
    const std::string_view text = format;
    size_t at = 0;
    size_t nextArgument = 0;
    while (at < text.size() && out.size() < kMaxLength) {
        if (text[at] != '%') {
            const size_t next = std::min(text.find('%', at), text.size());
            AppendCut(out, text.substr(at, next - at));
            at = next;
            continue;
        }
        if (at + 1 < text.size() && text[at + 1] == '%') {
            AppendCut(out, "%");
            at += 2;
            continue;
        }
        const Conversion c = ReadConversion(text, at);
        const size_t argument = c.complete ? nextArgument++ : argumentCount;
        int written = -1;
        char piece[kBufferSize];
        if (argument < argumentCount && Suits(c, form)) {
            written = formatOne(piece, kMaxLength - out.size() + 1, c.Spec(), c, argument);
        }
        if (written < 0) {
            AppendCut(out, text.substr(at, c.end - at));
        } else {
            const size_t length = std::min(static_cast<size_t>(written), kMaxLength - out.size());
            const void* zero = std::memchr(piece, '\0', length);
            if (zero != nullptr) {
                AppendCut(out, std::string_view(piece, static_cast<const char*>(zero) - piece));
                break;
            }
            AppendCut(out, std::string_view(piece, length));
        }
        at = c.end;
    }
    return out;
}

// Formats one integer conversion with the argument widened to the type its
// length modifier names (h and hh take an int, as printf promotes them).
template <typename Signed>
int FormatInteger(char* buffer, size_t size, const std::string& spec, char type, Signed value) {
    if (std::strchr("ouxX", type) != nullptr) {
        return std::snprintf(buffer, size, spec.c_str(),
                             static_cast<std::make_unsigned_t<Signed>>(value));
    }
    return std::snprintf(buffer, size, spec.c_str(), value);
}

} // namespace

std::string externToString(int n) {
    return std::to_string(n);
}

std::string externToSprintf(const char* format, int a1, int a2, int a3, int a4, int a5, int a6) {
    const int args[] = {a1, a2, a3, a4, a5, a6};
    return Render(
        format, Form::Integer, std::size(args),
        [&](char* buffer, size_t size, const std::string& spec, const Conversion& c, size_t index) {
            const int value = args[index];
            if (c.lengthModifier == "ll") {
                return FormatInteger<long long>(buffer, size, spec, c.type, value);
            }
            if (c.lengthModifier == "l") {
                return FormatInteger<long>(buffer, size, spec, c.type, value);
            }
            return FormatInteger<int>(buffer, size, spec, c.type, value);
        });
}

std::string externToSprintf(const char* format, float a1, float a2, float a3, float a4, float a5,
                            float a6) {
    const double args[] = {a1, a2, a3, a4, a5, a6};
    return Render(
        format, Form::Float, std::size(args),
        [&](char* buffer, size_t size, const std::string& spec, const Conversion&, size_t index) {
            return std::snprintf(buffer, size, spec.c_str(), args[index]);
        });
}

std::string externToSprintf(const char* format, const char* a1, const char* a2, const char* a3,
                            const char* a4) {
    const char* args[] = {a1, a2, a3, a4};
    return Render(
        format, Form::String, std::size(args),
        [&](char* buffer, size_t size, const std::string& spec, const Conversion&, size_t index) {
            const char* value = args[index] != nullptr ? args[index] : "";
            return std::snprintf(buffer, size, spec.c_str(), value);
        });
}
