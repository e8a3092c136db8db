/*
 * Runs the seasonal contest between hegemonies: players found or join one, contest wars add to its
 * integral, and at the season's end the standings are archived, rewards are mailed and the
 * hegemonies are dissolved. A request enters at OnRequest, changes the database inside one
 * Atomically call and then sends notices and fresh data, so news of a change goes out after it is
 * saved. The clock drives the rest: OnClock compares the schedule's season with startedSeason_ and
 * endedSeason_, which are also stored, so that a restart carries on from the same marks.
 */
#include "HegemonyCouncil.h"

#include <algorithm>
#include <ctime>

#include "CampaignStore.h"
#include "DailyRecord.h"
#include "MailBox.h"
#include "PlayerMessages.h"
#include "Statement.h"
#include "monarch/MonarchRecords.h"
#include "monarch/MonarchWire.h"
#include "net/Sm_r.h"

namespace mfserver {

using namespace net;

namespace {

// These names hold the contest's state across restarts. Renaming one hides the stored value:
// without the epoch, the next start would begin a new contest at its own time.
constexpr const char* kEpochKey = "epoch";
constexpr const char* kStartedKey = "started_season";
constexpr const char* kEndedKey = "ended_season";
// Stored in the type column of hegemony_integral and sent to clients unchanged, so new values
// would alter the meaning of old rows. The log uses the separate HegemonyLossRecord codes.
constexpr int32_t kWarWon = 1, kWarLost = 0;
constexpr int32_t kRewardMailKeepSeconds = 30 * 86400;

struct Member {
  int32_t player = 0, aIntegral = 0, dIntegral = 0;
};

struct Summary {
  int32_t id = 0, master = 0, integral = 0, members = 0;
};

// A member's standing: that of his latest daily entry, or level 100 with
// force and interior 0, as the screens read it.
MemberStanding StandingOf(Database& db, int32_t player) {
  auto p = db.LoadPlayer(player);
  if (!p || p->daily.empty()) return MemberStanding{};
  const DailyEntry& latest = p->daily.back();
  return MemberStanding{latest.level, latest.force, latest.interior};
}

template <class T> Out Message(MessageNumber type, const T& body) {
  Out o(type, Fit(monarch_wire::WireSize(body) + 4));
  monarch_wire::Write(o.w, body);
  return o;
}

// Every hegemony, best first: by integral, then by id.
std::vector<Summary> Ranked(Transaction& tx) {
  // The LEFT JOIN keeps a hegemony without members, and COUNT(m.player) then gives 0 because it
  // skips nulls. Ids 3 and 7 with equal integrals come as 3, then 7. The rows are copied out, so
  // callers can run further queries while walking the result.
  std::vector<Summary> out;
  for (Statement& s = tx.Sql("SELECT h.id, h.master, h.integral, COUNT(m.player) FROM hegemony h "
                             "LEFT JOIN hegemony_member m ON m.hegemony = h.id GROUP BY h.id "
                             "ORDER BY h.integral DESC, h.id");
       s.Step() == SQLITE_ROW;)
    out.push_back({s.Int(0), s.Int(1), s.Int(2), s.Int(3)});
  return out;
}

std::vector<Member> MembersOf(Transaction& tx, int32_t hegemony) {
  std::vector<Member> out;
  for (Statement& s = tx.Sql("SELECT player, a_integral, d_integral FROM hegemony_member WHERE hegemony = ? "
                             "ORDER BY player")
                          .Bind(hegemony);
       s.Step() == SQLITE_ROW;)
    out.push_back({s.Int(0), s.Int(1), s.Int(2)});
  return out;
}

int32_t MasterOf(Transaction& tx, int32_t hegemony) {
  Statement& s = tx.Sql("SELECT master FROM hegemony WHERE id = ?").Bind(hegemony);
  const int32_t master = s.Step() == SQLITE_ROW ? s.Int(0) : 0;
  // Only one step is taken, unlike the loops that run until no row is left, so the statement is
  // put back to its start by hand, after the value was read.
  s.Start();
  return master;
}

bool Log(Transaction& tx, int32_t hegemony, int32_t now, int32_t player, int32_t code, const std::string& info) {
  return tx.Sql("INSERT INTO hegemony_log(hegemony, time, player, code, info) VALUES(?, ?, ?, ?, ?)")
      .Bind(hegemony)
      .Bind(now)
      .Bind(player)
      .Bind(code)
      .Bind(info)
      .Run();
}

// Empty until a season has been archived. A season that ends without hegemonies leaves no rows, so
// this is the last season that had some.
std::optional<int64_t> LatestSeason(Transaction& tx) {
  Statement& s = tx.Sql("SELECT season FROM past_hegemony ORDER BY season DESC LIMIT 1");
  std::optional<int64_t> season;
  if (s.Step() == SQLITE_ROW) season = s.Int64(0);
  s.Start();
  return season;
}

}  // namespace

HegemonyCouncil::HegemonyCouncil(const ServerSettings& settings, Database& db, Sessions& sessions)
    : settings_(settings), db_(db), sessions_(sessions), schedule_(settings.campaign) {
  const int64_t now = time(nullptr);
  db_.Atomically([&](Transaction& tx) {
    const std::optional<int64_t> epoch = campaign_store::ContestValue(tx, kEpochKey);
    schedule_.SetEpoch(epoch ? *epoch : now);
    // A new contest begins its first season now; what was due before is not.
    const int64_t season = schedule_.At(now).season;
    // With nothing stored, a season already past stage 0 counts as started, and OnClock leaves it
    // alone. At stage 0 the previous season is recorded: in season 5 this gives 4, and since 4 <
    // 5, OnClock starts the wars once stage 1 comes.
    startedSeason_ = campaign_store::ContestValue(tx, kStartedKey).value_or(schedule_.At(now).stage > 0 ? season : season - 1);
    // Seasons before the current one count as ended, so a new contest does not close a season that
    // it never held.
    endedSeason_ = campaign_store::ContestValue(tx, kEndedKey).value_or(season - 1);
    return campaign_store::SetContestValue(tx, kEpochKey, schedule_.Epoch()) &&
           campaign_store::SetContestValue(tx, kStartedKey, startedSeason_) &&
           campaign_store::SetContestValue(tx, kEndedKey, endedSeason_);
  });
}

int32_t HegemonyCouncil::HegemonyOf(int32_t player) {
  int32_t id = 0;
  db_.Atomically([&](Transaction& tx) {
    id = campaign_store::HegemonyOf(tx, player);
    return true;
  });
  return id;
}

std::vector<int32_t> HegemonyCouncil::Members(int32_t hegemony) {
  std::vector<int32_t> out;
  db_.Atomically([&](Transaction& tx) {
    for (const Member& m : MembersOf(tx, hegemony)) out.push_back(m.player);
    return true;
  });
  return out;
}

// Returns false just for a body that cannot be read. Refusals and failed saves are answered by a
// notice and still return true, as do types not handled here.
bool HegemonyCouncil::OnRequest(Session& s, uint16_t type, Sm_r& r, int32_t now) {
  MonarchRequest request;
  if (!MonarchRequest::Read(type, r, request)) return false;
  switch (type) {
    case ToServer::kCreateHegemony:
      return Create(s, now);
    case ToServer::kApplyToHegemony:
      return Apply(s, request.values[0], now);
    case ToServer::kAcceptApplicant:
      return Accept(s, request.values[0], now);
    case ToServer::kOwnHegemonyRequest:
      SendList(s, now);
      SendOwn(s);
      return true;
    case ToServer::kPastHegemoniesRequest:
      SendPastHegemonies(s);
      return true;
    case ToServer::kPastMembersRequest:
      SendPastMembers(s);
      return true;
    case ToServer::kIntegralRecordsRequest:
      SendIntegralRecords(s);
      return true;
    case ToServer::kLossRecordsRequest:
      SendLog(s);
      return true;
    default:
      return true;
  }
}

// The hegemony, its first member and the log line are saved together, so a new hegemony is not
// stored without its monarch among the members. The member flag tells a refusal from a failed save
// afterwards.
bool HegemonyCouncil::Create(Session& s, int32_t now) {
  bool member = false;
  int32_t id = 0;
  const bool saved = db_.Atomically([&](Transaction& tx) {
    // The comma expression notes the reason and yields false, which gives up the transaction.
    if (campaign_store::HegemonyOf(tx, s.account) != 0) return (member = true, false);
    if (!tx.Sql("INSERT INTO hegemony(master, created, integral) VALUES(?, ?, 0)").Bind(s.account).Bind(now).Run())
      return false;
    // Read before the next INSERT, which could replace the last row id.
    id = static_cast<int32_t>(tx.LastInsertId());
    return tx.Sql("INSERT INTO hegemony_member(player, hegemony, joined) VALUES(?, ?, ?)")
               .Bind(s.account)
               .Bind(id)
               .Bind(now)
               .Run() &&
           tx.Sql("DELETE FROM hegemony_applicant WHERE player = ?").Bind(s.account).Run() &&
           Log(tx, id, now, s.account, HegemonyLossRecord::kJoined, s.name + " founded the hegemony.");
  });
  if (!saved) {
    sessions_.Notice(s, false, member ? "You belong to a hegemony already." : "The hegemony could not be founded.");
    return true;
  }
  sessions_.Notice(s, true, "You founded a hegemony and lead it as its monarch.");
  BroadcastList(now);
  SendOwn(s);
  return true;
}

// Refusals are tested in the order membership, existence, room, repetition, and the first that
// fits picks the notice. A player may have applications waiting at several hegemonies; all of them
// are deleted when he joins or founds one.
bool HegemonyCouncil::Apply(Session& s, int32_t hegemony, int32_t now) {
  enum class Refusal { kNone, kMember, kNoSuch, kFull, kAgain } refusal = Refusal::kNone;
  int32_t master = 0;
  const bool saved = db_.Atomically([&](Transaction& tx) {
    if (campaign_store::HegemonyOf(tx, s.account) != 0) return (refusal = Refusal::kMember, false);
    master = MasterOf(tx, hegemony);
    if (master == 0) return (refusal = Refusal::kNoSuch, false);
    // Counts members, not applicants: with a limit of 10, nine leave room and ten refuse. Accept
    // tests this again, because others may have been admitted in between.
    if (static_cast<int32_t>(MembersOf(tx, hegemony).size()) >= settings_.campaign.hegemonyMembers)
      return (refusal = Refusal::kFull, false);
    if (!tx.Sql("INSERT OR IGNORE INTO hegemony_applicant(hegemony, player, applied) VALUES(?, ?, ?)")
             .Bind(hegemony)
             .Bind(s.account)
             .Bind(now)
             .Run())
      return false;
    // OR IGNORE lets a repeated application succeed without a changed row: Changes() is then 0 and
    // the refusal becomes kAgain, while a new row gives 1.
    return tx.Changes() == 1 || (refusal = Refusal::kAgain, false);
  });
  if (!saved) {
    sessions_.Notice(s, false,
                     refusal == Refusal::kMember   ? "You belong to a hegemony already."
                     : refusal == Refusal::kNoSuch ? "That hegemony is no more."
                     : refusal == Refusal::kFull   ? "That hegemony is full."
                     : refusal == Refusal::kAgain  ? "You have applied to that hegemony already."
                                                   : "The application could not be saved.");
    return true;
  }
  sessions_.Notice(s, true, "Your application was sent to the monarch.");
  if (Session* m = sessions_.ByAccount(master)) SendOwn(*m);
  return true;
}

// The hegemony is looked up from the sender's account, not taken from the request, so a monarch
// can admit players to his own hegemony alone.
bool HegemonyCouncil::Accept(Session& s, int32_t applicant, int32_t now) {
  enum class Refusal { kNone, kNotMaster, kNotApplying, kTaken, kFull } refusal = Refusal::kNone;
  int32_t hegemony = 0;
  const bool saved = db_.Atomically([&](Transaction& tx) {
    hegemony = campaign_store::HegemonyOf(tx, s.account);
    if (hegemony == 0 || MasterOf(tx, hegemony) != s.account) return (refusal = Refusal::kNotMaster, false);
    Statement& asked = tx.Sql("SELECT 1 FROM hegemony_applicant WHERE hegemony = ? AND player = ?").Bind(hegemony).Bind(applicant);
    const bool applying = asked.Step() == SQLITE_ROW;
    asked.Start();
    if (!applying) return (refusal = Refusal::kNotApplying, false);
    // The applicant may have founded or joined another hegemony meanwhile.
    if (campaign_store::HegemonyOf(tx, applicant) != 0) {
      tx.Sql("DELETE FROM hegemony_applicant WHERE player = ?").Bind(applicant).Run();
      refusal = Refusal::kTaken;
      return true;  // the stale application goes
    }
    if (static_cast<int32_t>(MembersOf(tx, hegemony).size()) >= settings_.campaign.hegemonyMembers)
      return (refusal = Refusal::kFull, false);
    return tx.Sql("INSERT INTO hegemony_member(player, hegemony, joined) VALUES(?, ?, ?)")
               .Bind(applicant)
               .Bind(hegemony)
               .Bind(now)
               .Run() &&
           tx.Sql("DELETE FROM hegemony_applicant WHERE player = ?").Bind(applicant).Run() &&
           Log(tx, hegemony, now, applicant, HegemonyLossRecord::kJoined,
               campaign_store::PlayerName(tx, applicant) + " joined the hegemony.");
  });
  // kTaken commits its deletion, so saved is true there although nobody joined; both values have
  // to be tested.
  if (!saved || refusal != Refusal::kNone) {
    sessions_.Notice(s, false,
                     refusal == Refusal::kNotMaster     ? "Only the monarch accepts applicants."
                     : refusal == Refusal::kNotApplying ? "That player does not apply to your hegemony."
                     : refusal == Refusal::kTaken       ? "That player belongs to another hegemony now."
                     : refusal == Refusal::kFull        ? "Your hegemony is full."
                                                        : "The applicant could not be accepted.");
    if (refusal == Refusal::kTaken) SendOwn(s);
    return true;
  }
  BroadcastList(now);
  TellMembers(hegemony);
  return true;
}

// The moment is read once, so stage and clock belong together. A hegemony's level is the sum over
// its members: 120 and 95 make 215. Rankings are counted along the sorted order, so equal
// integrals still get different places.
Out HegemonyCouncil::ListMessage(int32_t now) {
  const ContestMoment m = schedule_.At(now);
  HegemonyListMessage list;
  list.stage = m.stage;
  // stageEnd is wider than the wire field; a moment beyond INT32_MAX is sent as INT32_MAX instead
  // of being cut down to a wrong value.
  list.clock = static_cast<int32_t>(std::min<int64_t>(m.stageEnd, INT32_MAX));
  db_.Atomically([&](Transaction& tx) {
    int32_t ranking = 0;
    for (const Summary& h : Ranked(tx)) {
      int32_t level = 0;
      for (const Member& member : MembersOf(tx, h.id)) level += StandingOf(db_, member.player).level;
      list.hegemonies.push_back(
          HegemonySummary{h.id, ++ranking, level, h.integral, h.members, h.master, campaign_store::PlayerName(tx, h.master)});
    }
    return true;
  });
  return Message(ToClient::kHegemonyList, list);
}

void HegemonyCouncil::SendList(const Session& s, int32_t now) { sessions_.SendTo(s, ListMessage(now)); }

void HegemonyCouncil::BroadcastList(int32_t now) {
  const Out list = ListMessage(now);
  for (const auto& [account, conn] : sessions_.Online())
    if (const Session* s = sessions_.ByConn(conn)) sessions_.SendTo(*s, list);
}

// A player without a hegemony gets the first message with id 0 and nothing more; a member also
// gets the member list, and the monarch the applicants on top. All parts are gathered in one
// transaction before any is sent, so they agree with each other.
void HegemonyCouncil::SendOwn(const Session& s) {
  OwnHegemonyMessage own;
  std::vector<HegemonyMember> members;
  std::vector<HegemonyApplicant> applicants;
  db_.Atomically([&](Transaction& tx) {
    own.id = campaign_store::HegemonyOf(tx, s.account);
    if (own.id == 0) return true;
    own.masterId = MasterOf(tx, own.id);
    const auto standing = [&](int32_t player, auto& entry) {
      entry.name = campaign_store::PlayerName(tx, player);
      const MemberStanding st = StandingOf(db_, player);
      entry.level = st.level;
      entry.force = st.force;
      entry.interior = st.interior;
    };
    for (const Member& m : MembersOf(tx, own.id)) {
      HegemonyMember entry;
      entry.userId = m.player;
      standing(m.player, entry);
      entry.aIntegral = m.aIntegral;
      entry.dIntegral = m.dIntegral;
      entry.flags = sessions_.ByAccount(m.player) ? HegemonyMember::kOnline : 0;
      members.push_back(std::move(entry));
    }
    if (own.masterId != s.account) return true;
    // The ids are read to the end first and completed in a second pass, so that no other query
    // runs while this one is being stepped.
    for (Statement& a = tx.Sql("SELECT player FROM hegemony_applicant WHERE hegemony = ? ORDER BY player").Bind(own.id);
         a.Step() == SQLITE_ROW;) {
      HegemonyApplicant entry;
      entry.userId = a.Int(0);
      applicants.push_back(entry);
    }
    for (HegemonyApplicant& entry : applicants) standing(entry.userId, entry);
    return true;
  });
  sessions_.SendTo(s, Message(ToClient::kOwnHegemony, own));
  if (own.id == 0) return;
  sessions_.SendTo(s, Message(ToClient::kHegemonyMembers, members));
  if (own.masterId == s.account) sessions_.SendTo(s, Message(ToClient::kHegemonyApplicants, applicants));
}

void HegemonyCouncil::TellMembers(int32_t hegemony) {
  for (int32_t player : Members(hegemony))
    if (Session* m = sessions_.ByAccount(player)) SendOwn(*m);
}

// Sends the latest archived season, or an empty list when there is none. A second pass adds the
// rewards; a hegemony that earned nothing keeps an empty reward list.
void HegemonyCouncil::SendPastHegemonies(const Session& s) {
  std::vector<PastHegemony> list;
  db_.Atomically([&](Transaction& tx) {
    const std::optional<int64_t> season = LatestSeason(tx);
    if (!season) return true;
    for (Statement& q = tx.Sql("SELECT hegemony, ranking, master, master_name, integral, members, level "
                               "FROM past_hegemony WHERE season = ? ORDER BY ranking")
                            .Bind(*season);
         q.Step() == SQLITE_ROW;)
      list.push_back(PastHegemony{q.Int(0), q.Int(1), q.Int(2), q.Text(3), q.Int(4), q.Int(5), q.Int(6), {}});
    for (PastHegemony& h : list)
      for (Statement& q = tx.Sql("SELECT kind, amount FROM past_hegemony_reward WHERE season = ? AND hegemony = ? "
                                 "ORDER BY kind")
                              .Bind(*season)
                              .Bind(h.id);
           q.Step() == SQLITE_ROW;)
        h.rewards.push_back(MoneyAmount{q.Int(0), q.Int(1)});
    return true;
  });
  sessions_.SendTo(s, Message(ToClient::kPastHegemonies, list));
}

// The players of the hegemony the player belonged to in the last season he
// was in one.
void HegemonyCouncil::SendPastMembers(const Session& s) {
  std::vector<PastMemberRecord> list;
  db_.Atomically([&](Transaction& tx) {
    // This may be an older season than the one SendPastHegemonies shows, as a player can sit a
    // season out.
    Statement& own = tx.Sql("SELECT season, hegemony FROM past_member WHERE player = ? ORDER BY season DESC LIMIT 1")
                         .Bind(s.account);
    if (own.Step() != SQLITE_ROW) {
      own.Start();
      return true;
    }
    const int64_t season = own.Int64(0);
    const int32_t hegemony = own.Int(1);
    own.Start();
    for (Statement& q = tx.Sql("SELECT player, name, level, force, interior, a_integral, d_integral FROM past_member "
                               "WHERE season = ? AND hegemony = ? ORDER BY player")
                            .Bind(season)
                            .Bind(hegemony);
         q.Step() == SQLITE_ROW;)
      list.push_back(PastMemberRecord{q.Int(0), q.Text(1), q.Int(2), q.Int(3), q.Int(4), q.Int(5), q.Int(6)});
    return true;
  });
  sessions_.SendTo(s, Message(ToClient::kPastMembers, list));
}

// Without a hegemony the test before Step keeps the query from running, and an empty list is sent.
// The rows hold no names, so these are looked up at the time of sending.
void HegemonyCouncil::SendIntegralRecords(const Session& s) {
  std::vector<HegemonyIntegralRecord> list;
  db_.Atomically([&](Transaction& tx) {
    const int32_t hegemony = campaign_store::HegemonyOf(tx, s.account);
    for (Statement& q = tx.Sql("SELECT time, player, type, integral FROM hegemony_integral WHERE hegemony = ? "
                               "ORDER BY id DESC LIMIT ?")
                            .Bind(hegemony)
                            .Bind(settings_.campaign.historyRows);
         hegemony != 0 && q.Step() == SQLITE_ROW;)
      list.push_back(HegemonyIntegralRecord{q.Int(0), q.Int(1), {}, q.Int(2), q.Int(3)});
    for (HegemonyIntegralRecord& r : list) r.name = campaign_store::PlayerName(tx, r.id);
    return true;
  });
  // Reading the newest rows first lets the limit drop the oldest; reversing restores the order of
  // entry. With ids 1 to 5 and a limit of 3, it reads 5, 4, 3 and sends 3, 4, 5.
  std::reverse(list.begin(), list.end());
  sessions_.SendTo(s, Message(ToClient::kIntegralRecords, list));
}

// Fetches its rows as SendIntegralRecords does. The info text keeps the player name as it was when
// the line was written, while the name field is looked up now.
void HegemonyCouncil::SendLog(const Session& s) {
  std::vector<HegemonyLossRecord> list;
  db_.Atomically([&](Transaction& tx) {
    const int32_t hegemony = campaign_store::HegemonyOf(tx, s.account);
    for (Statement& q = tx.Sql("SELECT time, player, code, info FROM hegemony_log WHERE hegemony = ? "
                               "ORDER BY id DESC LIMIT ?")
                            .Bind(hegemony)
                            .Bind(settings_.campaign.historyRows);
         hegemony != 0 && q.Step() == SQLITE_ROW;)
      list.push_back(HegemonyLossRecord{q.Int(0), q.Int(1), {}, q.Int(2), q.Text(3)});
    for (HegemonyLossRecord& r : list) r.name = campaign_store::PlayerName(tx, r.id);
    return true;
  });
  std::reverse(list.begin(), list.end());
  sessions_.SendTo(s, Message(ToClient::kLossRecords, list));
}

// Books one war's result; false means that nothing was booked. A win adds warIntegral to the
// hegemony once and memberIntegral to each listed player still in it, while a defeat leaves
// records of 0. With 10 and 2, a win by three listed players, one of whom belongs elsewhere now,
// gives the hegemony 10 and the other two 2 each.
bool HegemonyCouncil::ContestWarOver(int32_t war, int32_t hegemony, const std::vector<int32_t>& players, bool won,
                                     int32_t now) {
  const CampaignSettings& rules = settings_.campaign;
  const bool saved = db_.Atomically([&](Transaction& tx) {
    if (MasterOf(tx, hegemony) == 0) return false;  // dissolved meanwhile
    // ok carries the first failure along: the && skips the later steps, and the whole booking is
    // given up at the end, including the forgetting of the war.
    bool ok = campaign_store::ForgetWar(tx, war);
    ok = ok && (!won || tx.Sql("UPDATE hegemony SET integral = integral + ? WHERE id = ?")
                          .Bind(rules.warIntegral)
                          .Bind(hegemony)
                          .Run());
    for (int32_t player : players) {
      if (campaign_store::HegemonyOf(tx, player) != hegemony) continue;
      if (won)
        ok = ok && tx.Sql("UPDATE hegemony_member SET a_integral = a_integral + ? WHERE player = ?")
                       .Bind(rules.memberIntegral)
                       .Bind(player)
                       .Run();
      ok = ok && tx.Sql("INSERT INTO hegemony_integral(hegemony, time, player, type, integral) VALUES(?, ?, ?, ?, ?)")
                     .Bind(hegemony)
                     .Bind(now)
                     .Bind(player)
                     .Bind(won ? kWarWon : kWarLost)
                     .Bind(won ? rules.memberIntegral : 0)
                     .Run();
    }
    const int32_t master = MasterOf(tx, hegemony);
    return ok && Log(tx, hegemony, now, master, won ? HegemonyLossRecord::kWarWon : HegemonyLossRecord::kWarLost,
                     won ? "The contest war was won." : "The contest war was lost.");
  });
  if (!saved) return false;
  BroadcastList(now);
  TellMembers(hegemony);
  return true;
}

// Repeated calls within a season do no further work, because both steps compare season marks.
// Closing comes first, since EndSeason deletes the hegemonies and the new wars must not involve
// those of the old season. With endedSeason_ at 4, season 5 changes nothing (4 < 4 is false),
// while season 6 closes season 5.
void HegemonyCouncil::OnClock(int32_t now) {
  const ContestMoment m = schedule_.At(now);
  // The seasons that ended, oldest first; then the wars of a season under way.
  if (endedSeason_ < m.season - 1) EndSeason(m.season - 1, now);
  if (m.stage >= 1 && startedSeason_ < m.season) {
    // Marked before the wars start, so a later tick in this season does not start them a second
    // time.
    startedSeason_ = m.season;
    db_.Atomically([&](Transaction& tx) { return campaign_store::SetContestValue(tx, kStartedKey, startedSeason_); });
    if (startWars_) startWars_();
  }
}

// Archive, rewards, dissolution and end mark share one transaction. If a step fails, nothing of it
// stays and endedSeason_ keeps its value, so the next OnClock tries again without paying anybody
// twice.
void HegemonyCouncil::EndSeason(int64_t season, int32_t now) {
  const CampaignSettings& rules = settings_.campaign;
  std::vector<int32_t> dissolved;  // every member of the season's hegemonies
  const bool saved = db_.Atomically([&](Transaction& tx) {
    int32_t ranking = 0;
    bool ok = true;
    for (const Summary& h : Ranked(tx)) {
      ++ranking;
      const std::vector<Member> members = MembersOf(tx, h.id);
      int32_t level = 0;
      for (const Member& m : members) level += StandingOf(db_, m.player).level;
      // Places beyond the table get its last reward: with {100, 50, 20}, place 2 gets 50 and place
      // 5 gets 20. The empty table is handled first, because size() - 1 would wrap around there.
      const int32_t reward = rules.seasonRewards.empty()
                                 ? 0
                                 : rules.seasonRewards[std::min<size_t>(static_cast<size_t>(ranking - 1),
                                                                        rules.seasonRewards.size() - 1)];
      ok = ok && tx.Sql("INSERT OR REPLACE INTO past_hegemony(season, hegemony, ranking, master, master_name, integral, "
                        "members, level) VALUES(?, ?, ?, ?, ?, ?, ?, ?)")
                     .Bind(season)
                     .Bind(h.id)
                     .Bind(ranking)
                     .Bind(h.master)
                     .Bind(campaign_store::PlayerName(tx, h.master))
                     .Bind(h.integral)
                     .Bind(h.members)
                     .Bind(level)
                     .Run();
      if (reward > 0)
        ok = ok && tx.Sql("INSERT OR REPLACE INTO past_hegemony_reward(season, hegemony, kind, amount) VALUES(?, ?, ?, ?)")
                       .Bind(season)
                       .Bind(h.id)
                       .Bind(rules.seasonRewardKind)
                       .Bind(reward)
                       .Run();
      // Members are archived even without a reward, because SendPastMembers finds a player's last
      // season through these rows.
      for (const Member& m : members) {
        const MemberStanding standing = StandingOf(db_, m.player);
        ok = ok && tx.Sql("INSERT OR REPLACE INTO past_member(season, hegemony, player, name, level, force, interior, "
                          "a_integral, d_integral) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)")
                       .Bind(season)
                       .Bind(h.id)
                       .Bind(m.player)
                       .Bind(campaign_store::PlayerName(tx, m.player))
                       .Bind(standing.level)
                       .Bind(standing.force)
                       .Bind(standing.interior)
                       .Bind(m.aIntegral)
                       .Bind(m.dIntegral)
                       .Run();
        if (reward > 0) {
          // Kind 2 with amount 50 makes the text "0,2,50".
          const MailDraft mail{"0," + std::to_string(rules.seasonRewardKind) + "," + std::to_string(reward),
                               "The contest is over",
                               "Your hegemony finished the season ranked " + std::to_string(ranking) + ".",
                               kRewardMailKeepSeconds};
          ok = ok && mailbox::Send(tx, m.player, mail, now) != 0;
        }
        // Remembered here, because the member rows are gone by the time the players are told.
        dissolved.push_back(m.player);
      }
    }
    // Applicants and members go before the hegemonies they refer to. Without a WHERE clause this
    // clears every hegemony, so the next season starts with none.
    ok = ok && tx.Sql("DELETE FROM hegemony_applicant").Run() && tx.Sql("DELETE FROM hegemony_member").Run() &&
         tx.Sql("DELETE FROM hegemony").Run();
    return ok && campaign_store::SetContestValue(tx, kEndedKey, season);
  });
  if (!saved) return;
  endedSeason_ = season;
  BroadcastList(now);
  for (int32_t player : dissolved)
    if (Session* m = sessions_.ByAccount(player)) {
      // His membership is gone, so this sends id 0. The player is then loaded afresh, since any
      // reward mail was added in the transaction above.
      SendOwn(*m);
      if (auto p = db_.LoadPlayer(player)) sessions_.SendTo(*m, MailMessage(*p));
    }
}

// Moves the epoch instead of the clock: the schedule now shows what it would have shown at the
// given moment. With epoch 1000, now 1500 and moment 1800, the epoch becomes 700, and 1500 - 700
// equals 1800 - 1000.
void HegemonyCouncil::MoveScheduleTo(int64_t moment, int32_t now) {
  schedule_.SetEpoch(schedule_.Epoch() - (moment - now));
  db_.Atomically([&](Transaction& tx) { return campaign_store::SetContestValue(tx, kEpochKey, schedule_.Epoch()); });
}

// Each command jumps to a boundary of the current season: the deadline, allowed in stage 0 alone,
// the end of the present stage, or the end of the season.
void HegemonyCouncil::Administrative(Session& s, uint16_t type, int32_t now) {
  const ContestMoment m = schedule_.At(now);
  switch (type) {
    case ToServer::kAdminHegemony0:
      if (m.stage != 0) {
        sessions_.Notice(s, false, "The contest wars have started already.");
        return;
      }
      MoveScheduleTo(m.deadline, now);
      break;
    case ToServer::kAdminHegemony1:
      MoveScheduleTo(m.stageEnd, now);
      break;
    case ToServer::kAdminHegemony2:
      MoveScheduleTo(m.seasonEnd, now);
      break;
    default:
      return;
  }
  // Acts on the new moment at once instead of at the next tick. The list goes out afterwards, so
  // it shows the stage and the hegemonies that this step leaves.
  OnClock(now);
  BroadcastList(now);
  sessions_.Notice(s, true, "The contest moved on.");
}

}  // namespace mfserver
