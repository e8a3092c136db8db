// Writes war server messages as the frames of a recorded stream, for tests,
// benchmarks and hand-made streams.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "war/WarPowerRecord.h"

// The power records of message 1002 are written as the war reads them.
using WarStreamPower = WarPowerRecord;

class WarStreamWriter {
public:
    void Setup(int32_t warId, int32_t patternId, int32_t framePeriod, int32_t warKind);  // 1000
    void RandTable(const std::vector<int16_t>& values);                                 // 1001, split to fit
    void Powers(const std::vector<WarStreamPower>& powers);                             // 1002
    void Start();                                                                       // 1003
    void Hold(uint8_t hold);                                                            // 1007
    void Order(int32_t powerId, const std::vector<int32_t>& data);                      // 1008
    void Tick();                                                                        // 1009
    void PowerLeft(int32_t powerId);                                                    // 1012
    void Result(const std::vector<std::pair<int32_t, int32_t>>& states);               // 1013
    void KeepAlive();
    // Any frame: a type and a body of raw bytes.
    void Raw(uint16_t type, const std::string& body);

    const std::vector<char>& Bytes() const { return bytes_; }

private:
    class Frame;
    void Append(const Frame& frame);

    std::vector<char> bytes_;
};
