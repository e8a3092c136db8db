/*
 * Builds room messages as bytes and feeds them to the one RoomManager of the process. The message
 * builders write a command header, then the fixed fields, then the wire records, and return the
 * writer's bytes up to its length. DeliverRoom goes the other way: it reads the type from such a
 * frame and hands over the reader, which then stands at the first byte of the body. Room records
 * outlive a test unless they are reset, while the data tables are loaded once and kept.
 */
#include "RoomFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "data/XmlManager.h"
#include "net/MessageNumber.h"
#include "net/Sm_r.h"
#include "net/Sm_w.h"
#include "rooms/RoomManager.h"

void LoadShippedData() {
    XmlManager& xml = *XmlManager::Instance();
    // Loaded patterns stand for all the tables: once there are some, later calls return without
    // reading the files again.
    if (!xml.Patterns().empty()) return;
    // The variable must name the source folder, the one that holds `res`; without it the calling
    // test fails here.
    const char* source = std::getenv("MARCHFOLD_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(xml.LoadFromFolder(std::string(source) + "/res"));
}

void DeliverRoom(const std::vector<uint8_t>& frame) {
    Sm_r reader(frame.data(), frame.size());
    // Skips the two length bytes. A frame too short to hold a type is dropped without reaching the
    // manager.
    if (!reader.SetReadPosition(2)) return;
    const auto type = static_cast<unsigned short>(reader.ReadBuff16());
    if (reader.EndIsErr()) return;
    RoomManager::Instance()->News(type, &reader);
}

RoomPower Slot(int32_t powerId, int32_t team, _FightUserType type, int32_t userId,
               const std::string& name) {
    RoomPower p;
    p.powerId = powerId;
    p.team = team;
    p.type = static_cast<int32_t>(type);
    p.userId = userId;
    p.name = name;
    return p;
}

namespace {
std::vector<uint8_t> Bytes(const Sm_w& w) {
    const auto* data = reinterpret_cast<const uint8_t*>(w.GetBuff());
    return {data, data + w.GetLen()};
}
constexpr int kCapacity = 60000;
} // namespace

std::vector<uint8_t> RoomListMessage(int32_t deadline, const std::vector<RoomListEntry>& rooms) {
    Sm_w w(kCapacity);
    w.CreateCommand(net::ToClient::kRoomList);
    w.WriteBuff32(deadline);
    w.WriteBuff32(static_cast<int>(rooms.size()));
    for (const RoomListEntry& r : rooms) EXPECT_TRUE(room_wire::Write(w, r));
    return Bytes(w);
}

std::vector<uint8_t> EnteredMessage(int32_t roomId, _FightType type, int32_t patternId) {
    Sm_w w(64);
    w.CreateCommand(net::ToClient::kRoomEntered);
    EXPECT_TRUE(room_wire::Write(w, RoomEntered{roomId, static_cast<int32_t>(type), patternId}));
    return Bytes(w);
}

std::vector<uint8_t> DetailMessage(int32_t masterPowerId, const std::vector<RoomPower>& slots) {
    Sm_w w(kCapacity);
    w.CreateCommand(net::ToClient::kRoomDetail);
    w.WriteBuff32(masterPowerId);
    // The count goes ahead of the slots because the reader has no other sign of how many follow.
    w.WriteBuff32(static_cast<int>(slots.size()));
    for (const RoomPower& p : slots) EXPECT_TRUE(room_wire::Write(w, p));
    return Bytes(w);
}

std::vector<uint8_t> EmptyMessage(unsigned short type) {
    Sm_w w(16);
    w.CreateCommand(type);
    return Bytes(w);
}
