#pragma once
// Shared set-up of the monarch tests: hegemony messages written with the
// shared wire records, handed to the hegemony records as the root layer does.
#include <cstdint>
#include <string>
#include <vector>

#include "monarch/MonarchWire.h"

// A whole server frame of the type with the body the record writes.
template <class T> std::vector<uint8_t> MonarchMessage(unsigned short type, const T& body);

// Reads the type of a frame and hands the rest to MonarchManager::News.
void DeliverMonarch(const std::vector<uint8_t>& frame);

HegemonySummary Hegemony(int32_t id, int32_t ranking, const std::string& master = "");
