#include "data/XmlLists.h"

#include <cstring>

#include "data/XmlRecordReader.h"

namespace {

// Appends the non-empty pieces of `text` cut at any of `delimiters`.
void SplitInto(const char* text, const char* delimiters, std::vector<std::string>& out) {
    const char* piece = text;
    for (const char* p = text;; ++p) {
        if (*p == '\0' || std::strchr(delimiters, *p) != nullptr) {
            if (p > piece) out.emplace_back(piece, p);
            if (*p == '\0') return;
            piece = p + 1;
        }
    }
}

} // namespace

std::vector<std::string> XmlPieces(const char* text) {
    std::vector<std::string> pieces;
    SplitInto(text, ",", pieces);
    return pieces;
}

std::vector<int> XmlIntList(const char* text) {
    std::vector<int> numbers;
    for (const std::string& piece : XmlPieces(text))
        numbers.push_back(XmlToInt(piece.c_str()));
    return numbers;
}

std::vector<std::vector<std::string>> XmlGroups(const char* text) {
    std::vector<std::string> rows;
    SplitInto(text, ";", rows);
    std::vector<std::vector<std::string>> groups;
    for (const std::string& row : rows) {
        groups.emplace_back();
        SplitInto(row.c_str(), ",", groups.back());
    }
    return groups;
}
