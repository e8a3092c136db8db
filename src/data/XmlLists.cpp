/*
 * Cuts attribute text into strings, numbers or groups of strings with the shared split functions.
 */
#include "data/XmlLists.h"

#include "app/ExternSplit.h"
#include "data/XmlRecordReader.h"

std::vector<std::string> XmlPieces(const char* text) {
    std::vector<std::string> pieces;
    externStringToSplit1(text, pieces, ",");
    return pieces;
}

std::vector<int> XmlIntList(const char* text) {
    std::vector<int> numbers;
    // Empty pieces are gone before the conversion, so "4,,6" gives two numbers with 6 at index 1.
    for (const std::string& piece : XmlPieces(text)) numbers.push_back(XmlToInt(piece.c_str()));
    return numbers;
}

std::vector<std::vector<std::string>> XmlGroups(const char* text) {
    std::vector<std::vector<std::string>> groups;
    // For example, "1,2;3" gives the groups {"1", "2"} and {"3"}.
    externStringToSplit2(text, groups, ";", ",");
    return groups;
}
