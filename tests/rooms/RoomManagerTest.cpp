// The client's room records: the four room messages, their wire order, cut
// and lying messages, and the slot queries the screens rely on.
#include <gtest/gtest.h>

#include "Frame.h"
#include "RoomFixture.h"
#include "data/XmlManager.h"
#include "net/MessageNumber.h"
#include "net/Sm_r.h"
#include "net/Sm_w.h"
#include "rooms/RoomManager.h"

namespace C = net::ToClient;
using FT = _FightUserType;

namespace {

// The manager is a single object shared by the whole process, so its records are reset both before
// and after each test, and no test depends on the order they run in. The tables are loaded first
// because rooms look up their pattern in them.
class RoomManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadShippedData();
        rooms.Reset();
    }
    void TearDown() override { rooms.Reset(); }

    // The master's id and name are derived from the room id (room 2 has master 102, "master2"), so
    // a test can tell from the key alone what an entry should hold.
    static RoomListEntry Listed(int32_t id, _FightType type, int32_t pattern = 1) {
        RoomListEntry e;
        e.id = id;
        e.type = static_cast<int32_t>(type);
        e.patternId = pattern;
        e.masterId = 100 + id;
        e.masterName = "master" + std::to_string(id);
        return e;
    }
    void EnterRoom(int32_t id) { DeliverRoom(EnteredMessage(id, _FightType::Normal, 3)); }

    RoomManager& rooms = *RoomManager::Instance();
};

TEST_F(RoomManagerTest, AnEmptyRoomListEmptiesTheRoomsAndStillSetsTheDeadline) {
    // Two rooms and a deadline of 50 are set first, so that the empty list has something to clear
    // and to replace.
    DeliverRoom(RoomListMessage(50, {Listed(1, _FightType::Normal), Listed(2, _FightType::Hegemony)}));
    ASSERT_EQ(rooms.rooms.size(), 2u);
    DeliverRoom(RoomListMessage(777, {}));
    EXPECT_TRUE(rooms.rooms.empty());
    EXPECT_EQ(rooms.hegemonyDeadline, 777);
}

TEST_F(RoomManagerTest, EnteringARoomLeavesOnlyThatRoomWithoutSlots) {
    std::vector<RoomListEntry> five;
    for (int id = 1; id <= 5; ++id) five.push_back(Listed(id, _FightType::Normal));
    DeliverRoom(RoomListMessage(0, five));
    EnterRoom(7);
    // Entering drops the five listed rooms, although room 7 was not one of them: the record is
    // made from the entered message alone.
    ASSERT_EQ(rooms.rooms.size(), 1u);
    RoomObject* room = rooms.Get();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->id, 7);
    EXPECT_TRUE(room->powers.empty());
    EXPECT_EQ(room->masterPowerId, 0);
    // The message carries just the pattern's number; the room holds a pointer to the entry found
    // in the tables.
    ASSERT_NE(room->pattern, nullptr);
    EXPECT_EQ(room->pattern->id, 3);
}

TEST_F(RoomManagerTest, ADetailReplacesTheSlotsItNamesAndKeepsTheOthers) {
    EnterRoom(7);
    std::vector<RoomPower> four;
    // The comparison serves as the team number: slots 1 and 2 get team 0, slots 3 and 4 get team
    // 1.
    for (int id = 1; id <= 4; ++id) four.push_back(Slot(id, id > 2, FT::Computer));
    DeliverRoom(DetailMessage(1, four));
    RoomPower two = Slot(2, 0, FT::Player, 55, "Brenna");
    two.values = {9, 8, 7};
    two.ready = 1;
    // This detail names slot 2 alone, with a new master. Slot 2 is replaced as a whole, values
    // included, and the other three stay as they were.
    DeliverRoom(DetailMessage(2, {two}));
    RoomObject* room = rooms.Get();
    ASSERT_EQ(room->powers.size(), 4u);
    EXPECT_EQ(room->masterPowerId, 2);
    EXPECT_EQ(room->powers.at(2), two);
    EXPECT_EQ(room->powers.at(1).type, static_cast<int32_t>(FT::Computer));
    // A slot sent without values has none, whatever it held before.
    DeliverRoom(DetailMessage(2, {Slot(2, 0, FT::Empty)}));
    EXPECT_TRUE(room->powers.at(2).values.empty());
}

