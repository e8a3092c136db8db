#pragma once
// The client's copy of the rooms: the room list of the hall and the room the
// player is in, with its power slots, as the game server's messages 149, 150,
// 152 and 156 tell them. Screens read the records after News has run.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "rooms/RoomWire.h"

class Sm_r;
struct xmlPattern;

// The part of a room that holds its slots.
struct RoomBase {
    int32_t id = 0;
    int32_t type = 0; // _FightType
    const xmlPattern* pattern = nullptr; // null when the pattern id is unknown
    int32_t freeSlots = 0;
    std::vector<int32_t> values;
    std::map<int32_t, RoomPower> powers;

    RoomPower* GetPower(int32_t powerId);
    // The first player slot (ascending power id) of the account, or null.
    RoomPower* GetPowerU(int32_t userId);
    const RoomPower* GetPowerU(int32_t userId) const;
    // A fresh slot under the id, replacing any slot there.
    RoomPower* AddPower(int32_t powerId);
};

struct RoomObject : RoomBase {
    int32_t masterId = 0;
    std::string masterName;
    int32_t masterPowerId = 0;

    // True when the account holds a player slot and it is the master's.
    bool IsUserIdMaster(int32_t userId) const;
    // Filled slots (player, computer or corps) per team; a team with none is absent.
    std::map<int32_t, int32_t> GetUnionNum() const;
    // Filled slots of one team, 0 when it has none.
    int32_t FilledSlots(int32_t team) const;
};

class RoomManager {
public:
    static RoomManager* Instance();

    // The room the player is in, or null when the map does not hold it.
    RoomObject* Get();
    // Forgets every room (currentRoomId and hegemonyDeadline stay).
    void Delete();
    // Applies one server message whose type was already read; other types are ignored.
    void News(unsigned short command, Sm_r* reader);
    // The room records go, and the player counts as in no room: for a screen
    // that opens outside any room (the world menu after login or a war).
    void LeaveAll();
    // Back to the state of a fresh process (tests).
    void Reset();

    // Whether the player is in a room: from message 150 until 152, or until
    // 157 turns the room into a war.
    bool IsInRoom() const { return inRoom_; }

    int32_t currentRoomId = 0;
    int32_t hegemonyDeadline = 0; // server seconds
    std::map<int32_t, RoomObject> rooms;

private:
    RoomManager() = default;

    void News_RoomList(Sm_r& reader);
    void News_Entered(Sm_r& reader);
    void News_Detail(Sm_r& reader);

    bool inRoom_ = false;
};
