// Rooms of the game server: the room list, creating and joining a room, its
// power slots (empty, locked, player, computer, corps), levels, corps, ready
// marks, and the start that turns a room into a war on the relay. The room
// master decides the slots; every change is sent to all members as 156.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Database.h"
#include "GameContent.h"
#include "Sessions.h"
#include "WarRelay.h"
#include "rooms/RoomWire.h"

class Sm_r;

namespace mfserver {

class RoomHall {
 public:
  RoomHall(const GameContent& content, Sessions& sessions, Database& db, WarRelay& wars)
      : content_(content), sessions_(sessions), db_(db), wars_(wars) {}

  // Room requests 149 to 157. Returns false for a malformed body.
  bool OnRequest(Session& s, uint16_t type, Sm_r& r, int64_t nowMs);
  void OnDisconnect(Session& s);
  // Members of a room, for the room chat channel.
  std::vector<int32_t> Members(int32_t roomId) const;

 private:
  struct Slot {
    RoomPower shown;      // the slot as message 156 shows it
    int32_t corpsId = 0;  // the corps a player or corps slot brings, 0 for none
  };
  struct Room {
    int32_t id = 0;
    int32_t type = 0;  // _FightType
    int32_t patternId = 0;
    int32_t master = 0;  // account of the room master
    std::map<int32_t, Slot> slots;
  };

  void SendList(Session& s);
  void Create(Session& s, int32_t patternId);
  void Join(Session& s, int32_t roomId);
  // Puts the player into the slot: 150 to him, then the first of his corps
  // not yet in the room on the slot, which sends the room's detail to every
  // member.
  void Seat(Session& s, Room& room, Slot& slot);
  void Leave(Session& s, bool tell);
  // Puts one of the owner's corps on the slot (0: none) and shows what it
  // brings; refused when he has no such corps or it is on another slot.
  void SetCorps(Session& s, Room& room, Slot& slot, int32_t owner, int32_t corpsId);
  // Whether the owner may put the corps (0: none) on the slot; tells the
  // player why not.
  bool MayBring(Session& s, const Room& room, const Slot& slot, const PlayerRecord* owner, int32_t corpsId);
  // The corps goes on the slot with what it brings, and every member sees it.
  void PutCorps(Room& room, Slot& slot, const PlayerRecord* owner, int32_t corpsId);
  void SetSlot(Session& s, Room& room, int32_t powerId, int32_t mode, int32_t argument);
  void StartWar(Session& s, Room& room, int64_t nowMs);
  void SendDetail(const Room& room);
  Slot* SlotOf(Room& room, int32_t account);
  // Whether another slot than `except` brings the owner's corps.
  static bool CorpsPlaced(const Room& room, int32_t owner, int32_t corpsId, const Slot* except);
  static void Reset(Slot& slot, _FightUserType type);
  // The first corps of the owner that no slot of the room brings, or 0.
  int32_t FreeCorps(const Room& room, int32_t owner);
  // The slot's power in the war's set-up, its corps measured afresh.
  WarPowerRecord PowerOf(const Slot& slot);

  const GameContent& content_;
  Sessions& sessions_;
  Database& db_;
  WarRelay& wars_;
  std::map<int32_t, Room> rooms_;
  int32_t nextRoomId_ = 1;
};

}  // namespace mfserver