// The wire order of both entries, byte by byte as the server writes them.
TEST_F(RoomManagerTest, EntriesAreReadInWireOrder) {
    DeliverRoom(Frame(C::kRoomList)
                    .I32(3600)
                    .I32(1)
                    .I32(12).I32(2).I32(4).I32(1) // id, type, pattern, free slots
                    .I32(2).I32(31).I32(32)      // values
                    .I32(900).Str("Aldo")        // master
                    .Bytes());
    // Nearly every field was sent with a number of its own, so two fields read in the wrong order
    // do not pass unnoticed.
    RoomObject& listed = rooms.rooms.at(12);
    EXPECT_EQ(listed.type, 2);
    ASSERT_NE(listed.pattern, nullptr);
    EXPECT_EQ(listed.pattern->id, 4);
    EXPECT_EQ(listed.freeSlots, 1);
    // The 2 ahead of 31 and 32 is their count and is not stored as a value.
    EXPECT_EQ(listed.values, (std::vector<int32_t>{31, 32}));
    EXPECT_EQ(listed.masterId, 900);
    EXPECT_EQ(listed.masterName, "Aldo");

    EnterRoom(12);
    DeliverRoom(Frame(C::kRoomDetail)
                    .I32(5)
                    .I32(1)
                    .I32(5).I32(4)                  // power id, type
                    .I32(1).I32(77)                 // values
                    .I32(1).I32(6).I32(900).Str("Red Banner")
                    .I32(9).I32(1200).I32(180).I32(12).I32(7).I32(3).I32(1250)
                    .Str("255,0,203")
                    .I32(1)
                    .Bytes());
    const RoomPower& p = rooms.Get()->powers.at(5);
    // Built field by field and compared whole, so a field the reader fails to fill is caught as
    // well.
    RoomPower expected;
    expected.powerId = 5;
    expected.type = 4;
    expected.values = {77};
    expected.team = 1;
    expected.value6 = 6;
    expected.userId = 900;
    expected.name = "Red Banner";
    expected.value9 = 9;
    expected.groupLevel = 1200;
    expected.treasureLevel = 180;
    expected.value12 = 12;
    expected.powerLevel = 7;
    expected.samsaraSkillId = 3;
    expected.samsaraEffect = 1250;
    expected.qualityColour = "255,0,203";
    expected.ready = 1;
    EXPECT_EQ(p, expected);
}

