#include "RoomHall.h"

#include <algorithm>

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
}  // namespace

// Empties a slot of everything but its place: id, team and level.
void RoomHall::Reset(Slot& slot, int32_t type) {
  Slot fresh;
  fresh.powerId = slot.powerId;
  fresh.team = slot.team;
  fresh.level = slot.level;
  fresh.type = type;
  slot = fresh;
}

RoomHall::Slot* RoomHall::SlotOf(Room& room, int32_t account) {
  for (auto& [id, slot] : room.slots)
    if (slot.type == kPlayer && slot.userId == account) return &slot;
  return nullptr;
}

std::vector<int32_t> RoomHall::Members(int32_t roomId) const {
  std::vector<int32_t> out;
  auto it = rooms_.find(roomId);
  if (it == rooms_.end()) return out;
  for (const auto& [id, slot] : it->second.slots)
    if (slot.type == kPlayer) out.push_back(slot.userId);
  return out;
}

int32_t RoomHall::FirstCorps(int32_t owner) {
  auto p = db_.LoadPlayer(owner);
  return p && !p->corps.empty() ? p->corps.front().corpsId : 0;
}

std::vector<WarHeroEntry> RoomHall::CorpsHeroes(int32_t owner, int32_t corpsId, int32_t& groupLevel) {
  std::vector<WarHeroEntry> heroes;
  groupLevel = 0;
  auto p = db_.LoadPlayer(owner);
  const CorpsRow* corps = p ? p->FindCorps(corpsId) : nullptr;
  if (!corps) return heroes;
  for (int32_t id : corps->heroes) {
    const HeroInfo* h = content_.GetHero(id);
    WarHeroEntry e;
    e.heroId = static_cast<uint16_t>(id);
    if (h) {
      e.attributes.assign(h->base.begin(), h->base.end());
      groupLevel += h->groupCost;
    }
    heroes.push_back(std::move(e));
  }
  return heroes;
}

namespace {
// 32-bit values in the body of each room request.
int ArgumentCount(uint16_t type) {
  switch (type) {
    case ToServer::kCreateRoom:
    case ToServer::kJoinRoom:
    case ToServer::kRoomCorps:
      return 1;
    case ToServer::kRoomSlotLevel:
      return 2;
    case ToServer::kRoomSlot:
      return 3;
    default:
      return 0;
  }
}
}  // namespace

bool RoomHall::OnRequest(Session& s, uint16_t type, Sm_r& r, int64_t nowMs) {
  int32_t arg[3] = {0, 0, 0};
  for (int i = 0; i < ArgumentCount(type); ++i) arg[i] = r.ReadBuff32();
  if (r.EndIsErr()) return false;

  if (type == ToServer::kRoomListRequest) {
    SendList(s);
    return true;
  }
  if (type == ToServer::kCreateRoom || type == ToServer::kJoinRoom) {
    if (s.roomId || s.warId) {
      sessions_.Notice(s, false, "You are already in a room or a war.");
      return true;
    }
    type == ToServer::kCreateRoom ? Create(s, arg[0]) : Join(s, arg[0]);
    return true;
  }
  auto it = rooms_.find(s.roomId);
  if (it == rooms_.end()) return true;  // not in a room: nothing to change
  Room& room = it->second;
  Slot* own = SlotOf(room, s.account);
  const bool master = room.master == s.account;
  switch (type) {
    case ToServer::kLeaveRoom:
      Leave(s, true);
      return true;
    case ToServer::kRoomCorps:
      if (own) SetCorps(s, room, *own, s.account, arg[0]);
      return true;
    case ToServer::kRoomSlotLevel: {
      const int32_t level = arg[0];
      auto slot = room.slots.find(arg[1]);
      if (!master || slot == room.slots.end() || slot->second.type <= kLocked) return true;
      if (level < 0 || level > kHighestLevel || !content_.HasLevel(level)) return true;
      slot->second.level = level;
      SendDetail(room);
      return true;
    }
    case ToServer::kRoomReady:
      if (own && !master) {
        own->ready = own->ready ? 0 : 1;
        SendDetail(room);
      }
      return true;
    case ToServer::kRoomSlot:
      if (master) SetSlot(s, room, arg[0], arg[1], arg[2]);
      return true;
    case ToServer::kStartRoomWar:
      if (master) StartWar(s, room, nowMs);
      return true;
    default:
      return true;
  }
}

