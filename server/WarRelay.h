// The lockstep relay and the server's part in every war. When a room starts,
// every member receives the same set-up (1000 war, 1001 a fresh random table,
// 1002 the powers, 1003 start); then, once all humans are ready (1005) or the
// wait is over, a frame tick every frame period. Orders (1010) are relayed as
// 1008 to every member at once, so ticks and orders reach all members in one
// common order.
//
// The server keeps its own copy of each war (WarSimulation), fed with the
// very bytes it relays, and decides the war the moment a team has no map
// city left. A member's 1013 decides nothing; one that disagrees with the
// server's copy is logged as a desync or a lie.
//
// Every relayed message is appended to the war's stream in the database
// before it goes out: the messages of all wars are committed together every
// warCommitMs and sent once committed, so that whatever a member has seen
// survives a crash. After a restart each war waits for its players (as in a
// rejoin) until they are all back or the rejoin grace is over.
//
// A member whose connection drops keeps his place for the rejoin grace; his
// power gives no orders meanwhile. When he logs in again he is sent the war's
// stream so far (1015 with its number of ticks, then the stream, a piece at a
// time as his connection takes it) and then the war as it goes on. Once the
// grace is over his departure is announced (1012) and his war counts as lost;
// if no member is left, the server decides the war by the map cities each
// team holds.
//
// Desync check, for members that take part (they send 1014): the digest of a
// member's shared state after a frame is compared with the server's own; at
// the first that differs he is told (a red notice and 1014) and both are
// logged.
//
// A member's orders are relayed at most ordersPerFrame between two ticks;
// the ones beyond wait (up to heldOrders) and go out after the next ticks,
// in the order they came, so that no member can flood the others. Orders
// beyond that are refused with a red notice.
//
// The wins and losses of a war are written in the same transaction as the
// stream holding its result or a departure, before 1013 or 1012 goes out, so
// that what the members read next (rankings, the online list) already holds
// them.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Database.h"
#include "Sessions.h"
#include "Settings.h"
#include "WarSimulation.h"
#include "war/WarPowerRecord.h"

class Sm_r;

namespace mfserver {

struct WarWorld;

struct WarStats {
  uint64_t ticks = 0;
  uint64_t ticksOnTime = 0;  // sent within one frame period of their due time
  int64_t worstDelayMs = 0;
  uint64_t warsSimulated = 0;    // wars the server ran a copy of
  uint64_t framesSimulated = 0;  // frames those copies ran
};

// How a war ended, for what follows from it (a campaign's territory): given
// once the wins and losses are written, before the result goes out.
struct WarVerdict {
  int32_t warId = 0, warKind = 0, territory = 0;
  int32_t winningTeam = -1;  // -1: no team won (decided without players, cities even)
  std::vector<std::pair<int32_t, bool>> humans;  // account, won: the members who had not left
};

class WarRelay {
 public:
  // Without a world (no game data) the wars are relayed but not simulated,
  // and nothing but the members' departures ends them.
  WarRelay(const ServerSettings& settings, Sessions& sessions, Database& db, const WarWorld* world);
  ~WarRelay();

  // Starts a war of the kind (0 a room war, 1 or more a campaign war, fought
  // for `territory`) for the given powers; the human powers' accounts must be
  // online. Returns the war id, 0 when the war could not be stored.
  int32_t Start(int32_t patternId, int32_t warKind, const std::vector<WarPowerRecord>& powers, int64_t nowMs,
                int32_t territory = 0);
  // Takes up the wars the database holds (after a restart).
  void Restore(int64_t nowMs);

  // Requests of a member (route 2). Malformed bodies return false.
  bool OnRequest(Session& s, uint16_t type, Sm_r& r, int64_t nowMs);
  // The member's connection is gone: his place is kept for the rejoin grace.
  void OnDisconnect(Session& s, int64_t nowMs);
  // A player logged in: back in a war he holds a place in, he catches up.
  void OnLogin(Session& s, int64_t nowMs);

  void OnTimer(int64_t nowMs);
  int64_t NextTimerMs() const;
  // Accounts and teams of the members connected to a war.
  std::vector<std::pair<int32_t, int32_t>> Members(int32_t warId) const;
  const WarStats& Stats() const { return stats_; }
  void OnVerdict(std::function<void(const WarVerdict&)> listener) { verdictListener_ = std::move(listener); }

