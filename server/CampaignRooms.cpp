// The campaign rooms of the room hall: monarch rooms (158 to 161) and
// hegemony rooms (162), on the room machinery of RoomHall.cpp.
#include <algorithm>

#include "RoomHall.h"
#include "account/UserCorps.h"

namespace mfserver {

using namespace net;

namespace {
// Rooms keep their type as a plain number, so the enum is converted for comparing.
constexpr int32_t Type(_FightType t) { return static_cast<int32_t>(t); }
// Team slots a campaign room's pattern may give one team, and the fewest its
// players' side has.
constexpr int32_t kMaxTeamSlots = 16;
constexpr int32_t kCampaignSideSlots = 2;
constexpr int32_t kHighestLevel = 80;
}  // namespace

// Derives a corps's level in a campaign room from its funds, limited to 1 to 80, then steps down
// to the nearest level the content has. Level 1 is the last resort and is returned without being
// checked.
int32_t RoomHall::CampaignCorpsLevel(const CorpsRow& corps) const {
  UserCorps funds;
  funds.fundsLevel = corps.fundsLevel;
  int32_t level = std::clamp(funds.GetFundsBattleLevel(), 1, kHighestLevel);
  while (level > 1 && !content_.HasLevel(level)) --level;
  return level;
}

// Picks the map pattern for a room, or 0 when none fits. It needs 2 to 16 slots on the players'
// side and a slot for each enemy, at least one: a garrison of 3 rules out a pattern with 2 enemy
// slots. With largest set, the most player slots win, otherwise the smallest SideTotal(); a tie
// keeps the pattern met first.
int32_t RoomHall::PatternFor(size_t enemies, bool largest) const {
  const PatternInfo* best = nullptr;
  for (const auto& [id, p] : content_.patterns) {
    // The master's side has room for a corps or a friend beside him.
    if (p.team0Slots < kCampaignSideSlots || p.team0Slots > kMaxTeamSlots || p.team1Slots > kMaxTeamSlots ||
        p.team1Slots < static_cast<int32_t>(std::max<size_t>(enemies, 1)))
      continue;
    const bool better = !best || (largest ? p.team0Slots > best->team0Slots : p.SideTotal() < best->SideTotal());
    if (better) best = &p;
  }
  return best ? best->id : 0;
}

// Creating a monarch room and entering a hegemony room work without a current room, so they come
// before the room check. Requests that do not apply are dropped silently, and the result is true
// in each case.
bool RoomHall::OnCampaignRequest(Session& s, uint16_t type, const RoomRequest& request, Room* room, int64_t nowMs) {
  const int32_t arg0 = request.values.empty() ? 0 : request.values[0];
  if (type == ToServer::kCreateMonarchRoom) {
    CreateMonarchRoom(s, arg0);
    return true;
  }
  if (type == ToServer::kHegemonyRoomRequest) {
    EnterHegemonyRoom(s);
    return true;
  }
  if (!room || room->type == Type(_FightType::Normal)) return true;
  const bool master = room->master == s.account;
  switch (type) {
    case ToServer::kCampaignSlot: {
      // The master fills his team's slots: empty, locked or one of his corps.
      const int32_t powerId = request.values[0], mode = request.values[1], argument = request.values[2];
      auto slot = room->slots.find(powerId);
      const bool allowed = mode == static_cast<int32_t>(SlotMode::Empty) || mode == static_cast<int32_t>(SlotMode::Lock) ||
                           mode == static_cast<int32_t>(SlotMode::Corps);
      // The lookup must be tested before the slot is read. Team 0 is the players' side, so the
      // master cannot empty or lock a slot of the garrison.
      if (master && allowed && slot != room->slots.end() && slot->second.shown.team == 0)
        SetSlot(s, *room, powerId, mode, argument);
      return true;
    }
    case ToServer::kCampaignCorps:
      if (Slot* own = SlotOf(*room, s.account)) SetCorps(s, *room, *own, s.account, arg0);
      return true;
    case ToServer::kStartCampaignWar:
      // Hegemony rooms are not started by their master; StartHegemonyWars launches them.
      if (!master || room->type != Type(_FightType::Monarch)) return true;
      // Asked again although the room was opened on the same condition, because the territory may
      // have been won in the meantime.
      if (!hooks_.contestLevel || hooks_.contestLevel(s.account, room->territory) == 0) {
        sessions_.Notice(s, false, "That territory is not yours to contest any more.");
        return true;
      }
      StartWar(s, *room, nowMs);
      return true;
    default:
      return true;
  }
}

// Opens a room against the garrison of the territory's level. A missing hook counts as level 0 and
// is refused.
void RoomHall::CreateMonarchRoom(Session& s, int32_t territory) {
  const int32_t level = hooks_.contestLevel ? hooks_.contestLevel(s.account, territory) : 0;
  const std::vector<int32_t>& enemies = content_.campaign.EnemyLevels(level);
  if (level == 0 || enemies.empty()) {
    sessions_.Notice(s, false, "That territory is not yours to contest.");
    return;
  }
  // The smallest fitting map is enough here, unlike for a hegemony room, which takes the one with
  // the most player slots.
  const int32_t pattern = PatternFor(enemies.size(), false);
  if (pattern == 0) {
    sessions_.Notice(s, false, "No map holds that territory's garrison.");
    return;
  }
  Room& room = OpenRoom(_FightType::Monarch, pattern, enemies);
  // The master and the territory are set before he is seated, so the room is complete when Seat
  // sees it.
  room.master = s.account;
  room.territory = territory;
  Seat(s, room, room.slots.begin()->second);
}

void RoomHall::EnterHegemonyRoom(Session& s) {
  const int32_t hegemony = hooks_.hegemonyOf ? hooks_.hegemonyOf(s.account) : 0;
  if (hegemony == 0) {
    sessions_.Notice(s, false, "You belong to no hegemony.");
    return;
  }
  if (!hooks_.enlisting || !hooks_.enlisting()) {
    sessions_.Notice(s, false, "Hegemony rooms gather during the enlistment only.");
    return;
  }
  // A hegemony gathers in one room: the first member to come opens it as master, later ones join
  // it.
  for (const auto& [id, room] : rooms_)
    if (room.type == Type(_FightType::Hegemony) && room.hegemony == hegemony) {
      Join(s, id);
      return;
    }
  const int32_t pattern = PatternFor(0, true);
  const PatternInfo* info = content_.GetPattern(pattern);
  if (!info) {
    sessions_.Notice(s, false, "No map holds a hegemony war.");
    return;
  }
  // The enemy side is filled completely: 4 enemy slots and a contest level of 20 give the levels
  // 20, 20, 20, 20.
  Room& room = OpenRoom(_FightType::Hegemony, pattern,
                        std::vector<int32_t>(static_cast<size_t>(info->team1Slots), campaign_.contestLevel));
  room.master = s.account;
  room.hegemony = hegemony;
  Seat(s, room, room.slots.begin()->second);
}

// The ids are collected first so that no war is launched while rooms_ is being walked. Rooms
// without members are left out.
void RoomHall::StartHegemonyWars(int64_t nowMs) {
  std::vector<int32_t> due;
  for (const auto& [id, room] : rooms_)
    if (room.type == Type(_FightType::Hegemony) && !Members(id).empty()) due.push_back(id);
  for (int32_t id : due) Launch(rooms_.at(id), nowMs);
}

}  // namespace mfserver
