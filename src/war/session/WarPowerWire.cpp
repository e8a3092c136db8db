#include "war/session/WarPowerWire.h"

#include "net/WireFields.h"

namespace {

// The fields in wire order. A list is its count, then its elements: 32-bit
// for the hero entries, 16-bit (unsigned) for the attributes of one entry.
constexpr auto kPowerFields = [](auto& wire, auto& r) {
    wire.Int32(r.id);
    wire.Int32(r.kind);
    wire.Int32(r.userId);
    wire.Int32(r.powerType);
    wire.String(r.name);
    wire.Int32(r.stored6);
    wire.Int32(r.team);
    wire.Int32(r.groupLevel);
    wire.Int32(r.treasureLevel);
    wire.Int32(r.stored10);
    wire.Int32(r.levelId);
    wire.Int32(r.samsaraId);
    wire.Int32(r.samsaraLevel);
    wire.String(r.samsaraQuality);
    wire.List32(r.heroes, [&wire](auto& entry) {
        wire.Uint16(entry.first);
        wire.List16(entry.second, [&wire](auto& attribute) { wire.Int16(attribute); });
    });
};

constexpr auto kPowerListFields = [](auto& wire, auto& powers) {
    wire.List32(powers, [&wire](auto& record) { kPowerFields(wire, record); });
};

}  // namespace

bool ReadWarPowerRecord(Sm_r& reader, WarPowerRecord& record) {
    return wire::ReadRecord(reader, record, kPowerFields);
}

bool WriteWarPowerRecord(Sm_w& writer, const WarPowerRecord& record) {
    return wire::WriteRecord(writer, record, kPowerFields);
}

bool ReadWarPowerList(Sm_r& reader, std::vector<WarPowerRecord>& out) {
    wire::FieldsIn in(reader);
    kPowerListFields(in, out);
    if (!reader.EndIsErr()) return true;
    // A list ends at the first read past the message's end, so only its last
    // record can be cut.
    if (!out.empty()) out.pop_back();
    return false;
}

bool WriteWarPowerList(Sm_w& writer, const std::vector<WarPowerRecord>& powers) {
    return wire::WriteRecord(writer, powers, kPowerListFields);
}