 private:
  enum class Place { kPresent, kAway, kLeft };
  struct Member {
    int32_t account = 0;
    int32_t powerId = 0;
    int32_t team = 0;
    Place place = Place::kPresent;
    int64_t awayUntil = 0;  // while away: when his place is given up
    bool ready = false;     // sent 1005
    int ordersThisFrame = 0;   // relayed since the last tick
    std::deque<std::vector<int32_t>> held;  // waiting for the next ticks
    int64_t refusalNoticeMs = INT64_MIN / 2;
    bool toldDesync = false;
  };
  // What a player catching up is still to be sent before the war's live
  // messages: the stream so far, then what came meanwhile.
  struct Backlog {
    std::string bytes;
    size_t sent = 0;
  };
  struct War {
    int32_t id = 0, kind = 0, territory = 0;
    std::vector<Member> members;  // humans
    std::vector<std::pair<int32_t, int32_t>> powers;  // every power: id, team
    std::unique_ptr<WarSimulation> sim;  // null: a restored war not simulated again yet
    bool ticking = false;
    int64_t startWaitUntil = 0;  // ticks start at the latest then
    int64_t nextTickMs = 0;
    bool waitingForPlayers = false;  // restored: no ticks until the players are back
    std::string unsent;  // relayed since the last commit: goes out once committed
    bool finished = false;
    int32_t winningTeam = -1;
  };

  // --- relaying (WarRelay.cpp)
  Member* MemberOf(War& w, int32_t account);
  // A message of the war's stream: fed to the server's copy, appended to the
  // stream and sent to the members once committed.
  void Broadcast(War& w, const Out& m);
  // Relays the order now, holds it for a later frame, or refuses it.
  void Order(War& w, Member& m, std::vector<int32_t> order, int64_t nowMs);
  void Relay(War& w, const Member& m, const std::vector<int32_t>& order);
  // After a tick: each member's held orders, up to the frame's share.
  void ReleaseHeld(War& w);
  void Tick(War& w, int64_t nowMs);
  // A message for one connected member, behind what he is still to be sent.
  void SendToMember(const Member& m, const void* data, size_t size);

  // --- members coming and going (WarRelayMembers.cpp)
  // The member leaves: 1012 to the members (tellLeaver: the leaver too, at
  // once) and his war counts as lost.
  void Depart(War& w, Member& m, bool tellLeaver, int64_t nowMs);
  // Places whose grace is over are given up; a war with nobody left is decided.
  void ExpireAway(War& w, int64_t nowMs);
  // Whether no member is connected or away within his grace.
  static bool Deserted(const War& w);
  // A restored war plays on once every member is back or gone.
  void ResumeIfBack(War& w, int64_t nowMs);
  // The server's copy of a restored war, built from its stream; false
  // without a world.
  bool Simulate(War& w);
  // Sends what the members catching up can take now.
  void PumpBacklogs();

  // --- verdicts and commits (WarRelayVerdict.cpp)
  // The war's result as the server's copy has it, once a team holds no map city.
  void CheckWinner(War& w);
  // Decides the war: the wins and losses are written with the next commit,
  // which ends the war and sends its result.
  void Decide(War& w, int32_t winningTeam);
  // A war none of whose players is left: the team with more map cities wins.
  void DecideByStanding(War& w);
  void CheckReport(War& w, const Member& m, int32_t team);
  void CheckDigest(War& w, Member& m, int32_t frame, uint64_t digest);
  // Writes what the wars relayed since the last commit, the wins and losses
  // and the ended wars in one transaction, then sends it all out.
  void Commit(int64_t nowMs);
  void Finish(War& w);

  const ServerSettings& settings_;
  Sessions& sessions_;
  Database& db_;
  const WarWorld* world_;
  std::map<int32_t, War> wars_;
  WarStats stats_;
  // Wins and losses waiting for the next commit.
  std::vector<std::pair<int32_t, bool>> outcomes_;
  // The players catching up, by account.
  std::map<int32_t, Backlog> backlogs_;
  int64_t lastCommitMs_ = 0;
  bool commitFailed_ = false;  // logged once until a commit succeeds again
  std::function<void(const WarVerdict&)> verdictListener_;
  // NextTimerMs is asked between any two frames the loop handles: it is kept
  // and worked out again after any of the public calls that change wars.
  mutable int64_t nextTimer_ = 0;
  mutable bool nextTimerKnown_ = false;
};

}  // namespace mfserver
