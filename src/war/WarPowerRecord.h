// One power record of message 1002 (the war's powers), in wire order: the
// client reads it, the reference server and the replay tool write it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class Sm_r;
class Sm_w;

struct WarPowerRecord {
    int32_t id = 0;
    int32_t kind = 0;  // 0 human, 1 computer, 2 neutral
    int32_t userId = 0;
    int32_t powerType = 0;
    std::string name;
    int32_t stored6 = 0;
    int32_t team = 0;
    int32_t groupLevel = 0;
    int32_t treasureLevel = 0;
    int32_t stored10 = 0;
    int32_t levelId = 0;
    int32_t samsaraId = 0;
    int32_t samsaraLevel = 0;
    std::string samsaraQuality;
    // Hero entries in wire order: xmlHero id (16 bits unsigned), attributes.
    std::vector<std::pair<int32_t, std::vector<int16_t>>> heroes;
};

// Reads one record; false when the message ends inside it.
bool ReadWarPowerRecord(Sm_r& reader, WarPowerRecord& record);
// Writes one record; false when the writer had no room left for all of it.
bool WriteWarPowerRecord(Sm_w& writer, const WarPowerRecord& record);
// Bytes the record takes on the wire.
std::size_t WarPowerRecordSize(const WarPowerRecord& record);
