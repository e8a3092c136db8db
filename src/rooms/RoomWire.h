#pragma once
// The room messages on the wire, defined once for the client and the
// reference server: the room list entry (149), the room entered (150), the
// slot entry of the room detail (156) and the bodies of the room requests
// 149 to 162, each entry's layout written once (RoomWire.cpp). Readers store
// whole entries only: a read that passes the end of the frame makes them
// return false and store nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Sm_r;
class Sm_w;

// Room kinds.
enum class _FightType : int32_t { Normal = 0, Monarch = 1, Hegemony = 2 };

// What a power slot holds.
enum class _FightUserType : int32_t { Empty = 0, Locked = 1, Player = 2, Computer = 3, Corps = 4 };

// What a set-slot request (156, 159) makes of a slot; the argument is 0, the
// power id of a player's current slot (Player) or a corps id (Corps).
enum class SlotMode : int32_t { Empty = 0, Lock = 1, Player = 2, Computer = 3, Corps = 4 };

// One power slot of a room, as message 156 carries it.
struct RoomPower {
    int32_t powerId = 0;
    int32_t type = 0; // _FightUserType
    std::vector<int32_t> values;
    int32_t team = 0;
    int32_t value6 = 0;
    int32_t userId = 0; // the player (type 2) or the corps owner (type 4)
    std::string name;
    int32_t value9 = 0;
    int32_t groupLevel = 0;
    int32_t treasureLevel = 0;
    int32_t value12 = 0;
    int32_t powerLevel = 0; // a pattern level id
    int32_t samsaraSkillId = 0;
    int32_t samsaraEffect = 0; // hundredths
    std::string qualityColour;
    int32_t ready = 0;

    bool IsFilled() const { return type > static_cast<int32_t>(_FightUserType::Locked); }
    bool operator==(const RoomPower&) const = default;
};

// One room of the room list (message 149).
struct RoomListEntry {
    int32_t id = 0;
    int32_t type = 0; // _FightType
    int32_t patternId = 0;
    int32_t freeSlots = 0;
    std::vector<int32_t> values;
    int32_t masterId = 0;
    std::string masterName;

    bool operator==(const RoomListEntry&) const = default;
};

// Message 150: the player entered a room.
struct RoomEntered {
    int32_t roomId = 0;
    int32_t type = 0;
    int32_t patternId = 0;
};

namespace room_wire {

bool Read(Sm_r& reader, RoomPower& out);
bool Read(Sm_r& reader, RoomListEntry& out);
bool Read(Sm_r& reader, RoomEntered& out);
// Writers return false when the writer had no room left for every field.
bool Write(Sm_w& writer, const RoomPower& in);
bool Write(Sm_w& writer, const RoomListEntry& in);
bool Write(Sm_w& writer, const RoomEntered& in);
// Bytes an entry takes on the wire.
std::size_t WireSize(const RoomPower& in);
std::size_t WireSize(const RoomListEntry& in);

} // namespace room_wire

// The body of a room request: its message type and its 32-bit values.
struct RoomRequest {
    uint16_t type = 0;
    std::vector<int32_t> values;

    bool operator==(const RoomRequest&) const = default;

    // Number of values a room request of this type carries; -1 when the type
    // is not a room request.
    static int ValueCount(uint16_t type);
    // Reads the body of a request of this type; false when the type is no
    // room request or the body is too short.
    static bool Read(uint16_t type, Sm_r& reader, RoomRequest& out);
    // The body after the user header; false when the values do not match
    // the type or do not fit.
    bool WriteBody(Sm_w& writer) const;

    static RoomRequest RoomList();                          // 149
    static RoomRequest CreateRoom(int32_t patternId);       // 150
    static RoomRequest JoinRoom(int32_t roomId);            // 151
    static RoomRequest LeaveRoom();                         // 152
    static RoomRequest BringCorps(int32_t corpsId);         // 153
    static RoomRequest SetLevel(int32_t level, int32_t powerId); // 154
    static RoomRequest Ready();                             // 155
    static RoomRequest SetSlot(int32_t powerId, SlotMode mode, int32_t argument); // 156
    static RoomRequest StartWar();                          // 157
    static RoomRequest CreateMonarchRoom(int32_t territoryId);                   // 158
    static RoomRequest SetCampaignSlot(int32_t powerId, SlotMode mode, int32_t argument); // 159
    static RoomRequest BringCampaignCorps(int32_t corpsId); // 160
    static RoomRequest StartCampaignWar();                  // 161
    static RoomRequest HegemonyRoom();                      // 162
};
