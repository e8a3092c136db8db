/*
 * Copies the war's posted records into one vector each, bus code first, so tests can compare them.
 */
#include "WarRecordLists.h"

WarRecordList DrainRecords(WarRecords& records) {
    WarRecordList list;
    records.ForEach([&list](uint32_t busCode, const int32_t* words, size_t count) {
        std::vector<int32_t>& record = list.emplace_back(1, static_cast<int32_t>(busCode));
        record.insert(record.end(), words, words + count);
    });
    records.clear();
    return list;
}
