#include "monarch/TextCut.h"

std::string FirstCharacters(const std::string& text, std::size_t characters) {
    std::size_t end = 0;
    for (std::size_t taken = 0; end < text.size() && taken < characters; ++taken) {
        ++end;
        // Continuation bytes belong to the character begun before them.
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    return text.substr(0, end);
}
