// Members coming and going: leaving, dropping and coming back within the
// rejoin grace, and the wars taken up again after a restart.
#include <algorithm>

#include "WarRelay.h"
#include "WarStream.h"
#include "WarWorld.h"
#include "net/Sm_r.h"
#include "net/TCP_MSG_BASE.h"
#include "war/session/WarMessages.h"
#include "war/session/WarPowerWire.h"

namespace mfserver {

using namespace net;

namespace {

// What a member catching up is sent per piece, and how much of his output
// queue it may fill: the rest stays free for what the war sends meanwhile.
constexpr size_t kBacklogPiece = 16384;

int32_t TicksIn(const std::string& stream) {
  int32_t ticks = 0;
  VisitWarStream(stream.data(), stream.size(), [&ticks](const TCP_MSG_BASE& frame) { ticks += IsFrameTick(frame); });
  return ticks;
}

// The powers of a war as its set-up names them (message 1002).
std::vector<WarPowerRecord> PowersOf(const std::string& setUp) {
  std::vector<WarPowerRecord> powers;
  VisitWarStream(setUp.data(), setUp.size(), [&powers](const TCP_MSG_BASE& frame) {
    if (frame.GetType() != ToClient::kWarPowers) return;
    Sm_r r(&frame);
    r.SetReadPosition(TCP_MSG_BASE::kHeaderSize);
    ReadWarPowerList(r, powers);
  });
  return powers;
}

}  // namespace

void WarRelay::Depart(War& w, Member& m, bool tellLeaver, int64_t nowMs) {
  // The loss is written with the stream that holds the departure, before
  // anyone hears of it.
  outcomes_.emplace_back(m.account, false);
  Out left(ToClient::kWarPowerLeft);
  left.w.WriteBuff32(m.powerId);
  if (!tellLeaver) m.place = Place::kLeft;
  Broadcast(w, left);
  if (tellLeaver) {
    // He hears the war up to his departure, and nothing after it.
    Commit(nowMs);
  }
  m.place = Place::kLeft;
  m.held.clear();
  if (Session* s = sessions_.ByAccount(m.account); s && s->warId == w.id) s->warId = 0;
}

void WarRelay::OnDisconnect(Session& s, int64_t nowMs) {
  nextTimerKnown_ = false;
  auto it = wars_.find(s.warId);
  if (it == wars_.end()) return;
  War& w = it->second;
  Member* m = MemberOf(w, s.account);
  if (!m || m->place != Place::kPresent) return;
  // His power gives no orders until he is back; the others hear nothing yet.
  m->place = Place::kAway;
  m->awayUntil = nowMs + settings_.rejoinGraceMs;
  m->held.clear();
  backlogs_.erase(s.account);
}

void WarRelay::ExpireAway(War& w, int64_t nowMs) {
  bool expired = false;
  for (Member& m : w.members)
    if (m.place == Place::kAway && nowMs >= m.awayUntil) expired = true;
  if (!expired) return;
  const bool anyoneElse = std::any_of(w.members.begin(), w.members.end(), [nowMs](const Member& m) {
    return m.place == Place::kPresent || (m.place == Place::kAway && nowMs < m.awayUntil);
  });
  if (!anyoneElse) return DecideByStanding(w);
  for (Member& m : w.members)
    if (m.place == Place::kAway && nowMs >= m.awayUntil) Depart(w, m, false, nowMs);
  ResumeIfBack(w, nowMs);
}

bool WarRelay::Deserted(const War& w) {
  return std::none_of(w.members.begin(), w.members.end(), [](const Member& m) { return m.place != Place::kLeft; });
}

void WarRelay::ResumeIfBack(War& w, int64_t nowMs) {
  if (!w.waitingForPlayers) return;
  const bool waiting = std::any_of(w.members.begin(), w.members.end(),
                                   [](const Member& m) { return m.place == Place::kAway; });
  if (waiting) return;
  w.waitingForPlayers = false;
  w.ticking = true;
  w.nextTickMs = nowMs + settings_.framePeriodMs;
}

bool WarRelay::Simulate(War& w) {
  if (w.sim) return true;
  if (!world_) return false;
  w.sim = std::make_unique<WarSimulation>(*world_);
  ++stats_.warsSimulated;
  w.sim->FeedStream(db_.LoadWarStream(w.id) + w.unsent);
  CheckWinner(w);
  return true;
}

void WarRelay::OnLogin(Session& s, int64_t nowMs) {
  nextTimerKnown_ = false;
  for (auto& [id, w] : wars_) {
    Member* m = MemberOf(w, s.account);
    if (!m || m->place == Place::kLeft || w.finished) continue;
    // A restored war's copy is built now; its stream may hold its end.
    Simulate(w);
    if (w.finished) return;
    // What the others were sent is in the stream before he joins them.
    Commit(nowMs);
    const std::string stream = db_.LoadWarStream(w.id);
    Out announce(ToClient::kWarCatchUp);
    announce.w.WriteBuff32(TicksIn(stream));
    Backlog& backlog = backlogs_[s.account];
    backlog.bytes.assign(static_cast<const char*>(announce.Data()), announce.Size());
    backlog.bytes += stream;
    backlog.sent = 0;
    m->place = Place::kPresent;
    m->held.clear();
    m->ordersThisFrame = 0;
    m->toldDesync = false;
    s.warId = w.id;
    ResumeIfBack(w, nowMs);
    PumpBacklogs();
    return;
  }
}

void WarRelay::PumpBacklogs() {
  const size_t room = settings_.OutputQueueLimit() / 2;
  for (auto it = backlogs_.begin(); it != backlogs_.end();) {
    Backlog& backlog = it->second;
    Session* s = sessions_.ByAccount(it->first);
    while (s && backlog.sent < backlog.bytes.size() && sessions_.Net().Unsent(s->conn) < room) {
      const size_t piece = std::min(kBacklogPiece, backlog.bytes.size() - backlog.sent);
      sessions_.Net().Send(s->conn, backlog.bytes.data() + backlog.sent, piece);
      backlog.sent += piece;
    }
    it = !s || backlog.sent == backlog.bytes.size() ? backlogs_.erase(it) : std::next(it);
  }
}

void WarRelay::Restore(int64_t nowMs) {
  nextTimerKnown_ = false;
  for (const StoredWar& stored : db_.LoadWars()) {
    War w;
    w.id = stored.id;
    w.kind = stored.kind;
    w.territory = stored.territory;
    for (const WarPowerRecord& p : PowersOf(stored.setUp)) {
      w.powers.emplace_back(p.id, p.team);
      if (p.kind != 0) continue;
      Member& m = w.members.emplace_back();
      m.account = p.userId;
      m.powerId = p.id;
      m.team = p.team;
      m.place = Place::kAway;
      m.awayUntil = nowMs + settings_.rejoinGraceMs;
    }
    w.waitingForPlayers = true;
    wars_[w.id] = std::move(w);
  }
}

}  // namespace mfserver
