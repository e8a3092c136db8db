/*
 * Turns the event bus's pending news into plain integer vectors, which tests can compare with
 * literals.
 */
#include "BusRecords.h"

#include <cstring>
#include <list>

#include "app/MainEvent.h"

namespace mftest {

std::vector<std::vector<int32_t>> DrainBusRecords() {
    std::list<TransmitterNews> news;
    MainEvent::Instance()->CreateReadList(news);
    std::vector<std::vector<int32_t>> records;
    for (const TransmitterNews& event : news) {
        std::vector<int32_t> record = {static_cast<int32_t>(event.GetCode())};
        // A 10-byte payload gives the words at 0 and 4; at 8 the check 12 <= 10 fails and the loop
        // ends.
        for (unsigned at = 0; at + 4 <= event.GetLength(); at += 4) {
            int32_t value = 0;
            std::memcpy(&value, event.GetData() + at, 4);
            record.push_back(value);
        }
        records.push_back(std::move(record));
    }
    return records;
}

}  // namespace mftest
