/*
 * Keeps the rooms in a map by id and turns a room into a war. OnRequest reads a request, checks
 * where the player stands and passes it to the method that changes the slots; most changes end in
 * SendDetail, which shows the whole room to its members. A player's session holds his room id and
 * the room holds his account in a Player slot, and both sides must change together. Launch takes
 * the opposite way out: it copies what the war needs, erases the room and hands the copy to the
 * relay.
 */
#include "RoomHall.h"

#include <algorithm>

#include "CorpsStrength.h"
#include "net/Sm_r.h"

namespace mfserver {

using namespace net;

namespace {
// Levels a slot may take, as the level dialog offers them.
constexpr int32_t kHighestLevel = 80;
// The neutral power of a war has id 10; room slots never take it.
int32_t SlotPowerId(int32_t index) { return index + 1 >= 10 ? index + 2 : index + 1; }
// Rooms listed in one message 149.
constexpr size_t kListedRooms = 200;
// Slot counts a pattern may give one team.
constexpr int32_t kMaxTeamSlots = 16;

constexpr int32_t Type(_FightUserType t) { return static_cast<int32_t>(t); }
bool Is(const RoomPower& p, _FightUserType t) { return p.type == Type(t); }
}  // namespace

// Empties a slot of everything but its place: id, team and level.
void RoomHall::Reset(Slot& slot, _FightUserType type) {
  // Starting from a fresh slot returns whatever is not copied to its default, such as the user id,
  // the name, the ready mark and the corps.
  Slot fresh;
  fresh.shown.powerId = slot.shown.powerId;
  fresh.shown.team = slot.shown.team;
  fresh.shown.powerLevel = slot.shown.powerLevel;
  fresh.shown.type = Type(type);
  slot = fresh;
}

RoomHall::Slot* RoomHall::SlotOf(Room& room, int32_t account) {
  // The type is checked too because a Corps slot bears the user id of the player who brought it.
  // The pointer lasts as long as the room does.
  for (auto& [id, slot] : room.slots)
    if (Is(slot.shown, _FightUserType::Player) && slot.shown.userId == account) return &slot;
  return nullptr;
}

std::vector<int32_t> RoomHall::Members(int32_t roomId) const {
  // Returned as a copy, so a caller can still walk the accounts while it changes sessions or after
  // the room is erased, as Launch does.
  std::vector<int32_t> out;
  auto it = rooms_.find(roomId);
  if (it == rooms_.end()) return out;
  for (const auto& [id, slot] : it->second.slots)
    if (Is(slot.shown, _FightUserType::Player)) out.push_back(slot.shown.userId);
  return out;
}

bool RoomHall::CorpsPlaced(const Room& room, int32_t owner, int32_t corpsId, const Slot* except) {
  for (const auto& [id, slot] : room.slots) {
    // A corps is known by its owner and its id together, so the same id on another player's slot
    // does not count. SetCorps passes the slot being changed as `except`, which lets a player
    // choose his present corps again.
    if (&slot == except || slot.corpsId != corpsId || slot.shown.userId != owner) continue;
    if (Is(slot.shown, _FightUserType::Player) || Is(slot.shown, _FightUserType::Corps)) return true;
  }
  return false;
}

int32_t RoomHall::FreeCorps(const Room& room, int32_t owner) {
  auto p = db_.LoadPlayer(owner);
  if (!p) return 0;
  for (const CorpsRow& c : p->corps)
    if (!CorpsPlaced(room, owner, c.corpsId, nullptr)) return c.corpsId;
  return 0;
}

// The order of the checks matters: the list is open to anyone, entering needs a player outside
// rooms and wars, and what follows the campaign branch needs a current room. A request that is
// refused or has no effect still returns true, because false stands for a body that could not be
// read.
bool RoomHall::OnRequest(Session& s, uint16_t type, Sm_r& r, int64_t nowMs) {
  RoomRequest request;
  if (!RoomRequest::Read(type, r, request)) return false;
  const int32_t arg0 = request.values.size() > 0 ? request.values[0] : 0;

  if (type == ToServer::kRoomListRequest) {
    SendList(s);
    return true;
  }
  const bool entering = type == ToServer::kCreateRoom || type == ToServer::kJoinRoom ||
                        type == ToServer::kCreateMonarchRoom || type == ToServer::kHegemonyRoomRequest;
  // Seat overwrites the session's room id, so a player let in twice would leave his old slot
  // behind, still occupied.
  if (entering && (s.roomId || s.warId)) {
    sessions_.Notice(s, false, "You are already in a room or a war.");
    return true;
  }
  if (type == ToServer::kCreateRoom || type == ToServer::kJoinRoom) {
    type == ToServer::kCreateRoom ? Create(s, arg0) : Join(s, arg0);
    return true;
  }
  auto it = rooms_.find(s.roomId);
  Room* current = it == rooms_.end() ? nullptr : &it->second;
  // A range test, so the campaign requests must keep consecutive numbers. It comes before the null
  // check because two of them are made from outside a room.
  if (type >= ToServer::kCreateMonarchRoom && type <= ToServer::kHegemonyRoomRequest)
    return OnCampaignRequest(s, type, request, current, nowMs);
  if (!current) return true;  // not in a room: nothing to change
  Room& room = *current;
  Slot* own = SlotOf(room, s.account);
  const bool master = room.master == s.account;
  // The settings of a normal room; a campaign room has its own (159 to 161).
  const bool normal = room.type == static_cast<int32_t>(_FightType::Normal);
  // Leaving and the ready mark are not in this list and work in campaign rooms as well.
  if (!normal && (type == ToServer::kRoomCorps || type == ToServer::kRoomSlotLevel || type == ToServer::kRoomSlot ||
                  type == ToServer::kStartRoomWar))
    return true;
  switch (type) {
    case ToServer::kLeaveRoom:
      Leave(s, true);
      return true;
    case ToServer::kRoomCorps:
      if (own) SetCorps(s, room, *own, s.account, arg0);
      return true;
    case ToServer::kRoomSlotLevel: {
      const int32_t level = request.values[0];
      auto slot = room.slots.find(request.values[1]);
      if (!master || slot == room.slots.end() || !slot->second.shown.IsFilled()) return true;
      if (level < 0 || level > kHighestLevel || !content_.HasLevel(level)) return true;
      slot->second.shown.powerLevel = level;
      SendDetail(room);
      return true;
    }
    case ToServer::kRoomReady:
      // The master has no ready mark to set, and StartWar does not ask him for one.
      if (own && !master) {
        own->shown.ready = own->shown.ready ? 0 : 1;
        SendDetail(room);
      }
      return true;
    case ToServer::kRoomSlot:
      SetSlot(s, room, request.values[0], request.values[1], request.values[2]);
      return true;
    case ToServer::kStartRoomWar:
      if (master) StartWar(s, room, nowMs);
      return true;
    default:
      return true;
  }
}

void RoomHall::SendList(Session& s) {
  std::vector<RoomListEntry> entries;
  // The 8 bytes are for the two 32-bit values in front of the entries, the deadline and the count.
  size_t bytes = 8;
  for (const auto& [id, room] : rooms_) {
    if (entries.size() == kListedRooms) break;
    RoomListEntry e;
    e.id = room.id;
    e.type = room.type;
    e.patternId = room.patternId;
    for (const auto& [pid, slot] : room.slots) e.freeSlots += Is(slot.shown, _FightUserType::Empty);
    if (room.type == static_cast<int32_t>(_FightType::Hegemony)) e.values = {room.hegemony};
    e.masterId = room.master;
    const Session* m = sessions_.ByAccount(room.master);
    // A master without a session is listed with an empty name.
    e.masterName = m ? m->name : std::string();
    bytes += room_wire::WireSize(e);
    entries.push_back(std::move(e));
  }
  Out o(ToClient::kRoomList, Fit(bytes));
  o.w.WriteBuff32(hooks_.deadline ? hooks_.deadline() : 0);
  o.w.WriteBuff32(static_cast<int>(entries.size()));
  for (const RoomListEntry& e : entries) room_wire::Write(o.w, e);
  sessions_.SendTo(s, o);
}

void RoomHall::Create(Session& s, int32_t patternId) {
  const PatternInfo* pattern = content_.GetPattern(patternId);
  if (!pattern || pattern->team0Slots < 1 || pattern->team1Slots < 1 ||
      pattern->team0Slots > kMaxTeamSlots || pattern->team1Slots > kMaxTeamSlots) {
    sessions_.Notice(s, false, "This map cannot be played.");
    return;
  }
  Room& placed = OpenRoom(_FightType::Normal, patternId, {});
  // Must be set before Seat, whose room detail looks for the master's slot. The first slot exists
  // and is on team 0, since the pattern was checked to have at least one slot there.
  placed.master = s.account;
  Seat(s, placed, placed.slots.begin()->second);
}

RoomHall::Room& RoomHall::OpenRoom(_FightType type, int32_t patternId, const std::vector<int32_t>& enemyLevels) {
  const PatternInfo* pattern = content_.GetPattern(patternId);
  Room room;
  room.id = nextRoomId_++;
  room.type = static_cast<int32_t>(type);
  room.patternId = patternId;
  size_t enemy = 0;
  // Without a pattern the loop does not run and the room has no slots, so Create checks the
  // pattern beforehand.
  for (int32_t i = 0; pattern && i < pattern->SideTotal(); ++i) {
    Slot slot;
    // Index 8 gives id 9 and index 9 gives id 11, stepping over the neutral power's 10.
    slot.shown.powerId = SlotPowerId(i);
    slot.shown.team = i < pattern->team0Slots ? 0 : 1;
    slot.shown.powerLevel = content_.DefaultLevel();
    // A campaign room's team 1 is its garrison.
    if (slot.shown.team == 1 && type != _FightType::Normal) {
      // With four slots on team 1 and levels {12, 15}, the first two become computer powers at 12
      // and 15 and the other two are locked.
      const bool garrison = enemy < enemyLevels.size();
      slot.shown.type = Type(garrison ? _FightUserType::Computer : _FightUserType::Locked);
      if (garrison) slot.shown.powerLevel = enemyLevels[enemy++];
    }
    room.slots[slot.shown.powerId] = slot;
  }
  // The reference stays valid when other rooms are added, as std::map does not move its elements.
  return rooms_[room.id] = std::move(room);
}

void RoomHall::Join(Session& s, int32_t roomId) {
  auto it = rooms_.find(roomId);
  if (it == rooms_.end()) {
    sessions_.Notice(s, false, "This room is gone.");
    return;
  }
  Room& room = it->second;
  if (room.type == static_cast<int32_t>(_FightType::Hegemony) &&
      (!hooks_.hegemonyOf || hooks_.hegemonyOf(s.account) != room.hegemony)) {
    sessions_.Notice(s, false, "Only the members of its hegemony join this room.");
    return;
  }
  // The first empty slot of the team with fewer players; a campaign room's
  // team 1 is its garrison.
  int32_t players[2] = {0, 0};
  for (const auto& [id, slot] : room.slots)
    if (slot.shown.IsFilled()) ++players[slot.shown.team];
  Slot* target = nullptr;
  const bool campaign = room.type != static_cast<int32_t>(_FightType::Normal);
  for (auto& [id, slot] : room.slots) {
    if (!Is(slot.shown, _FightUserType::Empty) || (campaign && slot.shown.team != 0)) continue;
    // Slots come in order of id, and the strict comparison keeps the earlier one on a tie. With
    // slots 1 to 3 on team 0, 4 to 6 on team 1 and only slot 1 filled, slot 2 is taken first and
    // then replaced by slot 4, because 0 is less than 1.
    if (!target || (players[slot.shown.team] < players[target->shown.team])) target = &slot;
  }
  if (!target) {
    sessions_.Notice(s, false, "This room is full.");
    return;
  }
  Seat(s, room, *target);
}

void RoomHall::Seat(Session& s, Room& room, Slot& slot) {
  Reset(slot, _FightUserType::Player);
  slot.shown.userId = s.account;
  slot.shown.name = s.name;
  s.roomId = room.id;
  Out entered(ToClient::kRoomEntered);
  room_wire::Write(entered.w, RoomEntered{room.id, room.type, room.patternId});
  sessions_.SendTo(s, entered);
  // The slot already is a Player slot here, so the detail this sends reaches the newcomer too,
  // after the message that he entered. FreeCorps may return 0, which MayBring accepts, so the
  // detail goes out even when he has no corps to bring.
  SetCorps(s, room, slot, s.account, FreeCorps(room, s.account));
}

void RoomHall::Leave(Session& s, bool tell) {
  auto it = rooms_.find(s.roomId);
  // Cleared after the lookup but before any return, so the session is freed even when the room no
  // longer exists.
  s.roomId = 0;
  if (tell) sessions_.SendTo(s, Out(ToClient::kRoomLeft));
  if (it == rooms_.end()) return;
  Room& room = it->second;
  if (room.type == static_cast<int32_t>(_FightType::Monarch) && room.master == s.account) {
    // A monarch room contests its master's territory: it goes with him.
    for (int32_t account : Members(room.id))
      if (Session* m = sessions_.ByAccount(account); m && m != &s) {
        // The other members' sessions must let go of the id before the room is erased, or they
        // would count as being in a room and could not enter another.
        m->roomId = 0;
        sessions_.SendTo(*m, Out(ToClient::kRoomLeft));
      }
    const int32_t id = room.id;
    rooms_.erase(id);
    return;
  }
  // Emptied before a new master is sought, so the leaver cannot be chosen again and gets no
  // further room detail.
  for (auto& [id, slot] : room.slots) {
    // The leaver's own slot and the corps he brought as computer players.
    if (slot.shown.userId == s.account &&
        (Is(slot.shown, _FightUserType::Player) || Is(slot.shown, _FightUserType::Corps)))
      Reset(slot, _FightUserType::Empty);
  }
  if (room.master == s.account) {
    room.master = 0;
    // The player on the lowest slot id inherits the room. His ready mark is cleared because a
    // master does not carry one.
    for (auto& [id, slot] : room.slots)
      if (Is(slot.shown, _FightUserType::Player)) {
        room.master = slot.shown.userId;
        slot.shown.ready = 0;
        break;
      }
  }
  // No player was found, so the room closes even if computer powers still stand in it. The id is
  // copied first because `room` is destroyed by the erase.
  if (room.master == 0) {
    const int32_t id = room.id;
    rooms_.erase(id);
    return;
  }
  SendDetail(room);
}

void RoomHall::OnDisconnect(Session& s) {
  if (s.roomId) Leave(s, false);
}

bool RoomHall::MayBring(Session& s, const Room& room, const Slot& slot, const PlayerRecord* owner,
                        int32_t corpsId) {
  // Zero takes the corps off the slot and is allowed before the owner is looked at, so it works
  // even when his record could not be loaded.
  if (corpsId == 0) return true;
  if (!owner || !owner->FindCorps(corpsId)) {
    sessions_.Notice(s, false, "That corps is not yours.");
    return false;
  }
  if (CorpsPlaced(room, owner->id, corpsId, &slot)) {
    sessions_.Notice(s, false, "That corps is already in this room.");
    return false;
  }
  return true;
}

void RoomHall::PutCorps(Room& room, Slot& slot, const PlayerRecord* owner, int32_t corpsId) {
  // A corps the computer plays in a campaign fights at its funds' battle level.
  if (room.type != static_cast<int32_t>(_FightType::Normal) && Is(slot.shown, _FightUserType::Corps) && owner)
    if (const CorpsRow* corps = owner->FindCorps(corpsId)) slot.shown.powerLevel = CampaignCorpsLevel(*corps);
  // These values are for the room's display; PowerOf measures the corps again when the war starts.
  // Without an owner they are all defaults.
  const CorpsStrength strength =
      owner ? MeasureCorps(content_, *owner, db_.LoadClassTreasures(), corpsId) : CorpsStrength{};
  slot.corpsId = corpsId;
  slot.shown.groupLevel = strength.groupLevel;
  slot.shown.treasureLevel = strength.treasureLevel;
  slot.shown.samsaraSkillId = strength.samsaraSkillId;
  slot.shown.samsaraEffect = strength.samsaraEffect;
  slot.shown.qualityColour = strength.samsaraQuality;
  SendDetail(room);
}

void RoomHall::SetCorps(Session& s, Room& room, Slot& slot, int32_t owner, int32_t corpsId) {
  auto p = db_.LoadPlayer(owner);
  if (MayBring(s, room, slot, p ? &*p : nullptr, corpsId)) PutCorps(room, slot, p ? &*p : nullptr, corpsId);
}

void RoomHall::SetSlot(Session& s, Room& room, int32_t powerId, int32_t mode, int32_t argument) {
  auto it = room.slots.find(powerId);
  if (it == room.slots.end()) return;
  Slot& slot = it->second;
  if (room.master != s.account) return;  // the master decides the slots
  // A slot held by a player other than the master is his; the master cannot
  // give his own slot away either.
  if (Is(slot.shown, _FightUserType::Player) && mode != static_cast<int32_t>(SlotMode::Player)) return;
  switch (static_cast<SlotMode>(mode)) {
    case SlotMode::Empty:
      Reset(slot, _FightUserType::Empty);
      break;
    case SlotMode::Lock:
      Reset(slot, _FightUserType::Locked);
      break;
    case SlotMode::Computer:
      Reset(slot, _FightUserType::Computer);
      // The name its power will bear in the war.
      slot.shown.name = content_.ComputerName(slot.shown.powerId);
      break;
    case SlotMode::Player: {
      // Move the player of slot `argument` into this slot.
      auto from = room.slots.find(argument);
      if (from == room.slots.end() || !Is(from->second.shown, _FightUserType::Player) ||
          Is(slot.shown, _FightUserType::Player))
        return;
      // Copied before the old slot is reset. Moving a player from slot 2 to slot 5 gives him the
      // id, team and level of slot 5, while his corps and ready mark travel with him; slot 2 is
      // left empty but keeps its own place and level.
      Slot moved = from->second;
      moved.shown.powerId = slot.shown.powerId;
      moved.shown.team = slot.shown.team;
      moved.shown.powerLevel = slot.shown.powerLevel;
      Reset(from->second, _FightUserType::Empty);
      slot = moved;
      break;
    }
    case SlotMode::Corps: {
      auto p = db_.LoadPlayer(s.account);
      // For a corps id other than 0, MayBring succeeds only with a loaded owner, so `p` can be
      // dereferenced below. It also runs before the reset, so a refusal leaves the slot as it was.
      if (argument == 0 || !MayBring(s, room, slot, p ? &*p : nullptr, argument)) return;
      Reset(slot, _FightUserType::Corps);
      slot.shown.userId = s.account;
      slot.shown.name = s.name;
      PutCorps(room, slot, &*p, argument);
      // Returns instead of breaking because PutCorps has already sent the detail.
      return;
    }
    default:
      return;
  }
  SendDetail(room);
}

WarPowerRecord RoomHall::PowerOf(const Slot& slot) {
  WarPowerRecord p;
  p.id = slot.shown.powerId;
  p.kind = Is(slot.shown, _FightUserType::Player) ? 0 : 1;
  p.powerType = slot.shown.type;
  p.team = slot.shown.team;
  p.levelId = slot.shown.powerLevel;
  // A computer power has no owner or corps, so it is finished here without a database read.
  if (Is(slot.shown, _FightUserType::Computer)) {
    p.name = content_.ComputerName(p.id);
    return p;
  }
  p.userId = slot.shown.userId;
  p.name = slot.shown.name;
  auto owner = db_.LoadPlayer(slot.shown.userId);
  // If the owner cannot be loaded, the power still enters the war with its identity and level, but
  // without strengths or heroes.
  if (!owner) return p;
  const CorpsStrength strength = MeasureCorps(content_, *owner, db_.LoadClassTreasures(), slot.corpsId);
  p.groupLevel = strength.groupLevel;
  p.treasureLevel = strength.treasureLevel;
  p.samsaraId = strength.samsaraSkillId;
  p.samsaraLevel = strength.samsaraEffect;
  p.samsaraQuality = strength.samsaraQuality;
  p.heroes = strength.heroes;
  return p;
}

void RoomHall::StartWar(Session& s, Room& room, int64_t nowMs) {
  int32_t sides[2] = {0, 0};
  // One pass counts the filled slots of each team and stops at the first player who is not ready
  // or not connected. Computer and corps slots need neither mark nor session, so they can make up
  // a whole side.
  for (const auto& [id, slot] : room.slots) {
    const RoomPower& p = slot.shown;
    if (!p.IsFilled()) continue;
    ++sides[p.team];
    if (Is(p, _FightUserType::Player) && p.userId != room.master && !p.ready) {
      sessions_.Notice(s, false, "Every player must be ready.");
      return;
    }
    if (Is(p, _FightUserType::Player) && !sessions_.ByAccount(p.userId)) {
      sessions_.Notice(s, false, "A player of the room is not connected.");
      return;
    }
  }
  if (sides[0] == 0 || sides[1] == 0) {
    sessions_.Notice(s, false, "Both teams need a power.");
    return;
  }
  Launch(room, nowMs);
}

int32_t RoomHall::Launch(Room& room, int64_t nowMs) {
  std::vector<WarPowerRecord> powers;
  for (const auto& [id, slot] : room.slots)
    if (slot.shown.IsFilled()) powers.push_back(PowerOf(slot));
  // The powers, the members and the values below are gathered while the room exists; the erase
  // ends `room`, and nothing after it may use that reference.
  const std::vector<int32_t> members = Members(room.id);
  for (int32_t account : members) {
    sessions_.SendToAccount(account, Out(ToClient::kLobbyMessage));
    // Frees the player from the room before it is erased, since a room id left in the session
    // would block him from entering another.
    if (Session* m = sessions_.ByAccount(account)) m->roomId = 0;
  }
  const CampaignWar campaign{room.type, room.master, room.territory, room.hegemony};
  const int32_t patternId = room.patternId, kind = room.type, id = room.id;
  rooms_.erase(id);  // the room has become a war
  const int32_t warId = wars_.Start(patternId, kind, powers, nowMs, campaign.territory);
  // An id of 0 means that no war began, so the campaign is not told; normal wars do not concern
  // it.
  if (warId != 0 && kind != static_cast<int32_t>(_FightType::Normal) && hooks_.warStarted)
    hooks_.warStarted(warId, campaign);
  return warId;
}

void RoomHall::SendDetail(const Room& room) {
  size_t bytes = 8;
  for (const auto& [id, slot] : room.slots) bytes += room_wire::WireSize(slot.shown);
  Out o(ToClient::kRoomDetail, Fit(bytes));
  // The master is sent as the id of his slot, not as his account. Slot ids start at 1, so 0 says
  // that no slot holds him.
  int32_t masterPower = 0;
  for (const auto& [id, slot] : room.slots)
    if (Is(slot.shown, _FightUserType::Player) && slot.shown.userId == room.master) masterPower = id;
  o.w.WriteBuff32(masterPower);
  o.w.WriteBuff32(static_cast<int>(room.slots.size()));
  for (const auto& [id, slot] : room.slots) room_wire::Write(o.w, slot.shown);
  // The message is built once and the same one goes to each member.
  for (int32_t account : Members(room.id)) sessions_.SendToAccount(account, o);
}

}  // namespace mfserver
