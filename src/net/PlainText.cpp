/*
 * Checks and shortens UTF-8 text. IsPlainText decodes each character fully, while the two cutting
 * functions only look for continuation bytes (10xxxxxx) to find where characters begin. They
 * return views into the caller's bytes, which must outlive the result.
 */
#include "net/PlainText.h"

#include <cstdint>

namespace net {

bool IsPlainText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7F) return false;
            ++i;
            continue;
        }
        std::size_t extra = 0;
        std::uint32_t code = 0;
        if ((c & 0xE0) == 0xC0) extra = 1, code = c & 0x1F;
        else if ((c & 0xF0) == 0xE0) extra = 2, code = c & 0x0F;
        else if ((c & 0xF8) == 0xF0) extra = 3, code = c & 0x07;
        else return false;
        // i + extra is the index of the character's last byte, so it must lie below the size. For
        // E2 82 AC, code goes from 0x02 to 0x82 to 0x20AC.
        if (i + extra >= text.size()) return false; // cut short
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            code = (code << 6) | (d & 0x3F);
        }
        // Overlong forms, surrogates, beyond U+10FFFF and the C1 controls.
        static constexpr std::uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (code < kLeast[extra] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF ||
            (code >= 0x80 && code < 0xA0))
            return false;
        i += extra + 1;
    }
    return true;
}

std::string_view CutUtf8(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    // text[end] is readable because the text is longer than maxBytes. Cutting 61 E2 82 AC to 3
    // bytes backs up from index 3 to 1 and keeps only the 61.
    std::size_t end = maxBytes;
    // Back up over continuation bytes to the start of the character cut in two.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

std::string_view FirstCharacters(std::string_view text, std::size_t characters) {
    std::size_t end = 0;
    for (std::size_t taken = 0; end < text.size() && taken < characters; ++taken) {
        // Stepping first guarantees progress even on a stray continuation byte.
        ++end;
        // Continuation bytes belong to the character begun before them.
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    return text.substr(0, end);
}

} // namespace net
