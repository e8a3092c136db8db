// The hegemonies of the game server and their contest, each change in one
// transaction:
//
//   163 founds a hegemony; its founder, who belongs to none, is its master.
//   164 applies to a hegemony: once, while the player belongs to none and it
//       has room (hegemonyMembers); its master sees the applicants (169).
//   165 the master accepts an applicant who still belongs to none; his other
//       applications are dropped.
//   167 answers with the hegemony list (166, the contest's stage and clock),
//       then, to a member, his hegemony (167), its members (168) and, to the
//       master, its applicants (169); to a player in none, 167 with id 0.
//   170 to 173 the past hegemonies of the last season, the former players of
//       the player's hegemony of that season, and the own hegemony's integral
//       records and log, all kept in the database.
//   175 to 177 (administrators only, the right read on every request) bring
//       the contest to its deadline, to its next stage, or to the end of its
//       season.
//
// The list (166) goes to everyone online whenever it changes, and a member's
// hegemony (167, 168) to its members. The contest's schedule is kept in the
// database: at each deadline the hegemony rooms start their wars (through
// the hook the rooms give), once per season; a war won adds to the
// hegemony's integral and its players'. At a season's end the hegemonies are
// ranked, their members rewarded by mail and recorded, and they are
// dissolved: every member is told he belongs to none (167 with id 0).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "ContestSchedule.h"
#include "Database.h"
#include "Sessions.h"
#include "Settings.h"

class Sm_r;

namespace mfserver {

class HegemonyCouncil {
 public:
  HegemonyCouncil(const ServerSettings& settings, Database& db, Sessions& sessions);

  // Starts the wars of the hegemony rooms (the room hall gives it).
  void OnDeadline(std::function<void()> startWars) { startWars_ = std::move(startWars); }

  // Requests 163 to 165, 167 and 170 to 173; false when a body was malformed.
  bool OnRequest(Session& s, uint16_t type, Sm_r& r, int32_t now);
  // Requests 175 to 177, from a player the caller found to be an administrator.
  void Administrative(Session& s, uint16_t type, int32_t now);
  // Runs what the schedule says is due: the deadline's wars, the season's end.
  void OnClock(int32_t now);

  ContestMoment Moment(int32_t now) const { return schedule_.At(now); }
  // The hegemony the player belongs to, or 0.
  int32_t HegemonyOf(int32_t player);
  // The members of a hegemony.
  std::vector<int32_t> Members(int32_t hegemony);
  // The contest war `war` of the hegemony is over; its players are the
  // members who fought. The war is forgotten in the same transaction. False
  // when nothing was written (the hegemony is no more).
  bool ContestWarOver(int32_t war, int32_t hegemony, const std::vector<int32_t>& players, bool won, int32_t now);

  // The hegemony list (166) and the player's own hegemony (167 to 169).
  void SendList(const Session& s, int32_t now);
  void SendOwn(const Session& s);

 private:
  bool Create(Session& s, int32_t now);
  bool Apply(Session& s, int32_t hegemony, int32_t now);
  bool Accept(Session& s, int32_t applicant, int32_t now);
  void SendPastHegemonies(const Session& s);
  void SendPastMembers(const Session& s);
  void SendIntegralRecords(const Session& s);
  void SendLog(const Session& s);
  // The hegemony list (166), with each hegemony's level: the sum of its
  // members' levels, each that of his latest daily entry (100 without one).
  Out ListMessage(int32_t now);
  void BroadcastList(int32_t now);
  void TellMembers(int32_t hegemony);
  void EndSeason(int64_t season, int32_t now);
  // Moves the schedule so that `moment` is now, and keeps it.
  void MoveScheduleTo(int64_t moment, int32_t now);

  const ServerSettings& settings_;
  Database& db_;
  Sessions& sessions_;
  ContestSchedule schedule_;
  std::function<void()> startWars_;
  int64_t startedSeason_ = INT64_MIN;  // the last season whose wars started
  int64_t endedSeason_ = INT64_MIN;    // the last season that was ranked and dissolved
};

}  // namespace mfserver
