// The server's verdict on its wars, the members' reports and digests checked
// against its own copy, and the commits that write the wars' streams and
// results before anything goes out.
#include <algorithm>
#include <ctime>

#include "CorpsMessages.h"
#include "PlayerMessages.h"
#include "WarRelay.h"
#include "war/session/WarMessageBodies.h"

namespace mfserver {

using namespace net;

namespace {

// Final states of message 1013.
constexpr int32_t kStateWon = 4;
constexpr int32_t kStateLost = 5;
constexpr int32_t kStateLeft = 3;

// The digits are filled in from the right, four bits a step, so the text is 16 characters long
// whatever the value: 0x2f becomes 000000000000002f.
std::string Hex(uint64_t value) {
  static const char digits[] = "0123456789abcdef";
  std::string text(16, '0');
  for (int i = 15; i >= 0; --i, value >>= 4) text[static_cast<size_t>(i)] = digits[value & 15];
  return text;
}

}  // namespace

// Asking for finished first keeps a war from being decided twice, which would queue its wins and
// losses again.
void WarRelay::CheckWinner(War& w) {
  if (!w.finished && w.sim && w.sim->Winner() >= 0) Decide(w, w.sim->Winner());
}

void WarRelay::Decide(War& w, int32_t winningTeam) {
  w.finished = true;
  w.winningTeam = winningTeam;
  // Depart has already queued the loss of a member who left, so he is passed over here or it would
  // count twice. With winningTeam -1 the remaining members of teams 0 and 1 are all queued as
  // losers.
  for (const Member& m : w.members)
    if (m.place != Place::kLeft) outcomes_.emplace_back(m.account, m.team == winningTeam);
}

void WarRelay::DecideByStanding(War& w) {
  int32_t winner = -1;
  // Simulate may decide the war itself through CheckWinner when the replayed stream holds the end,
  // hence the second look at finished. Without a world the winner stays -1.
  if (Simulate(w) && !w.finished) {
    const auto cities = w.sim->MapCities();
    // Cities of 5 and 3 give team 0, 3 and 5 give team 1, and 4 and 4 leave -1.
    if (cities[0] != cities[1]) winner = cities[0] > cities[1] ? 0 : 1;
  }
  if (w.finished) return;  // its stream held its end
  settings_.Log("war " + std::to_string(w.id) + ": no player is left; decided by the map cities held: " +
                (winner < 0 ? std::string("no team won") : "team " + std::to_string(winner) + " won"));
  Decide(w, winner);
}

void WarRelay::CheckReport(War& w, const Member& m, int32_t team) {
  if (w.sim && w.sim->Winner() == team) return;
  const std::string ours = !w.sim                    ? "the server does not simulate this war"
                           : w.sim->Winner() < 0     ? "the server's copy has no winner"
                                                     : "the server's copy has team " + std::to_string(w.sim->Winner());
  settings_.Log("war " + std::to_string(w.id) + " frame " + std::to_string(w.sim ? w.sim->Frames() : 0) +
                ": power " + std::to_string(m.powerId) + " (player " + std::to_string(m.account) +
                ") reports team " + std::to_string(team) + " the winner; " + ours + ": a desync or a lie");
}

void WarRelay::CheckDigest(War& w, Member& m, int32_t frame, uint64_t digest) {
  if (!w.sim) return;
  // Digests are kept only from the first report on; frames run before it have none to compare
  // with.
  w.sim->KeepDigests();
  const std::optional<uint64_t> ours = w.sim->DigestAt(frame);
  // A frame without a digest, because it was dropped, not run yet or not one of those kept, proves
  // nothing and is passed over. toldDesync holds the notice to one until OnLogin clears it.
  if (!ours || *ours == digest || m.toldDesync) return;
  m.toldDesync = true;
  settings_.Log("war " + std::to_string(w.id) + " frame " + std::to_string(frame) + ": power " +
                std::to_string(m.powerId) + " (player " + std::to_string(m.account) + ") differs: its digest " +
                Hex(digest) + ", the server's " + Hex(*ours));
  const Out notice = NoticeMessage(false, "Your game differs from the server's at frame " + std::to_string(frame) +
                                              ". Its state is saved beside your recording of the war.");
  SendToMember(m, notice.Data(), notice.Size());
  Out differs(ToClient::kWarDigestDiffers);
  differs.w.WriteBuff32(frame);
  differs.w.WriteBuff64(static_cast<long long>(*ours));
  SendToMember(m, differs.Data(), differs.Size());
}

void WarRelay::Commit(int64_t nowMs) {
  nextTimerKnown_ = false;
  lastCommitMs_ = nowMs;
  WarCommit commit;
  for (const auto& [id, w] : wars_) {
    if (!w.unsent.empty()) commit.appends.emplace_back(id, w.unsent);
    if (w.finished) commit.finished.push_back(id);
  }
  // Copied, not moved: a failed write must leave outcomes_ whole, and after a good one the last
  // loop still needs the list when outcomes_ has been cleared.
  commit.outcomes = outcomes_;
  // Each winner's share of the spoils arrives as mail, in the same transaction.
  if (!settings_.warWinnerMail.title.empty()) commit.winnerMail = &settings_.warWinnerMail;
  commit.now = static_cast<int32_t>(time(nullptr));
  if (!db_.CommitWars(commit)) {
    // Nothing goes out that is not kept: the wars wait for the next try.
    if (!commitFailed_) settings_.Log("the war streams cannot be written; the wars wait");
    commitFailed_ = true;
    // The unsent bytes, outcomes_ and the finished marks are all still in place, so the next
    // Commit gathers them again along with whatever was added since.
    return;
  }
  commitFailed_ = false;
  outcomes_.clear();
  // The war's messages go out first, then what the outcomes changed in the
  // players' accounts.
  for (auto& [id, w] : wars_) {
    if (w.unsent.empty()) continue;
    for (Member& m : w.members) SendToMember(m, w.unsent.data(), w.unsent.size());
    w.unsent.clear();
  }
  // The result has to follow the stream sent above, and Finish needs the war still in wars_, so
  // erasing comes last. Both passes go by the ids written in this commit, so no war is dropped
  // before its end is stored.
  for (int32_t id : commit.finished) Finish(wars_.at(id));
  for (int32_t id : commit.finished) wars_.erase(id);
  // The online list shows the counts of the players' sessions; the daily
  // record (and a winner's mail) changed.
  for (const auto& [account, won] : commit.outcomes) {
    Session* s = sessions_.ByAccount(account);
    // A player without a session needs nothing here: his outcome went into the commit, and only a
    // live session has counts to bring up to date.
    if (!s) continue;
    ++(won ? s->wins : s->losses);
    // Loaded after the commit, so that the messages carry what it changed.
    auto p = db_.LoadPlayer(account);
    if (!p) continue;
    sessions_.SendTo(*s, DailyMessage(p->daily));
    if (won && commit.winnerMail) sessions_.SendTo(*s, MailMessage(*p));
  }
}

void WarRelay::Finish(War& w) {
  WarVerdict verdict{w.id, w.kind, w.territory, w.winningTeam, {}};
  for (const Member& m : w.members)
    if (m.place != Place::kLeft) verdict.humans.emplace_back(m.account, m.team == w.winningTeam);
  if (verdictListener_) verdictListener_(verdict);
  WarResultStates states;
  for (const auto& [powerId, team] : w.powers) {
    int32_t state = team == w.winningTeam ? kStateWon : kStateLost;
    // A power whose player left is reported as left even when its team won: state 4 turns into 3.
    // A power with no entry among the members keeps its team's result.
    for (const Member& m : w.members)
      if (m.powerId == powerId && m.place == Place::kLeft) state = kStateLeft;
    states.emplace_back(powerId, state);
  }
  // The size is 4 bytes plus 8 for each power's pair, so three powers take 28.
  Out result(ToClient::kWarResult, Fit(4 + 8 * states.size()));
  WriteWarResult(result.w, states);
  for (Member& m : w.members) {
    SendToMember(m, result.Data(), result.Size());
    // The id is compared so that a session already in another war keeps its place there.
    if (Session* s = sessions_.ByAccount(m.account); s && s->warId == w.id) s->warId = 0;
  }
}

}  // namespace mfserver
