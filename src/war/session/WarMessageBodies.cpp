#include "war/session/WarMessageBodies.h"

#include "war/session/WarWireFields.h"

namespace {

template <typename Wire, typename Setup>
void Fields(Wire& wire, Setup& s) {
    wire.Int32(s.warId);
    wire.Int32(s.patternId);
    wire.Int32(s.framePeriod);
    wire.Int32(s.warKind);
}

template <typename Wire, typename Table>
void RandFields(Wire& wire, Table& values) {
    wire.List32(values, [&wire](auto& value) { wire.Int16(value); });
}

template <typename Wire, typename Order>
void OrderFields(Wire& wire, Order& order) {
    wire.Int32(order.powerId);
    wire.List32(order.data, [&wire](auto& value) { wire.Int32(value); });
}

template <typename Wire, typename States>
void ResultFields(Wire& wire, States& states) {
    wire.List32(states, [&wire](auto& state) {
        wire.Int32(state.first);
        wire.Int32(state.second);
    });
}

// Reads into a fresh record and hands it over only when every field was there.
template <typename Record, typename Walk>
bool ReadWhole(Sm_r& reader, Record& out, Walk walk) {
    Record record{};
    war_wire::FieldsIn wire(reader);
    walk(wire, record);
    if (reader.EndIsErr()) return false;
    out = std::move(record);
    return true;
}

template <typename Record, typename Walk>
bool WriteWhole(Sm_w& writer, const Record& record, Walk walk) {
    war_wire::FieldsOut wire(writer);
    walk(wire, record);
    return wire.Ok();
}

}  // namespace

bool ReadWarSetup(Sm_r& reader, WarSetup& out) {
    return ReadWhole(reader, out, [](auto& wire, auto& r) { Fields(wire, r); });
}
bool WriteWarSetup(Sm_w& writer, const WarSetup& setup) {
    return WriteWhole(writer, setup, [](auto& wire, auto& r) { Fields(wire, r); });
}

bool ReadWarRandTable(Sm_r& reader, std::vector<int16_t>& out) {
    return ReadWhole(reader, out, [](auto& wire, auto& r) { RandFields(wire, r); });
}
bool WriteWarRandTable(Sm_w& writer, const std::vector<int16_t>& values) {
    return WriteWhole(writer, values, [](auto& wire, auto& r) { RandFields(wire, r); });
}

bool ReadWarRelayedOrder(Sm_r& reader, WarRelayedOrder& out) {
    return ReadWhole(reader, out, [](auto& wire, auto& r) { OrderFields(wire, r); });
}
bool WriteWarRelayedOrder(Sm_w& writer, const WarRelayedOrder& order) {
    return WriteWhole(writer, order, [](auto& wire, auto& r) { OrderFields(wire, r); });
}

bool ReadWarResult(Sm_r& reader, WarResultStates& out) {
    return ReadWhole(reader, out, [](auto& wire, auto& r) { ResultFields(wire, r); });
}
bool WriteWarResult(Sm_w& writer, const WarResultStates& states) {
    return WriteWhole(writer, states, [](auto& wire, auto& r) { ResultFields(wire, r); });
}
