#include "WarRelay.h"

#include <sodium.h>

#include <algorithm>
#include <ctime>

#include "PlayerMessages.h"
#include "net/Sm_r.h"
#include "war/session/WarPowerWire.h"

namespace mfserver {

using namespace net;

namespace {
// Final states of message 1013.
constexpr int32_t kStateWon = 4;
constexpr int32_t kStateLost = 5;
constexpr int32_t kStateLeft = 3;
}  // namespace

WarRelay::Member* WarRelay::MemberOf(War& w, int32_t account) {
  for (Member& m : w.members)
    if (m.account == account) return &m;
  return nullptr;
}

void WarRelay::Broadcast(War& w, const Out& m) {
  for (const Member& mem : w.members)
    if (mem.present) sessions_.SendToAccount(mem.account, m);
}

void WarRelay::Relay(War& w, const Member& m, const std::vector<int32_t>& order) {
  Out relay(ToClient::kWarOrder, 16 + 4 * static_cast<int>(order.size()));
  relay.w.WriteBuff32(m.powerId);
  relay.w.WriteBuff32(static_cast<int>(order.size()));
  for (int32_t v : order) relay.w.WriteBuff32(v);
  Broadcast(w, relay);
}

void WarRelay::Order(War& w, Member& m, std::vector<int32_t> order, int64_t nowMs) {
  // Orders never overtake the ones held before them.
  if (m.held.empty() && m.ordersThisFrame < settings_.ordersPerFrame) {
    ++m.ordersThisFrame;
    return Relay(w, m, order);
  }
  if (static_cast<int>(m.held.size()) < settings_.heldOrders) {
    m.held.push_back(std::move(order));
    return;
  }
  if (nowMs - m.refusalNoticeMs < settings_.noticeIntervalMs) return;
  m.refusalNoticeMs = nowMs;
  if (Session* s = sessions_.ByAccount(m.account))
    sessions_.Notice(*s, false, "Your orders come too fast: some were not sent.");
}

void WarRelay::ReleaseHeld(War& w) {
  for (Member& m : w.members) {
    m.ordersThisFrame = 0;
    while (!m.held.empty() && m.ordersThisFrame < settings_.ordersPerFrame) {
      if (m.present) Relay(w, m, m.held.front());
      m.held.pop_front();
      ++m.ordersThisFrame;
    }
  }
}

int32_t WarRelay::Start(int32_t patternId, int32_t warKind, const std::vector<WarPowerRecord>& powers,
                        int64_t nowMs) {
  nextTimerKnown_ = false;
  War w;
  w.id = nextWarId_++;
  for (const WarPowerRecord& p : powers) {
    w.powers.emplace_back(p.id, p.team);
    if (p.kind != 0) continue;
    Member& m = w.members.emplace_back();
    m.account = p.userId;
    m.powerId = p.id;
    m.team = p.team;
  }
  w.startWaitUntil = nowMs + settings_.readyWaitMs;

  Out setup(ToClient::kWarSetup);
  setup.w.WriteBuff32(w.id);
  setup.w.WriteBuff32(patternId);
  setup.w.WriteBuff32(settings_.framePeriodMs);
  setup.w.WriteBuff32(warKind);

  const int n = std::clamp(settings_.randTableSize, 1, (kMessageCapacity - 16) / 2);
  std::vector<int16_t> table(static_cast<size_t>(n));
  randombytes_buf(table.data(), table.size() * sizeof(int16_t));
  Out rand(ToClient::kWarRandTable, Fit(4 + 2 * table.size()));
  rand.w.WriteBuff32(n);
  for (int16_t v : table) rand.w.WriteBuff16(v);

  Out list(ToClient::kWarPowers, kMessageCapacity);
  list.w.WriteBuff32(static_cast<int>(powers.size()));
  for (const WarPowerRecord& p : powers) WriteWarPowerRecord(list.w, p);

  War& placed = wars_[w.id] = std::move(w);
  for (const Member& m : placed.members)
    if (Session* s = sessions_.ByAccount(m.account)) s->warId = placed.id;
  Broadcast(placed, setup);
  Broadcast(placed, rand);
  Broadcast(placed, list);
  Broadcast(placed, Out(ToClient::kWarStart));
  return placed.id;
}

bool WarRelay::OnRequest(Session& s, uint16_t type, Sm_r& r, int64_t nowMs) {
  nextTimerKnown_ = false;
  // Bodies are read first, so that a malformed one is caught in or out of a war.
  std::vector<int32_t> order;
  int32_t team = -1;
  if (type == ToServer::kWarOrder) {
    const int32_t n = r.ReadBuff32();
    if (r.EndIsErr() || n < 0 || n > settings_.maxOrderValues) return false;
    for (int32_t i = 0; i < n; ++i) order.push_back(r.ReadBuff32());
  } else if (type == ToServer::kWarResult) {
    team = r.ReadBuff32();
  }
  if (r.EndIsErr()) return false;

  auto it = wars_.find(s.warId);
  if (it == wars_.end()) return true;  // no war: nothing to relay
  War& w = it->second;
  Member* m = MemberOf(w, s.account);
  if (!m || !m->present) return true;
  switch (type) {
    case ToServer::kWarReady: {
      m->ready = true;
      bool all = std::all_of(w.members.begin(), w.members.end(),
                             [](const Member& x) { return x.ready || !x.present; });
      if (all && !w.ticking) {
        w.ticking = true;
        w.nextTickMs = nowMs + settings_.framePeriodMs;
      }
      return true;
    }
    case ToServer::kWarOrder:
      Order(w, *m, std::move(order), nowMs);
      return true;
    case ToServer::kWarLeave:
      // Everyone hears it, the one who leaves included: his war ends on it.
      Depart(w, *m, true);
      return true;
    case ToServer::kWarResult:
      if (team != 0 && team != 1) return true;
      m->reportedTeam = team;
      if (!w.decideBy) w.decideBy = nowMs + settings_.resultWindowMs;
      TryDecide(w, false);
      return true;
    default:
      return true;  // other war requests are not the relay's
  }
}

void WarRelay::Depart(War& w, Member& m, bool tellLeaver) {
  // The loss is on record before anyone hears of the departure.
  RecordOutcomes({{m.account, false}});
  Out left(ToClient::kWarPowerLeft);
  left.w.WriteBuff32(m.powerId);
  if (!tellLeaver) m.present = false;
  Broadcast(w, left);
  m.present = false;
  m.held.clear();
  if (Session* s = sessions_.ByAccount(m.account); s && s->warId == w.id) s->warId = 0;
  TryDecide(w, false);
}

void WarRelay::OnDisconnect(Session& s) {
  nextTimerKnown_ = false;
  auto it = wars_.find(s.warId);
  if (it == wars_.end()) return;
  War& w = it->second;
  Member* m = MemberOf(w, s.account);
  if (!m || !m->present) return;
  // The connection is gone: only the others hear of it.
  Depart(w, *m, false);
}

// The war is decided when every member still present has reported the same
// winning team; after the report window the majority of the reports decides.
// A war whose humans are all gone ends without a result.
void WarRelay::TryDecide(War& w, bool force) {
  int present = 0, votes[2] = {0, 0};
  for (const Member& m : w.members) {
    if (!m.present) continue;
    ++present;
    if (m.reportedTeam >= 0) ++votes[m.reportedTeam];
  }
  if (present == 0) {
    const int32_t id = w.id;
    wars_.erase(id);
    return;
  }
  int reported = votes[0] + votes[1];
  if (reported == 0) return;
  if (votes[0] == present) return Finish(w, 0);
  if (votes[1] == present) return Finish(w, 1);
  if (force && votes[0] != votes[1]) return Finish(w, votes[0] > votes[1] ? 0 : 1);
  if (force) w.decideBy = 0;  // a tie: wait for the next report
}

void WarRelay::Finish(War& w, int32_t winningTeam) {
  // The wins and losses are on record before the result is announced.
  std::vector<std::pair<int32_t, bool>> record;
  for (const Member& m : w.members)
    if (m.present) record.emplace_back(m.account, m.team == winningTeam);
  RecordOutcomes(record);
  Out result(ToClient::kWarResult, Fit(4 + 8 * w.powers.size()));
  result.w.WriteBuff32(static_cast<int>(w.powers.size()));
  for (const auto& [powerId, team] : w.powers) {
    int32_t state = team == winningTeam ? kStateWon : kStateLost;
    for (const Member& m : w.members)
      if (m.powerId == powerId && !m.present) state = kStateLeft;
    result.w.WriteBuff32(powerId);
    result.w.WriteBuff32(state);
  }
  Broadcast(w, result);
  ReleaseMembers(w);
  const int32_t id = w.id;
  wars_.erase(id);
}

void WarRelay::RecordOutcomes(const std::vector<std::pair<int32_t, bool>>& outcomes) {
  // Each winner's share of the spoils arrives as mail, in the same transaction.
  const MailDraft* spoils = settings_.warWinnerMail.title.empty() ? nullptr : &settings_.warWinnerMail;
  if (!db_.RecordWarResults(outcomes, spoils, static_cast<int32_t>(time(nullptr)))) return;
  // The online list shows the counts of the players' sessions.
  for (const auto& [account, won] : outcomes) {
    Session* s = sessions_.ByAccount(account);
    if (!s) continue;
    ++(won ? s->wins : s->losses);
    if (won && spoils)
      if (auto p = db_.LoadPlayer(account)) sessions_.SendTo(*s, MailMessage(*p));
  }
}

void WarRelay::ReleaseMembers(War& w) {
  for (const Member& m : w.members)
    if (Session* s = sessions_.ByAccount(m.account); s && s->warId == w.id) s->warId = 0;
}

void WarRelay::OnTimer(int64_t nowMs) {
  nextTimerKnown_ = false;
  std::vector<int32_t> ids;
  for (const auto& [id, w] : wars_) ids.push_back(id);
  for (int32_t id : ids) {
    auto it = wars_.find(id);
    if (it == wars_.end()) continue;
    War& w = it->second;
    if (w.decideBy && nowMs >= w.decideBy) {
      TryDecide(w, true);
      if (!wars_.count(id)) continue;
    }
    if (!w.ticking && nowMs >= w.startWaitUntil) {
      w.ticking = true;
      w.nextTickMs = nowMs;
    }
    if (!w.ticking || nowMs < w.nextTickMs) continue;
    // One tick per call: a late loop sends the missed ticks one after the
    // other on the following rounds rather than in a burst.
    int64_t delay = nowMs - w.nextTickMs;
    ++stats_.ticks;
    if (delay < settings_.framePeriodMs) ++stats_.ticksOnTime;
    stats_.worstDelayMs = std::max(stats_.worstDelayMs, delay);
    Broadcast(w, Out(ToClient::kWarFrame, 8));
    w.nextTickMs += settings_.framePeriodMs;
    ReleaseHeld(w);
  }
}

std::vector<std::pair<int32_t, int32_t>> WarRelay::Members(int32_t warId) const {
  std::vector<std::pair<int32_t, int32_t>> out;
  auto it = wars_.find(warId);
  if (it == wars_.end()) return out;
  for (const Member& m : it->second.members)
    if (m.present) out.emplace_back(m.account, m.team);
  return out;
}

int64_t WarRelay::NextTimerMs() const {
  if (nextTimerKnown_) return nextTimer_;
  int64_t next = INT64_MAX;
  for (const auto& [id, w] : wars_) {
    next = std::min(next, w.ticking ? w.nextTickMs : w.startWaitUntil);
    if (w.decideBy) next = std::min(next, w.decideBy);
  }
  nextTimer_ = next;
  nextTimerKnown_ = true;
  return next;
}

}  // namespace mfserver