void RoomHall::SendList(Session& s) {
  Out o(ToClient::kRoomList, kMessageCapacity);
  o.w.WriteBuff32(0);  // no hegemony contest runs on this server
  size_t n = std::min(rooms_.size(), kListedRooms);
  o.w.WriteBuff32(static_cast<int>(n));
  for (const auto& [id, room] : rooms_) {
    if (n-- == 0) break;
    int32_t free = 0;
    for (const auto& [pid, slot] : room.slots) free += slot.type == kEmpty;
    o.w.WriteBuff32(room.id);
    o.w.WriteBuff32(0);  // a normal room
    o.w.WriteBuff32(room.patternId);
    o.w.WriteBuff32(free);
    o.w.WriteBuff32(0);  // no room values
    o.w.WriteBuff32(room.master);
    const Session* m = sessions_.ByAccount(room.master);
    o.w.WriteString(m ? m->name : std::string());
  }
  sessions_.SendTo(s, o);
}

void RoomHall::Create(Session& s, int32_t patternId) {
  const PatternInfo* pattern = content_.GetPattern(patternId);
  if (!pattern || pattern->team0Slots < 1 || pattern->team1Slots < 1 ||
      pattern->team0Slots > kMaxTeamSlots || pattern->team1Slots > kMaxTeamSlots) {
    sessions_.Notice(s, false, "This map cannot be played.");
    return;
  }
  Room room;
  room.id = nextRoomId_++;
  room.patternId = patternId;
  room.master = s.account;
  for (int32_t i = 0; i < pattern->SideTotal(); ++i) {
    Slot slot;
    slot.powerId = SlotPowerId(i);
    slot.team = i < pattern->team0Slots ? 0 : 1;
    slot.level = content_.DefaultLevel();
    room.slots[slot.powerId] = slot;
  }
  Room& placed = rooms_[room.id] = std::move(room);
  Seat(s, placed, placed.slots.begin()->second);
}

void RoomHall::Join(Session& s, int32_t roomId) {
  auto it = rooms_.find(roomId);
  if (it == rooms_.end()) {
    sessions_.Notice(s, false, "This room is gone.");
    return;
  }
  Room& room = it->second;
  // The first empty slot of the team with fewer players.
  int32_t players[2] = {0, 0};
  for (const auto& [id, slot] : room.slots)
    if (slot.type > kLocked) ++players[slot.team];
  Slot* target = nullptr;
  for (auto& [id, slot] : room.slots) {
    if (slot.type != kEmpty) continue;
    if (!target || (players[slot.team] < players[target->team])) target = &slot;
  }
  if (!target) {
    sessions_.Notice(s, false, "This room is full.");
    return;
  }
  Seat(s, room, *target);
}

void RoomHall::Seat(Session& s, Room& room, Slot& slot) {
  slot.type = kPlayer;
  slot.userId = s.account;
  slot.name = s.name;
  slot.ready = 0;
  s.roomId = room.id;
  Out entered(ToClient::kRoomEntered);
  entered.w.WriteBuff32(room.id);
  entered.w.WriteBuff32(0);
  entered.w.WriteBuff32(room.patternId);
  sessions_.SendTo(s, entered);
  SetCorps(s, room, slot, s.account, FirstCorps(s.account));
}

