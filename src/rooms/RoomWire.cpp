/*
 * Defines how room entries and room requests look on the wire. Each entry has one field list, and
 * the `wire` functions walk it with a reading, writing or counting object, so the three cannot
 * disagree on the layout. Requests are simpler: a type and a row of 32-bit values with no count in
 * the body, so both ends rely on ValueCount to know how many belong to a type. The named factories
 * at the end build requests with matching values.
 */
#include "rooms/RoomWire.h"

#include "net/MessageNumber.h"
#include "net/Sm_r.h"
#include "net/Sm_w.h"
#include "net/ValueBody.h"
#include "net/WireFields.h"

namespace {

// The fields of each entry in wire order; a list of values is its 32-bit
// count, then its 32-bit values.
constexpr auto kValueList = [](auto& wire, auto& values) {
    // `wire` is captured by reference because the elements must go through the same object as the
    // count: that object holds the success flag or the byte total of the whole record.
    wire.List32(values, [&wire](auto& v) { wire.Int32(v); });
};

// The order of these calls is the wire format, so moving, adding or dropping one changes it for
// both ends at once.
constexpr auto kPowerFields = [](auto& wire, auto& p) {
    wire.Int32(p.powerId);
    wire.Int32(p.type);
    kValueList(wire, p.values);
    wire.Int32(p.team);
    wire.Int32(p.value6);
    wire.Int32(p.userId);
    wire.String(p.name);
    wire.Int32(p.value9);
    wire.Int32(p.groupLevel);
    wire.Int32(p.treasureLevel);
    wire.Int32(p.value12);
    wire.Int32(p.powerLevel);
    wire.Int32(p.samsaraSkillId);
    wire.Int32(p.samsaraEffect);
    wire.String(p.qualityColour);
    wire.Int32(p.ready);
};

constexpr auto kListEntryFields = [](auto& wire, auto& e) {
    wire.Int32(e.id);
    wire.Int32(e.type);
    wire.Int32(e.patternId);
    wire.Int32(e.freeSlots);
    kValueList(wire, e.values);
    wire.Int32(e.masterId);
    wire.String(e.masterName);
};

constexpr auto kEnteredFields = [](auto& wire, auto& e) {
    wire.Int32(e.roomId);
    wire.Int32(e.type);
    wire.Int32(e.patternId);
};

} // namespace

namespace room_wire {

bool Read(Sm_r& reader, RoomPower& out) { return wire::ReadRecord(reader, out, kPowerFields); }
bool Read(Sm_r& reader, RoomListEntry& out) { return wire::ReadRecord(reader, out, kListEntryFields); }
bool Read(Sm_r& reader, RoomEntered& out) { return wire::ReadRecord(reader, out, kEnteredFields); }
bool Write(Sm_w& writer, const RoomPower& in) { return wire::WriteRecord(writer, in, kPowerFields); }
bool Write(Sm_w& writer, const RoomListEntry& in) { return wire::WriteRecord(writer, in, kListEntryFields); }
bool Write(Sm_w& writer, const RoomEntered& in) { return wire::WriteRecord(writer, in, kEnteredFields); }
// A slot with no values and empty strings takes 60 bytes: 14 32-bit numbers, the value count among
// them, and two 2-byte string lengths. Each value adds 4.
std::size_t WireSize(const RoomPower& in) { return wire::RecordSize(in, kPowerFields); }
std::size_t WireSize(const RoomListEntry& in) { return wire::RecordSize(in, kListEntryFields); }

} // namespace room_wire

// Both Read and WriteBody depend on this table, so a new request type must be added here or both
// refuse it.
int RoomRequest::ValueCount(uint16_t type) {
    namespace S = net::ToServer;
    switch (type) {
    case S::kRoomListRequest:
    case S::kLeaveRoom:
    case S::kRoomReady:
    case S::kStartRoomWar:
    case S::kStartCampaignWar:
    case S::kHegemonyRoomRequest:
        return 0;
    case S::kCreateRoom:
    case S::kJoinRoom:
    case S::kRoomCorps:
    case S::kCreateMonarchRoom:
    case S::kCampaignCorps:
        return 1;
    case S::kRoomSlotLevel:
        return 2;
    case S::kRoomSlot:
    case S::kCampaignSlot:
        return 3;
    default:
        return -1;
    }
}

bool RoomRequest::Read(uint16_t type, Sm_r& reader, RoomRequest& out) {
    // The type is checked first, so an unknown one leaves `out` and the reader untouched. After
    // that `out` is filled directly, and on a short body its contents must not be used.
    const int n = ValueCount(type);
    if (n < 0) return false;
    out.type = type;
    return value_body::Read(reader, n, out.values);
}

bool RoomRequest::WriteBody(Sm_w& writer) const {
    // The count is compared before anything is written, so a mismatch leaves the writer as it was.
    // An unknown type gives -1, which no size equals.
    return ValueCount(type) == static_cast<int>(values.size()) && value_body::Write(writer, values);
}

namespace {
// The number of values is not checked here; a wrong one shows only when WriteBody returns false.
RoomRequest Make(net::MessageNumber type, std::vector<int32_t> values = {}) {
    return RoomRequest{static_cast<uint16_t>(type), std::move(values)};
}
int32_t ModeValue(SlotMode mode) { return static_cast<int32_t>(mode); }
} // namespace

RoomRequest RoomRequest::RoomList() { return Make(net::ToServer::kRoomListRequest); }
RoomRequest RoomRequest::CreateRoom(int32_t patternId) {
    return Make(net::ToServer::kCreateRoom, {patternId});
}
RoomRequest RoomRequest::JoinRoom(int32_t roomId) { return Make(net::ToServer::kJoinRoom, {roomId}); }
RoomRequest RoomRequest::LeaveRoom() { return Make(net::ToServer::kLeaveRoom); }
RoomRequest RoomRequest::BringCorps(int32_t corpsId) {
    return Make(net::ToServer::kRoomCorps, {corpsId});
}
RoomRequest RoomRequest::SetLevel(int32_t level, int32_t powerId) {
    // The level goes first and the power id second, unlike the slot requests, which lead with the
    // power id.
    return Make(net::ToServer::kRoomSlotLevel, {level, powerId});
}
RoomRequest RoomRequest::Ready() { return Make(net::ToServer::kRoomReady); }
RoomRequest RoomRequest::SetSlot(int32_t powerId, SlotMode mode, int32_t argument) {
    // SetSlot(4, SlotMode::Player, 7) gives the values {4, 2, 7}.
    return Make(net::ToServer::kRoomSlot, {powerId, ModeValue(mode), argument});
}
RoomRequest RoomRequest::StartWar() { return Make(net::ToServer::kStartRoomWar); }
RoomRequest RoomRequest::CreateMonarchRoom(int32_t territoryId) {
    return Make(net::ToServer::kCreateMonarchRoom, {territoryId});
}
RoomRequest RoomRequest::SetCampaignSlot(int32_t powerId, SlotMode mode, int32_t argument) {
    // Same body as SetSlot; the message type alone tells the two apart.
    return Make(net::ToServer::kCampaignSlot, {powerId, ModeValue(mode), argument});
}
RoomRequest RoomRequest::BringCampaignCorps(int32_t corpsId) {
    return Make(net::ToServer::kCampaignCorps, {corpsId});
}
RoomRequest RoomRequest::StartCampaignWar() { return Make(net::ToServer::kStartCampaignWar); }
// With no values the body is empty, and the type is the whole request.
RoomRequest RoomRequest::HegemonyRoom() { return Make(net::ToServer::kHegemonyRoomRequest); }
