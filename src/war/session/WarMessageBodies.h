// The bodies of the war's own messages on the wire: the set-up (1000), the
// random table (1001), an order relayed to every client (1008), an order as
// a client sends it (1010) and the result (1013). The client and the server's
// watcher read them, the server and the stream tools write them (the client
// writes 1010, the server reads it), each through the one field list in
// WarMessageBodies.cpp. (The power list of 1002 is in WarPowerWire.h.)
//
// Readers store nothing when the body ends early or a list claims a negative
// count; writers return false when the writer had no room left for every
// field.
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

// 1010: one order as its player sends it: the order's values.
bool ReadWarOrderRequest(Sm_r& reader, std::vector<int32_t>& out);
bool WriteWarOrderRequest(Sm_w& writer, const std::vector<int32_t>& values);

// 1013: every power's final state (power id, state).
using WarResultStates = std::vector<std::pair<int32_t, int32_t>>;
bool ReadWarResult(Sm_r& reader, WarResultStates& out);
bool WriteWarResult(Sm_w& writer, const WarResultStates& states);