// A message cut anywhere keeps the whole entries before the cut and nothing
// of the entry it cuts; a header that cannot be read changes nothing.
TEST_F(RoomManagerTest, ACutMessageKeepsOnlyWholeEntries) {
    const std::vector<uint8_t> list =
        RoomListMessage(10, {Listed(1, _FightType::Normal), Listed(2, _FightType::Normal)});
    // Starts at 4, where the length and the type are whole and the body is empty. The last cut is
    // one byte short of the complete message.
    for (size_t cut = 4; cut < list.size(); ++cut) {
        rooms.Reset();
        // Gives every round a known room 9 and a deadline of 99, to tell a message that changed
        // nothing from one that replaced the list.
        DeliverRoom(RoomListMessage(99, {Listed(9, _FightType::Monarch)}));
        std::vector<uint8_t> bytes(list.begin(), list.begin() + static_cast<long>(cut));
        // The length field is rewritten to the shortened size, so the frame agrees with itself and
        // just its body ends too early.
        bytes[0] = static_cast<uint8_t>(cut);
        bytes[1] = static_cast<uint8_t>(cut >> 8);
        DeliverRoom(bytes);
        SCOPED_TRACE(cut);
        // The length and type, the deadline and the count take 4 + 4 + 4 = 12 bytes. Below that
        // the old list and the old deadline both stay, even when the deadline itself arrived
        // whole.
        if (cut < 12) {
            EXPECT_EQ(rooms.hegemonyDeadline, 99);
            EXPECT_EQ(rooms.rooms.count(9), 1u);
            continue;
        }
        EXPECT_EQ(rooms.hegemonyDeadline, 10);
        EXPECT_EQ(rooms.rooms.count(9), 0u);
        // The master's name is the last field of an entry, so a room stored from a cut entry would
        // show up here with a wrong name.
        for (const auto& [id, room] : rooms.rooms) EXPECT_EQ(room.masterName, "master" + std::to_string(id));
    }

    EnterRoom(7);
    const std::vector<uint8_t> detail =
        DetailMessage(1, {Slot(1, 0, FT::Player, 5, "one"), Slot(2, 1, FT::Computer)});
    // Where the first slot ends: 12 bytes of header, master and count, plus the slot's own size.
    const size_t firstEnd = 12 + room_wire::WireSize(Slot(1, 0, FT::Player, 5, "one"));
    for (size_t cut = 4; cut < detail.size(); ++cut) {
        // Slots that a detail does not name are kept, so those of the round before have to go
        // first or they would be counted again.
        rooms.Get()->powers.clear();
        std::vector<uint8_t> bytes(detail.begin(), detail.begin() + static_cast<long>(cut));
        bytes[0] = static_cast<uint8_t>(cut);
        bytes[1] = static_cast<uint8_t>(cut >> 8);
        DeliverRoom(bytes);
        SCOPED_TRACE(cut);
        // The second slot is never complete, since the longest cut still lacks one byte; one slot
        // is the most that can appear.
        EXPECT_EQ(rooms.Get()->powers.size(), cut < firstEnd ? 0u : 1u);
    }
}

TEST_F(RoomManagerTest, ACountThatLiesEndsAtTheEndOfTheMessage) {
    EnterRoom(7);
    // Promises 2147483647 slots and sends none. Reading has to stop where the message ends, not
    // where the count says.
    DeliverRoom(Frame(C::kRoomDetail).I32(1).I32(0x7fffffff).Bytes());
    // Here the slot count is right and the lie is inside the slot: it claims 2147483647 values and
    // two follow. The slot is incomplete and must not be stored.
    DeliverRoom(Frame(C::kRoomDetail)
                    .I32(1).I32(1)
                    .I32(3).I32(2).I32(0x7fffffff).I32(1).I32(2)
                    .Bytes());
    EXPECT_TRUE(rooms.Get()->powers.empty());
    // A negative count does not stop the deadline before it from being taken.
    DeliverRoom(Frame(C::kRoomList).I32(1).I32(-5).Bytes());
    EXPECT_EQ(rooms.hegemonyDeadline, 1);
}

TEST_F(RoomManagerTest, AnUnknownPatternLeavesTheRoomWithoutOne) {
    DeliverRoom(RoomListMessage(0, {Listed(1, _FightType::Normal, 4242)}));
    // The room itself is kept, so code that uses `pattern` has to expect null.
    EXPECT_EQ(rooms.rooms.at(1).pattern, nullptr);
    DeliverRoom(EnteredMessage(3, _FightType::Normal, -1));
    EXPECT_EQ(rooms.Get()->pattern, nullptr);
}

TEST_F(RoomManagerTest, AfterLeavingThereIsNoCurrentRoomButItsIdStays) {
    EnterRoom(7);
    DeliverRoom(EmptyMessage(C::kRoomLeft));
    // The id alone does not mean that the player is in a room: after leaving it still reads 7,
    // while Get returns null and IsInRoom is false.
    EXPECT_EQ(rooms.Get(), nullptr);
    EXPECT_EQ(rooms.currentRoomId, 7);
    EXPECT_FALSE(rooms.IsInRoom());
    // A detail without a current room is ignored.
    DeliverRoom(DetailMessage(1, {Slot(1, 0, FT::Player, 5)}));
    EXPECT_TRUE(rooms.rooms.empty());
}

