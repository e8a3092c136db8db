#include "rooms/RoomWire.h"

#include "net/MessageNumber.h"
#include "net/Sm_r.h"
#include "net/Sm_w.h"
#include "net/ValueBody.h"

namespace {

// A count-prefixed list of 32-bit values. Every pass reads four bytes, so a
// lying count ends at the end of the frame.
void ReadValues(Sm_r& reader, std::vector<int32_t>& out) {
    out.clear();
    const int32_t n = reader.ReadBuff32();
    for (int32_t i = 0; i < n && !reader.EndIsErr(); ++i) {
        const int32_t value = reader.ReadBuff32();
        if (!reader.EndIsErr()) out.push_back(value);
    }
}

bool WriteValues(Sm_w& writer, const std::vector<int32_t>& values) {
    bool ok = writer.WriteBuff32(static_cast<int>(values.size())) != 0;
    for (int32_t v : values) ok = writer.WriteBuff32(v) != 0 && ok;
    return ok;
}

// Sequences writes and remembers whether any of them failed.
class Writes {
public:
    explicit Writes(Sm_w& writer) : writer_(writer) {}
    Writes& Int(int32_t v) {
        ok_ = writer_.WriteBuff32(v) != 0 && ok_;
        return *this;
    }
    Writes& Text(const std::string& s) {
        ok_ = writer_.WriteString(s) != 0 && ok_;
        return *this;
    }
    Writes& Values(const std::vector<int32_t>& v) {
        ok_ = WriteValues(writer_, v) && ok_;
        return *this;
    }
    bool Ok() const { return ok_; }

private:
    Sm_w& writer_;
    bool ok_ = true;
};

constexpr std::size_t kInt = 4;
constexpr std::size_t kStringCount = 2;

} // namespace

namespace room_wire {

bool Read(Sm_r& r, RoomPower& out) {
    out.powerId = r.ReadBuff32();
    out.type = r.ReadBuff32();
    ReadValues(r, out.values);
    out.team = r.ReadBuff32();
    out.value6 = r.ReadBuff32();
    out.userId = r.ReadBuff32();
    out.name = r.ReadString();
    out.value9 = r.ReadBuff32();
    out.groupLevel = r.ReadBuff32();
    out.treasureLevel = r.ReadBuff32();
    out.value12 = r.ReadBuff32();
    out.powerLevel = r.ReadBuff32();
    out.samsaraSkillId = r.ReadBuff32();
    out.samsaraEffect = r.ReadBuff32();
    out.qualityColour = r.ReadString();
    out.ready = r.ReadBuff32();
    return !r.EndIsErr();
}

bool Write(Sm_w& w, const RoomPower& in) {
    return Writes(w)
        .Int(in.powerId)
        .Int(in.type)
        .Values(in.values)
        .Int(in.team)
        .Int(in.value6)
        .Int(in.userId)
        .Text(in.name)
        .Int(in.value9)
        .Int(in.groupLevel)
        .Int(in.treasureLevel)
        .Int(in.value12)
        .Int(in.powerLevel)
        .Int(in.samsaraSkillId)
        .Int(in.samsaraEffect)
        .Text(in.qualityColour)
        .Int(in.ready)
        .Ok();
}

std::size_t WireSize(const RoomPower& in) {
    return 13 * kInt + (1 + in.values.size()) * kInt + 2 * kStringCount + in.name.size() +
           in.qualityColour.size();
}

bool Read(Sm_r& r, RoomListEntry& out) {
    out.id = r.ReadBuff32();
    out.type = r.ReadBuff32();
    out.patternId = r.ReadBuff32();
    out.freeSlots = r.ReadBuff32();
    ReadValues(r, out.values);
    out.masterId = r.ReadBuff32();
    out.masterName = r.ReadString();
    return !r.EndIsErr();
}

bool Write(Sm_w& w, const RoomListEntry& in) {
    return Writes(w)
        .Int(in.id)
        .Int(in.type)
        .Int(in.patternId)
        .Int(in.freeSlots)
        .Values(in.values)
        .Int(in.masterId)
        .Text(in.masterName)
        .Ok();
}

std::size_t WireSize(const RoomListEntry& in) {
    return 5 * kInt + (1 + in.values.size()) * kInt + kStringCount + in.masterName.size();
}

bool Read(Sm_r& r, RoomEntered& out) {
    out.roomId = r.ReadBuff32();
    out.type = r.ReadBuff32();
    out.patternId = r.ReadBuff32();
    return !r.EndIsErr();
}

bool Write(Sm_w& w, const RoomEntered& in) {
    return Writes(w).Int(in.roomId).Int(in.type).Int(in.patternId).Ok();
}

} // namespace room_wire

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
    const int n = ValueCount(type);
    if (n < 0) return false;
    out.type = type;
    return value_body::Read(reader, n, out.values);
}

bool RoomRequest::WriteBody(Sm_w& writer) const {
    return ValueCount(type) == static_cast<int>(values.size()) && value_body::Write(writer, values);
}

namespace {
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
    return Make(net::ToServer::kRoomSlotLevel, {level, powerId});
}
RoomRequest RoomRequest::Ready() { return Make(net::ToServer::kRoomReady); }
RoomRequest RoomRequest::SetSlot(int32_t powerId, SlotMode mode, int32_t argument) {
    return Make(net::ToServer::kRoomSlot, {powerId, ModeValue(mode), argument});
}
RoomRequest RoomRequest::StartWar() { return Make(net::ToServer::kStartRoomWar); }
RoomRequest RoomRequest::CreateMonarchRoom(int32_t territoryId) {
    return Make(net::ToServer::kCreateMonarchRoom, {territoryId});
}
RoomRequest RoomRequest::SetCampaignSlot(int32_t powerId, SlotMode mode, int32_t argument) {
    return Make(net::ToServer::kCampaignSlot, {powerId, ModeValue(mode), argument});
}
RoomRequest RoomRequest::BringCampaignCorps(int32_t corpsId) {
    return Make(net::ToServer::kCampaignCorps, {corpsId});
}
RoomRequest RoomRequest::StartCampaignWar() { return Make(net::ToServer::kStartCampaignWar); }
RoomRequest RoomRequest::HegemonyRoom() { return Make(net::ToServer::kHegemonyRoomRequest); }
