// The player orders received for the next frame, in arrival order.
#pragma once

#include <cstdint>
#include <vector>

class WarPower;

class WarFrame {
public:
    struct OpData {
        WarPower* power = nullptr;
        std::vector<int32_t> data;
    };
    std::vector<OpData> ops;
};
