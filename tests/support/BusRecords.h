// The records posted on the event bus, read back as the tests compare them.
#pragma once

#include <cstdint>
#include <vector>

namespace mftest {

// Every record posted on the bus since the last read, in posting order: its
// bus code, then its payload as 32-bit words (a trailing partial word is
// dropped). Reading empties the bus.
std::vector<std::vector<int32_t>> DrainBusRecords();

}  // namespace mftest