// A room list that arrives while the player is in a room (an answer to an
// earlier refresh) must not take the room away from its lobby: its later
// details would otherwise find no room.
TEST_F(RoomManagerTest, ARoomListKeepsTheRoomThePlayerIsIn) {
    EnterRoom(7);
    DeliverRoom(DetailMessage(1, {Slot(1, 0, FT::Player, 5, "one")}));
    // The list names the current room 7 too. Its entry brings the master's name up to date, and
    // the slot received before it stays.
    DeliverRoom(RoomListMessage(0, {Listed(2, _FightType::Normal), Listed(7, _FightType::Normal)}));
    ASSERT_NE(rooms.Get(), nullptr);
    EXPECT_EQ(rooms.Get()->powers.size(), 1u);
    EXPECT_EQ(rooms.Get()->masterName, "master7");
    DeliverRoom(DetailMessage(1, {Slot(2, 0, FT::Computer)}));
    // The later detail still finds the room and adds slot 2 beside slot 1.
    EXPECT_EQ(rooms.Get()->powers.size(), 2u);
    DeliverRoom(RoomListMessage(0, {}));
    // Even an empty list leaves the current room in place, so one remains.
    EXPECT_EQ(rooms.rooms.size(), 1u);

    // Once the room has become a war (157) the next list drops it.
    DeliverRoom(EmptyMessage(C::kLobbyMessage));
    DeliverRoom(RoomListMessage(0, {Listed(2, _FightType::Normal)}));
    // Room 7 is no longer protected and was not in the list; the one room left is room 2.
    EXPECT_EQ(rooms.Get(), nullptr);
    EXPECT_EQ(rooms.rooms.size(), 1u);
}

TEST_F(RoomManagerTest, SlotQueries) {
    RoomObject room;
    room.powers[1] = Slot(1, 0, FT::Player, 5);
    room.powers[2] = Slot(2, 0, FT::Empty);
    room.powers[3] = Slot(3, 1, FT::Computer);
    room.powers[4] = Slot(4, 1, FT::Corps, 6);
    room.masterPowerId = 4;
    // Counts the slots of each team that are not empty: in team 0 the player alone, in team 1 the
    // computer and the corps.
    EXPECT_EQ(room.GetUnionNum(), (std::map<int32_t, int32_t>{{0, 1}, {1, 2}}));
    EXPECT_EQ(room.FilledSlots(1), 2);
    // A team without slots counts 0 and is not an error.
    EXPECT_EQ(room.FilledSlots(5), 0);
    // Only a player slot counts: the holder of the master's corps slot is no master.
    EXPECT_FALSE(room.IsUserIdMaster(6));
    EXPECT_EQ(room.GetPowerU(6), nullptr);
    // Slot 1 is held by user 5 as a player, so now both the master check and the search by user id
    // find him.
    room.masterPowerId = 1;
    EXPECT_TRUE(room.IsUserIdMaster(5));
    EXPECT_EQ(room.GetPowerU(5), room.GetPower(1));
    // Adding a slot number that exists already starts it afresh: the computer of team 1 in slot 3
    // is gone, and everything but the number is back at its default.
    RoomPower* fresh = room.AddPower(3);
    RoomPower expected;
    expected.powerId = 3;
    EXPECT_EQ(*fresh, expected);
}

TEST_F(RoomManagerTest, OtherMessagesAreIgnored) {
    EnterRoom(7);
    DeliverRoom(Frame(C::kMoney).I32(1).I32(0).I32(5).Bytes());
    DeliverRoom(Frame(C::kWarSetup).I32(1).I32(1).I32(100).I32(0).Bytes());
    // Messages of other types pass through the same News call and must leave the current room
    // alone.
    EXPECT_NE(rooms.Get(), nullptr);
    EXPECT_TRUE(rooms.IsInRoom());
}

} // namespace
