// The lockstep relay. When a room starts, every member receives the same
// set-up (1000 war, 1001 a fresh random table, 1002 the powers, 1003 start);
// then, once all humans are ready (1005) or the wait is over, a frame tick
// every frame period. Orders (1010) are relayed as 1008 to every member at
// once, so ticks and orders reach all members in one common order. The
// server never simulates.
//
// A member's orders are relayed at most ordersPerFrame between two ticks;
// the ones beyond wait (up to heldOrders) and go out after the next ticks,
// in the order they came, so that no member can flood the others. Orders
// beyond that are refused with a red notice.
//
// The wins and losses of a war are written before its result (1013), and a
// departure before its 1012, so that what the members read next (rankings,
// the online list) already holds them.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Database.h"
#include "Sessions.h"
#include "Settings.h"
#include "war/WarPowerRecord.h"

class Sm_r;

namespace mfserver {

struct WarStats {
  uint64_t ticks = 0;
  uint64_t ticksOnTime = 0;  // sent within one frame period of their due time
  int64_t worstDelayMs = 0;
};

class WarRelay {
 public:
  WarRelay(const ServerSettings& settings, Sessions& sessions, Database& db)
      : settings_(settings), sessions_(sessions), db_(db) {}

  // Starts a war of the kind (0 a room war, 1 or more a campaign war) for the
  // given powers; the human powers' accounts must be online. Returns the war id.
  int32_t Start(int32_t patternId, int32_t warKind, const std::vector<WarPowerRecord>& powers, int64_t nowMs);

  // Requests of a member (route 2). Malformed bodies return false.
  bool OnRequest(Session& s, uint16_t type, Sm_r& r, int64_t nowMs);
  // The member's connection is gone.
  void OnDisconnect(Session& s);

  void OnTimer(int64_t nowMs);
  int64_t NextTimerMs() const;
  // Called once a war is over, after its result went out: with the winning
  // team, or -1 when every member left before it was decided.
  void OnWarOver(std::function<void(int32_t warId, int32_t winningTeam)> listener) { warOver_ = std::move(listener); }
  // Accounts and teams of the members still in a war.
  std::vector<std::pair<int32_t, int32_t>> Members(int32_t warId) const;
  const WarStats& Stats() const { return stats_; }

 private:
  struct Member {
    int32_t account = 0;
    int32_t powerId = 0;
    int32_t team = 0;
    bool present = true;  // connected and not left
    bool ready = false;   // sent 1005
    int32_t reportedTeam = -1;  // winning team of its 1013, -1 before
    int ordersThisFrame = 0;   // relayed since the last tick
    std::deque<std::vector<int32_t>> held;  // waiting for the next ticks
    int64_t refusalNoticeMs = INT64_MIN / 2;
  };
  struct War {
    int32_t id = 0;
    std::vector<Member> members;  // humans
    std::vector<std::pair<int32_t, int32_t>> powers;  // every power: id, team
    bool ticking = false;
    int64_t startWaitUntil = 0;  // ticks start at the latest then
    int64_t nextTickMs = 0;
    int64_t decideBy = 0;  // after a first result report: decide at the latest then
  };

  Member* MemberOf(War& w, int32_t account);
  void Broadcast(War& w, const Out& m);
  // Relays the order now, holds it for a later frame, or refuses it.
  void Order(War& w, Member& m, std::vector<int32_t> order, int64_t nowMs);
  void Relay(War& w, const Member& m, const std::vector<int32_t>& order);
  // After a tick: each member's held orders, up to the frame's share.
  void ReleaseHeld(War& w);
  // The member leaves: 1012 to the members (tellLeaver: the leaver too), his
  // war counts as lost, and the war may be decided without him.
  void Depart(War& w, Member& m, bool tellLeaver);
  void TryDecide(War& w, bool force);
  void Finish(War& w, int32_t winningTeam);
  void ReleaseMembers(War& w);
  // Stores wars won or lost by the accounts (all or nothing), and counts
  // them in the online list.
  void RecordOutcomes(const std::vector<std::pair<int32_t, bool>>& outcomes);

  const ServerSettings& settings_;
  Sessions& sessions_;
  Database& db_;
  std::map<int32_t, War> wars_;
  int32_t nextWarId_ = 1;
  std::function<void(int32_t, int32_t)> warOver_;
  WarStats stats_;
  // NextTimerMs is asked between any two frames the loop handles: it is kept
  // and worked out again after any of the public calls that change wars.
  mutable int64_t nextTimer_ = 0;
  mutable bool nextTimerKnown_ = false;
};

}  // namespace mfserver
