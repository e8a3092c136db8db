// Rooms of the game server: the room list, creating and joining a room, its
// power slots (empty, locked, player, computer, corps), levels, corps, ready
// marks, and the start that turns a room into a war on the relay. The room
// master decides the slots; every change is sent to all members as 156.
//
// Campaign rooms (CampaignRooms.cpp): a monarch room (158) contests one of
// its master's territories; its team 1 is the territory's garrison, computer
// powers at the enemy levels of the territory's level, which nobody changes;
// the master fills his team's slots (159: empty, locked or one of his corps),
// each player brings a corps (160), and the master starts the war (161), a
// war of kind 1. A hegemony room (162) gathers the members of one hegemony
// during the contest's enlistment; its team 1 is computer powers at the
// contest's level, and its war (kind 2) starts at the deadline.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Database.h"
#include "CampaignSettings.h"
#include "GameContent.h"
#include "Sessions.h"
#include "WarRelay.h"
#include "rooms/RoomWire.h"

class Sm_r;

namespace mfserver {

// What a campaign war is for, told when it starts.
struct CampaignWar {
  int32_t kind = 0;       // _FightType: 1 monarch, 2 hegemony
  int32_t master = 0;     // the room's master
  int32_t territory = 0;  // a monarch war's territory
  int32_t hegemony = 0;   // a hegemony war's hegemony
};

// What the campaign rooms ask of the campaign; the game server fills it.
struct CampaignHooks {
  // The level the player contests the territory at, 0 when he may not.
  std::function<int32_t(int32_t player, int32_t territory)> contestLevel;
  // The player's hegemony, or 0.
  std::function<int32_t(int32_t player)> hegemonyOf;
  // Whether hegemony rooms gather now (the contest's enlistment), and its deadline.
  std::function<bool()> enlisting;
  std::function<int32_t()> deadline;
  std::function<void(int32_t warId, const CampaignWar& war)> warStarted;
};

class RoomHall {
 public:
  RoomHall(const GameContent& content, const CampaignSettings& campaign, Sessions& sessions, Database& db,
           WarRelay& wars)
      : content_(content), campaign_(campaign), sessions_(sessions), db_(db), wars_(wars) {}

  void SetCampaignHooks(CampaignHooks hooks) { hooks_ = std::move(hooks); }
  // Room requests 149 to 162. Returns false for a malformed body.
  bool OnRequest(Session& s, uint16_t type, Sm_r& r, int64_t nowMs);
  // The contest's deadline: every hegemony room with a player starts its war.
  void StartHegemonyWars(int64_t nowMs);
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
    int32_t territory = 0;  // a monarch room's territory
    int32_t hegemony = 0;   // a hegemony room's hegemony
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
  // The checks of a start by the master, then the war.
  void StartWar(Session& s, Room& room, int64_t nowMs);
  // The room becomes a war; its id.
  int32_t Launch(Room& room, int64_t nowMs);
  // Campaign requests 158 to 162 of a player in no room or in room `room`.
  bool OnCampaignRequest(Session& s, uint16_t type, const RoomRequest& request, Room* room, int64_t nowMs);
  void CreateMonarchRoom(Session& s, int32_t territory);
  void EnterHegemonyRoom(Session& s);
  // A room of the pattern with its slots; team 1's slots are computer powers
  // at the levels given (the rest of them locked).
  Room& OpenRoom(_FightType type, int32_t patternId, const std::vector<int32_t>& enemyLevels);
  // The smallest pattern (the one with most slots on team 0, `largest`)
  // whose team 0 holds two powers at least and team 1 `enemies`; 0 when none does.
  int32_t PatternFor(size_t enemies, bool largest) const;
  // The level a corps fights a campaign war at: its funds' battle level
  // (what it adds to a territory's garrison).
  int32_t CampaignCorpsLevel(const CorpsRow& corps) const;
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
  const CampaignSettings& campaign_;
  Sessions& sessions_;
  Database& db_;
  WarRelay& wars_;
  std::map<int32_t, Room> rooms_;
  int32_t nextRoomId_ = 1;
  CampaignHooks hooks_;
};

}  // namespace mfserver