void RoomHall::Leave(Session& s, bool tell) {
  auto it = rooms_.find(s.roomId);
  s.roomId = 0;
  if (tell) sessions_.SendTo(s, Out(ToClient::kRoomLeft));
  if (it == rooms_.end()) return;
  Room& room = it->second;
  for (auto& [id, slot] : room.slots) {
    // The leaver's own slot and the corps he brought as computer players.
    if (slot.userId == s.account && (slot.type == kPlayer || slot.type == kCorps)) Reset(slot, kEmpty);
  }
  if (room.master == s.account) {
    room.master = 0;
    for (auto& [id, slot] : room.slots)
      if (slot.type == kPlayer) {
        room.master = slot.userId;
        slot.ready = 0;
        break;
      }
  }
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

bool RoomHall::OwnsCorps(int32_t owner, int32_t corpsId) {
  auto p = db_.LoadPlayer(owner);
  return p && p->FindCorps(corpsId);
}

void RoomHall::SetCorps(Session& s, Room& room, Slot& slot, int32_t owner, int32_t corpsId) {
  auto p = db_.LoadPlayer(owner);
  const CorpsRow* corps = p ? p->FindCorps(corpsId) : nullptr;
  if (corpsId != 0 && !corps) {
    sessions_.Notice(s, false, "That corps is not yours.");
    return;
  }
  slot.groupLevel = corps ? content_.GroupCost(corps->heroes) : 0;
  slot.corpsId = corpsId;
  SendDetail(room);
}

void RoomHall::SetSlot(Session& s, Room& room, int32_t powerId, int32_t mode, int32_t argument) {
  auto it = room.slots.find(powerId);
  if (it == room.slots.end()) return;
  Slot& slot = it->second;
  // A slot held by a player other than the master is his; the master cannot
  // give his own slot away either.
  if (slot.type == kPlayer && mode != 2) return;
  switch (mode) {
    case 0:
    case 1:
    case 3:
      Reset(slot, mode == 0 ? kEmpty : mode == 1 ? kLocked : kComputer);
      break;
    case 2: {
      // Move the player of slot `argument` into this slot.
      auto from = room.slots.find(argument);
      if (from == room.slots.end() || from->second.type != kPlayer || slot.type == kPlayer) return;
      Slot moved = from->second;
      moved.powerId = slot.powerId;
      moved.team = slot.team;
      moved.level = slot.level;
      Reset(from->second, kEmpty);
      slot = moved;
      break;
    }
    case 4: {
      if (!OwnsCorps(s.account, argument)) return;
      Reset(slot, kCorps);
      slot.userId = s.account;
      slot.name = s.name;
      SetCorps(s, room, slot, s.account, argument);
      return;
    }
    default:
      return;
  }
  SendDetail(room);
}

void RoomHall::StartWar(Session& s, Room& room, int64_t nowMs) {
  int32_t sides[2] = {0, 0};
  for (const auto& [id, slot] : room.slots) {
    if (slot.type <= kLocked) continue;
    ++sides[slot.team];
    if (slot.type == kPlayer && slot.userId != room.master && !slot.ready) {
      sessions_.Notice(s, false, "Every player must be ready.");
      return;
    }
    if (slot.type == kPlayer && !sessions_.ByAccount(slot.userId)) {
      sessions_.Notice(s, false, "A player of the room is not connected.");
      return;
    }
  }
  if (sides[0] == 0 || sides[1] == 0) {
    sessions_.Notice(s, false, "Both teams need a power.");
    return;
  }
  std::vector<WarPowerSetup> powers;
  for (const auto& [id, slot] : room.slots) {
    if (slot.type <= kLocked) continue;
    WarPowerSetup p;
    p.powerId = slot.powerId;
    p.kind = slot.type == kPlayer ? 0 : 1;
    p.powerType = slot.type;
    p.team = slot.team;
    p.level = slot.level;
    if (slot.type != kComputer) {
      p.userId = slot.userId;
      p.name = slot.name;
      p.heroes = CorpsHeroes(slot.userId, slot.corpsId, p.groupLevel);
    }
    powers.push_back(std::move(p));
  }
  const std::vector<int32_t> members = Members(room.id);
  for (int32_t account : members) {
    sessions_.SendToAccount(account, Out(ToClient::kLobbyMessage));
    if (Session* m = sessions_.ByAccount(account)) m->roomId = 0;
  }
  const int32_t patternId = room.patternId, id = room.id;
  rooms_.erase(id);  // the room has become a war
  wars_.Start(patternId, powers, nowMs);
}

void RoomHall::SendDetail(const Room& room) {
  size_t bytes = 8;
  for (const auto& [id, slot] : room.slots) bytes += 64 + slot.name.size();
  Out o(ToClient::kRoomDetail, Fit(bytes));
  int32_t masterPower = 0;
  for (const auto& [id, slot] : room.slots)
    if (slot.type == kPlayer && slot.userId == room.master) masterPower = id;
  o.w.WriteBuff32(masterPower);
  o.w.WriteBuff32(static_cast<int>(room.slots.size()));
  for (const auto& [id, slot] : room.slots) {
    o.w.WriteBuff32(slot.powerId);
    o.w.WriteBuff32(slot.type);
    o.w.WriteBuff32(0);  // no slot values
    o.w.WriteBuff32(slot.team);
    o.w.WriteBuff32(0);
    o.w.WriteBuff32(slot.userId);
    o.w.WriteString(slot.name);
    o.w.WriteBuff32(0);
    o.w.WriteBuff32(slot.groupLevel);
    o.w.WriteBuff32(0);  // treasure level
    o.w.WriteBuff32(0);
    o.w.WriteBuff32(slot.level);
    o.w.WriteBuff32(0);  // samsara skill
    o.w.WriteBuff32(0);  // samsara effect
    o.w.WriteString("");
    o.w.WriteBuff32(slot.ready);
  }
  for (int32_t account : Members(room.id)) sessions_.SendToAccount(account, o);
}

}  // namespace mfserver
