#pragma once
// Test cases print as a short readable label, which also becomes the CTest
// name of each case: characters that CTest or a shell treat specially
// (list separators, quotes, brackets) are replaced by '_'.

#include <cctype>
#include <ostream>
#include <string>
#include <string_view>

inline std::string CaseLabel(std::string_view text) {
    std::string label;
    for (char c : text.substr(0, 40)) {
        const bool plain = std::isalnum(static_cast<unsigned char>(c)) ||
                           std::string_view(" ,.:%+-").find(c) != std::string_view::npos;
        label.push_back(plain ? c : '_');
    }
    return label.empty() ? "empty" : label;
}
