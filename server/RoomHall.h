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

  enum SlotType : int32_t { kEmpty = 0, kLocked = 1, kPlayer = 2, kComputer = 3, kCorps = 4 };

 private:
  struct Slot {
    int32_t powerId = 0;
    int32_t type = kEmpty;
    int32_t team = 0;
    int32_t userId = 0;
    std::string name;
    int32_t corpsId = 0;
    int32_t groupLevel = 0;
    int32_t level = 0;
    int32_t ready = 0;
  };
  struct Room {
    int32_t id = 0;
    int32_t patternId = 0;
    int32_t master = 0;  // account of the room master
    std::map<int32_t, Slot> slots;
  };

  void SendList(Session& s);
  void Create(Session& s, int32_t patternId);
  void Join(Session& s, int32_t roomId);
  // Puts the player into the slot: 150 to him, then his first corps on the
  // slot, which sends the room's detail to every member.
  void Seat(Session& s, Room& room, Slot& slot);
  void Leave(Session& s, bool tell);
  void SetCorps(Session& s, Room& room, Slot& slot, int32_t owner, int32_t corpsId);
  void SetSlot(Session& s, Room& room, int32_t powerId, int32_t mode, int32_t argument);
  void StartWar(Session& s, Room& room, int64_t nowMs);
  void SendDetail(const Room& room);
  Slot* SlotOf(Room& room, int32_t account);
  static void Reset(Slot& slot, int32_t type);
  // The heroes of the owner's corps as a war lists them, and their group cost.
  std::vector<WarHeroEntry> CorpsHeroes(int32_t owner, int32_t corpsId, int32_t& groupLevel);
  int32_t FirstCorps(int32_t owner);
  bool OwnsCorps(int32_t owner, int32_t corpsId);

  const GameContent& content_;
  Sessions& sessions_;
  Database& db_;
  WarRelay& wars_;
  std::map<int32_t, Room> rooms_;
  int32_t nextRoomId_ = 1;
};

}  // namespace mfserver
