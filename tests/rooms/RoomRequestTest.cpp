// The room requests on the wire: every body as the server reads it, and
// requests that cannot be written or read.
#include <gtest/gtest.h>

#include "net/MessageNumber.h"
#include "net/Sm_r.h"
#include "net/Sm_w.h"
#include "rooms/RoomWire.h"

namespace S = net::ToServer;

namespace {

// A request, the type it must be sent under and the 32-bit values expected in its body, in order.
struct Case {
    RoomRequest request;
    uint16_t type;
    std::vector<int32_t> values;
};

// Reads a written request back: its type after the length, the user field,
// then exactly the values.
std::vector<int32_t> ReadBack(const Sm_w& w, uint16_t& type) {
    Sm_r r(w.GetBuff(), w.GetLen());
    r.SetReadPosition(2);
    type = static_cast<uint16_t>(r.ReadBuff16());
    // The user field lies between the type and the body; the requests here are written with user
    // 0.
    EXPECT_EQ(r.ReadBuff32(), 0);
    std::vector<int32_t> values;
    while (r.GetPosition() < r.GetLength()) values.push_back(r.ReadBuff32());
    // Catches a body that does not end on a whole 32-bit value, where the last read would run past
    // the end.
    EXPECT_FALSE(r.EndIsErr());
    return values;
}

TEST(RoomRequest, EveryBodyHasItsTypeAndValuesInOrder) {
    const Case cases[] = {
        {RoomRequest::RoomList(), S::kRoomListRequest, {}},
        {RoomRequest::CreateRoom(3), S::kCreateRoom, {3}},
        {RoomRequest::JoinRoom(12), S::kJoinRoom, {12}},
        {RoomRequest::LeaveRoom(), S::kLeaveRoom, {}},
        {RoomRequest::BringCorps(2), S::kRoomCorps, {2}},
        {RoomRequest::SetLevel(5, 3), S::kRoomSlotLevel, {5, 3}},
        {RoomRequest::Ready(), S::kRoomReady, {}},
        {RoomRequest::SetSlot(4, SlotMode::Corps, 2), S::kRoomSlot, {4, 4, 2}},
        {RoomRequest::StartWar(), S::kStartRoomWar, {}},
        {RoomRequest::CreateMonarchRoom(8), S::kCreateMonarchRoom, {8}},
        {RoomRequest::SetCampaignSlot(2, SlotMode::Lock, 0), S::kCampaignSlot, {2, 1, 0}},
        {RoomRequest::BringCampaignCorps(1), S::kCampaignCorps, {1}},
        {RoomRequest::StartCampaignWar(), S::kStartCampaignWar, {}},
        {RoomRequest::HegemonyRoom(), S::kHegemonyRoomRequest, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Sm_w w(64);
        w.CreateUser(c.request.type, 0);
        ASSERT_TRUE(c.request.WriteBody(w));
        uint16_t type = 0;
        EXPECT_EQ(ReadBack(w, type), c.values);
        EXPECT_EQ(type, c.type);

        // The server reads the same body back, and refuses it one byte short.
        Sm_r body(w.GetBuff(), w.GetLen());
        // The body starts after 2 bytes of length, 2 of type and 4 of user.
        body.SetReadPosition(8);
        RoomRequest read;
        ASSERT_TRUE(RoomRequest::Read(c.type, body, read));
        EXPECT_EQ(read, c.request);
        // A request without values has no body to shorten. For the others, one byte less leaves
        // the last value with three of its four bytes, and the read must fail.
        if (!c.values.empty()) {
            Sm_r cut(w.GetBuff()->Bytes(), w.GetLen() - 1);
            cut.SetReadPosition(8);
            EXPECT_FALSE(RoomRequest::Read(c.type, cut, read));
        }
    }
}

TEST(RoomRequest, ARequestWhoseValuesDoNotMatchItsTypeIsNotWritten) {
    Sm_w w(64);
    w.CreateUser(S::kRoomSlotLevel, 0);
    // This type takes two values, as SetLevel(5, 3) shows, and gets one.
    EXPECT_FALSE((RoomRequest{S::kRoomSlotLevel, {5}}).WriteBody(w));
    // A chat line is no room request, so it is refused even with an empty list of values.
    EXPECT_FALSE((RoomRequest{S::kChatLine, {}}).WriteBody(w));
    // The count is -1 for a type that is no room request, which keeps it apart from 0, a request
    // without values.
    EXPECT_EQ(RoomRequest::ValueCount(S::kWarOrder), -1);
    // The header takes 8 bytes and the three values 12 more, so 20 bytes are needed where the
    // writer has 12.
    Sm_w tiny(12);
    tiny.CreateUser(S::kRoomSlot, 0);
    EXPECT_FALSE(RoomRequest::SetSlot(1, SlotMode::Empty, 0).WriteBody(tiny));
}

} // namespace

namespace {

TEST(RoomWire, AnEntryTakesTheBytesItsSizeSays) {
    RoomPower slot;
    slot.values = {1, 2, 3};
    slot.name = "Brenna";
    slot.qualityColour = "255,0,203";
    RoomListEntry entry;
    entry.values = {4};
    entry.masterName = "Aldo";
    Sm_w a(256), b(256);
    a.CreateCommand(0);
    b.CreateCommand(0);
    ASSERT_TRUE(room_wire::Write(a, slot));
    ASSERT_TRUE(room_wire::Write(b, entry));
    // The 4 bytes taken off are the command header; what remains must match the size worked out
    // without writing.
    EXPECT_EQ(a.GetLen() - 4, room_wire::WireSize(slot));
    EXPECT_EQ(b.GetLen() - 4, room_wire::WireSize(entry));
    // A writer too small for the entry reports it.
    Sm_w small(40);
    small.CreateCommand(0);
    // The slot's seventeen 32-bit fields, its three values and their count among them, need 68
    // bytes even before the two strings, so 40 cannot hold it.
    EXPECT_FALSE(room_wire::Write(small, slot));
}

} // namespace
