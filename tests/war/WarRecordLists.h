// The records a war posted, as the war tests compare them.
#pragma once

#include <cstdint>
#include <vector>

#include "war/WarRecords.h"

// Records as the war posted them: [busCode, code, size, fields...].
using WarRecordList = std::vector<std::vector<int32_t>>;

// Every record in the buffer, in posting order; the buffer is emptied.
WarRecordList DrainRecords(WarRecords& records);
