// The bodies of the war's own messages on the wire: the set-up (1000), the
// random table (1001), an order relayed to every client (1008) and the
// result (1013). The client and the server's watcher read them, the server
// and the stream tools write them, each through the one field list in
// WarMessageBodies.cpp. (The power records of 1002 are in WarPowerWire.h.)
//
// Readers store nothing when the body ends early; writers return false when
// the writer had no room left for every field.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

class Sm_r;
class Sm_w;

// 1000: creates a war.
struct WarSetup {
    int32_t warId = 0;
    int32_t patternId = 0;
    int32_t framePeriod = 0;  // milliseconds
    int32_t warKind = 0;
};
bool ReadWarSetup(Sm_r& reader, WarSetup& out);
bool WriteWarSetup(Sm_w& writer, const WarSetup& setup);

// 1001: a part of the war's table of random numbers, appended to what came
// before.
bool ReadWarRandTable(Sm_r& reader, std::vector<int16_t>& out);
bool WriteWarRandTable(Sm_w& writer, const std::vector<int16_t>& values);

// 1008: one power's order, as the server relays it.
struct WarRelayedOrder {
    int32_t powerId = 0;
    std::vector<int32_t> data;
};
bool ReadWarRelayedOrder(Sm_r& reader, WarRelayedOrder& out);
bool WriteWarRelayedOrder(Sm_w& writer, const WarRelayedOrder& order);

// 1013: every power's final state (power id, state).
using WarResultStates = std::vector<std::pair<int32_t, int32_t>>;
bool ReadWarResult(Sm_r& reader, WarResultStates& out);
bool WriteWarResult(Sm_w& writer, const WarResultStates& states);
