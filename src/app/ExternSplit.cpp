/*
 * Cuts texts into tokens by writing zero bytes over the delimiters, so the functions that take
 * constant text work on a copy. Nested lists are split into rows first, then each row into items.
 */
#include "app/ExternSplit.h"

#include <cstring>

char* mf::strsep(char** cursor, const char* delimiters) {
    if (cursor == nullptr || *cursor == nullptr) return nullptr;
    char* token = *cursor;
    char* end = std::strpbrk(token, delimiters != nullptr ? delimiters : "");
    if (end == nullptr) {
        *cursor = nullptr;
    } else {
        *end = '\0';
        *cursor = end + 1;
    }
    return token;
}

void pushToVec(std::vector<std::string>& out, char* text, const std::string& delimiters) {
    char* cursor = text;
    // Adjacent delimiters give an empty token, which is dropped: "1,,2" yields "1" and "2".
    while (char* token = mf::strsep(&cursor, delimiters.c_str())) {
        if (*token != '\0') out.emplace_back(token);
    }
}

void externStringToSplit1(const char* text, std::vector<std::string>& out, const char* delimiters) {
    if (text == nullptr) return;
    std::string copy = text;
    pushToVec(out, copy.data(), delimiters != nullptr ? delimiters : "");
}

void externStringToSplit2(const char* text, std::vector<std::vector<std::string>>& out,
                          const char* rowDelimiters, const char* itemDelimiters) {
    std::vector<std::string> rows;
    externStringToSplit1(text, rows, rowDelimiters);
    for (std::string& row : rows) {
        // Added before its items are known, so a row made up of item delimiters alone still leaves
        // an empty list.
        out.emplace_back();
        pushToVec(out.back(), row.data(), itemDelimiters != nullptr ? itemDelimiters : "");
    }
}
