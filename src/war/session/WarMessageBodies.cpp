/*
 * Describes each message body once, as a generic lambda that names its fields in wire order. The
 * Read and Write functions pass the same lambda to wire::ReadRecord or wire::WriteRecord, which
 * supply the wire object that moves the fields. Changing a lambda therefore changes both
 * directions together, and the order of its calls is the format itself.
 */
#include "war/session/WarMessageBodies.h"

#include "net/WireFields.h"

namespace {

constexpr auto kSetupFields = [](auto& wire, auto& s) {
    wire.Int32(s.warId);
    wire.Int32(s.patternId);
    wire.Int32(s.framePeriod);
    wire.Int32(s.warKind);
};

// The count takes 32 bits but each number only 16, so the elements must stay int16_t here; the
// war's wider type is made after reading.
constexpr auto kRandTableFields = [](auto& wire, auto& values) {
    wire.List32(values, [&wire](auto& value) { wire.Int16(value); });
};

// The power id comes before the values. A client's own request, below, carries the values alone.
constexpr auto kOrderFields = [](auto& wire, auto& order) {
    wire.Int32(order.powerId);
    wire.List32(order.data, [&wire](auto& value) { wire.Int32(value); });
};

constexpr auto kOrderRequestFields = [](auto& wire, auto& values) {
    wire.List32(values, [&wire](auto& value) { wire.Int32(value); });
};

// Each element is two 32-bit values, power id first, so the count is of pairs: two powers give a
// count of 2 and four values.
constexpr auto kResultFields = [](auto& wire, auto& states) {
    wire.List32(states, [&wire](auto& state) {
        wire.Int32(state.first);
        wire.Int32(state.second);
    });
};

}  // namespace

bool ReadWarSetup(Sm_r& reader, WarSetup& out) { return wire::ReadRecord(reader, out, kSetupFields); }
bool WriteWarSetup(Sm_w& writer, const WarSetup& setup) { return wire::WriteRecord(writer, setup, kSetupFields); }

bool ReadWarRandTable(Sm_r& reader, std::vector<int16_t>& out) {
    return wire::ReadRecord(reader, out, kRandTableFields);
}
bool WriteWarRandTable(Sm_w& writer, const std::vector<int16_t>& values) {
    return wire::WriteRecord(writer, values, kRandTableFields);
}

bool ReadWarRelayedOrder(Sm_r& reader, WarRelayedOrder& out) { return wire::ReadRecord(reader, out, kOrderFields); }
bool WriteWarRelayedOrder(Sm_w& writer, const WarRelayedOrder& order) {
    return wire::WriteRecord(writer, order, kOrderFields);
}

bool ReadWarOrderRequest(Sm_r& reader, std::vector<int32_t>& out) {
    return wire::ReadRecord(reader, out, kOrderRequestFields);
}
bool WriteWarOrderRequest(Sm_w& writer, const std::vector<int32_t>& values) {
    return wire::WriteRecord(writer, values, kOrderRequestFields);
}

bool ReadWarResult(Sm_r& reader, WarResultStates& out) { return wire::ReadRecord(reader, out, kResultFields); }
bool WriteWarResult(Sm_w& writer, const WarResultStates& states) {
    return wire::WriteRecord(writer, states, kResultFields);
}
