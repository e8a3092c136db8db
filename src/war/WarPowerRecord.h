// One power of a war as the server sets it up (message 1002), fields in wire order.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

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
