#pragma once
// Lists carried inside one attribute value: a simple list is cut at every
// ","; a pair list is cut at every ";" into groups and each group at every
// ",". Empty pieces are dropped.

#include <string>
#include <vector>

std::vector<std::string> XmlPieces(const char* text);
std::vector<int> XmlIntList(const char* text);
std::vector<std::vector<std::string>> XmlGroups(const char* text);
