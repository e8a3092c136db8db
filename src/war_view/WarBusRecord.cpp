/*
 * Reads a bus payload in place as numbered int32 words.
 */
#include "war_view/WarBusRecord.h"

#include <cstring>

#include "app/TransmitterNews.h"

WarBusRecord::WarBusRecord(const TransmitterNews& news) : data_(news.GetData()), length_(news.GetLength()) {}

int32_t WarBusRecord::Word(size_t i, int32_t fallback) const {
    // With 12 bytes, word 2 is readable but word 3 gives the fallback.
    if ((i + 1) * 4 > length_) return fallback;
    int32_t value = 0;  // posted as the war's own int32 words
    std::memcpy(&value, data_ + i * 4, sizeof value);
    return value;
}
