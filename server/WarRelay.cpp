/*
 * Runs the wars in progress, turning the members' orders and the timed frame ticks into one
 * message stream per war. Start, OnRequest and OnTimer drive it, and their messages pass through
 * Broadcast, which feeds the war's simulation, if it has one, and appends the bytes to the unsent
 * stream. Commit is called at intervals to move the streams on. A war waits for its players, then
 * ticks, and once finished takes no more orders or ticks. The three entry points clear
 * nextTimerKnown_, so that NextTimerMs works out the deadline again.
 */
#include "WarRelay.h"

#include <sodium.h>

#include <algorithm>
#include <random>

#include "WarWorld.h"
#include "net/Sm_r.h"
#include "war/session/WarMessageBodies.h"
#include "war/session/WarPowerWire.h"

namespace mfserver {

using namespace net;

WarRelay::WarRelay(const ServerSettings& settings, Sessions& sessions, Database& db, const WarWorld* world)
    : settings_(settings), sessions_(sessions), db_(db), world_(world) {}

WarRelay::~WarRelay() = default;

WarRelay::Member* WarRelay::MemberOf(War& w, int32_t account) {
  for (Member& m : w.members)
    if (m.account == account) return &m;
  return nullptr;
}

// Nothing is sent from here: the bytes wait in unsent for a commit. The simulation gets the same
// bytes in the same order as the stream, which keeps it comparable with what the clients compute.
void WarRelay::Broadcast(War& w, const Out& m) {
  const char* bytes = static_cast<const char*>(m.Data());
  if (w.sim) {
    w.sim->Feed(bytes, m.Size());
    CheckWinner(w);
  }
  w.unsent.append(bytes, m.Size());
}

void WarRelay::SendToMember(const Member& m, const void* data, size_t size) {
  if (m.place != Place::kPresent) return;
  // While a member is still catching up, new bytes join the end of his backlog. Sent directly,
  // they would overtake the older part of the stream.
  if (auto it = backlogs_.find(m.account); it != backlogs_.end()) {
    it->second.bytes.append(static_cast<const char*>(data), size);
    return;
  }
  if (Session* s = sessions_.ByAccount(m.account)) sessions_.Net().Send(s->conn, data, size);
}

void WarRelay::Relay(War& w, const Member& m, const std::vector<int32_t>& order) {
  Out relay(ToClient::kWarOrder, 16 + 4 * static_cast<int>(order.size()));
  WriteWarRelayedOrder(relay.w, WarRelayedOrder{m.powerId, order});
  Broadcast(w, relay);
}

// Relays the order, holds it or drops it. With 8 orders per frame and 32 held, a member who sends
// 45 between two ticks has 8 relayed, 32 held and 5 dropped.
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
  // The order is dropped either way; only the notice about it is limited.
  if (nowMs - m.refusalNoticeMs < settings_.noticeIntervalMs) return;
  m.refusalNoticeMs = nowMs;
  if (Session* s = sessions_.ByAccount(m.account))
    sessions_.Notice(*s, false, "Your orders come too fast: some were not sent.");
}

// Starts a new frame's allowance and spends it on held orders first. With 3 held and 8 allowed, 5
// are left for orders that arrive before the next tick.
void WarRelay::ReleaseHeld(War& w) {
  for (Member& m : w.members) {
    m.ordersThisFrame = 0;
    // finished is tested before each order, because Relay leads through Broadcast to CheckWinner.
    while (!m.held.empty() && m.ordersThisFrame < settings_.ordersPerFrame && !w.finished) {
      // Held orders of a member who is not present are discarded, yet still count toward the
      // frame.
      if (m.place == Place::kPresent) Relay(w, m, m.held.front());
      m.held.pop_front();
      ++m.ordersThisFrame;
    }
  }
}

// Returns the new war's id, or 0 when the database could not create it. In that case no war is
// stored and the members only get a notice.
int32_t WarRelay::Start(int32_t patternId, int32_t warKind, const std::vector<WarPowerRecord>& powers, int64_t nowMs,
                        int32_t territory) {
  nextTimerKnown_ = false;
  War w;
  w.id = db_.CreateWar(warKind, territory);
  w.kind = warKind;
  w.territory = territory;
  for (const WarPowerRecord& p : powers) {
    w.powers.emplace_back(p.id, p.team);
    // Only powers of kind 0 have a player behind them and become members; the others are kept just
    // in the list of powers.
    if (p.kind != 0) continue;
    Member& m = w.members.emplace_back();
    m.account = p.userId;
    m.powerId = p.id;
    m.team = p.team;
  }
  if (!w.id) {
    for (const Member& m : w.members)
      if (Session* s = sessions_.ByAccount(m.account)) sessions_.Notice(*s, false, "The war could not be started.");
    return 0;
  }
  w.startWaitUntil = nowMs + settings_.readyWaitMs;
  if (world_) {
    w.sim = std::make_unique<WarSimulation>(*world_);
    ++stats_.warsSimulated;
  }

  Out setup(ToClient::kWarSetup);
  WriteWarSetup(setup.w, WarSetup{w.id, patternId, settings_.framePeriodMs, warKind});

  // At least one value, and no more 2-byte values than one message can hold with 16 bytes kept
  // back.
  const int n = std::clamp(settings_.randTableSize, 1, (kMessageCapacity - 16) / 2);
  std::vector<int16_t> table(static_cast<size_t>(n));
  if (settings_.warSeed != 0) {
    // The multiplier is odd and the product wraps at 32 bits, so different war ids give different
    // seeds, while the same seed and id repeat the table.
    std::mt19937 draw(settings_.warSeed ^ (static_cast<uint32_t>(w.id) * 2654435761u));
    for (int16_t& v : table) v = static_cast<int16_t>(draw() & 0xFFFF);
  } else {
    randombytes_buf(table.data(), table.size() * sizeof(int16_t));
  }
  Out rand(ToClient::kWarRandTable, Fit(4 + 2 * table.size()));
  WriteWarRandTable(rand.w, table);

  Out list(ToClient::kWarPowers, kMessageCapacity);
  WriteWarPowerList(list.w, powers);

  // The war is stored before its messages are broadcast, since Commit and later requests work on
  // the stored one. std::move is only a cast, so w.id is still intact when it is used as the key.
  War& placed = wars_[w.id] = std::move(w);
  for (const Member& m : placed.members)
    if (Session* s = sessions_.ByAccount(m.account)) s->warId = placed.id;
  Broadcast(placed, setup);
  Broadcast(placed, rand);
  Broadcast(placed, list);
  Broadcast(placed, Out(ToClient::kWarStart));
  // The set-up is the first piece of the war's stream: it is kept on its own.
  Commit(nowMs);
  return placed.id;
}

// False is kept for a body that is too short or an order with too many values. A well-formed
// request that does not fit the state of the war is ignored and gives true.
bool WarRelay::OnRequest(Session& s, uint16_t type, Sm_r& r, int64_t nowMs) {
  nextTimerKnown_ = false;
  // Bodies are read first, so that a malformed one is caught in or out of a war.
  std::vector<int32_t> order;
  int32_t team = -1, frame = 0;
  uint64_t digest = 0;
  if (type == ToServer::kWarOrder) {
    if (!ReadWarOrderRequest(r, order) || order.size() > static_cast<size_t>(settings_.maxOrderValues))
      return false;
  } else if (type == ToServer::kWarResult) {
    team = r.ReadBuff32();
  } else if (type == ToServer::kWarDigest) {
    frame = r.ReadBuff32();
    digest = static_cast<uint64_t>(r.ReadBuff64());
  }
  if (r.EndIsErr()) return false;

  auto it = wars_.find(s.warId);
  if (it == wars_.end()) return true;  // no war: nothing to relay
  War& w = it->second;
  Member* m = MemberOf(w, s.account);
  // A member who is away or has left can no longer act, even while his session still carries the
  // war's id.
  if (!m || m->place != Place::kPresent || w.finished) return true;
  switch (type) {
    case ToServer::kWarReady: {
      m->ready = true;
      // Members who are not present count as ready, so they cannot hold up the others.
      bool all = std::all_of(w.members.begin(), w.members.end(),
                             [](const Member& x) { return x.ready || x.place != Place::kPresent; });
      if (all && !w.ticking && !w.waitingForPlayers) {
        w.ticking = true;
        // The first tick comes a full period after the last player is ready, unlike in OnTimer,
        // where a wait that ran out ticks at once.
        w.nextTickMs = nowMs + settings_.framePeriodMs;
      }
      return true;
    }
    case ToServer::kWarOrder:
      Order(w, *m, std::move(order), nowMs);
      return true;
    case ToServer::kWarLeave:
      // Everyone hears it, the one who leaves included: his war ends on it.
      Depart(w, *m, true, nowMs);
      return true;
    case ToServer::kWarResult:
      CheckReport(w, *m, team);
      return true;
    case ToServer::kWarDigest:
      CheckDigest(w, *m, frame, digest);
      return true;
    default:
      return true;  // other war requests are not the relay's
  }
}

void WarRelay::Tick(War& w, int64_t nowMs) {
  // One tick per call: a late loop sends the missed ticks one after the
  // other on the following rounds rather than in a burst.
  const int64_t delay = nowMs - w.nextTickMs;
  ++stats_.ticks;
  if (delay < settings_.framePeriodMs) ++stats_.ticksOnTime;
  stats_.worstDelayMs = std::max(stats_.worstDelayMs, delay);
  if (w.sim) ++stats_.framesSimulated;
  Broadcast(w, Out(ToClient::kWarFrame, 8));
  // Advanced from the due time and not from now, so the pace does not drift. With a period of 300,
  // a tick due at 1000 but run at 1700 is followed by ones due at 1300 and 1600, which the next
  // rounds send.
  w.nextTickMs += settings_.framePeriodMs;
  // Comes after the frame message, so the released orders stand behind this tick in the stream.
  ReleaseHeld(w);
}

void WarRelay::OnTimer(int64_t nowMs) {
  nextTimerKnown_ = false;
  for (auto& [id, w] : wars_) {
    if (w.finished) continue;
    ExpireAway(w, nowMs);
    // finished is tested again here and on the next line, as each step before may have ended the
    // war.
    if (!w.finished && Deserted(w)) DecideByStanding(w);
    if (w.finished || w.waitingForPlayers) continue;
    if (!w.ticking && nowMs >= w.startWaitUntil) {
      w.ticking = true;
      w.nextTickMs = nowMs;
    }
    if (w.ticking && nowMs >= w.nextTickMs) Tick(w, nowMs);
  }
  // Follows the loop over the wars, so one commit can take in all the ticks of this round.
  if (nowMs - lastCommitMs_ >= settings_.warCommitMs) Commit(nowMs);
  PumpBacklogs();
}

std::vector<std::pair<int32_t, int32_t>> WarRelay::Members(int32_t warId) const {
  std::vector<std::pair<int32_t, int32_t>> out;
  auto it = wars_.find(warId);
  if (it == wars_.end()) return out;
  for (const Member& m : it->second.members)
    if (m.place == Place::kPresent) out.emplace_back(m.account, m.team);
  return out;
}

// Gives the earliest time at which OnTimer has work, or INT64_MAX when there is none. The result
// is cached, so code that changes a deadline or adds unsent output must clear nextTimerKnown_, or
// the loop may sleep too long.
int64_t WarRelay::NextTimerMs() const {
  if (nextTimerKnown_) return nextTimer_;
  int64_t next = INT64_MAX;
  // A player catching up is sent more as his connection takes it.
  bool unsent = !outcomes_.empty() || !backlogs_.empty();
  for (const auto& [id, w] : wars_) {
    // A finished war counts as unsent even with an empty stream, so that a commit still comes
    // round for it.
    unsent = unsent || !w.unsent.empty() || w.finished;
    for (const Member& m : w.members)
      if (m.place == Place::kAway) next = std::min(next, m.awayUntil);
    // A war waiting for its players has no tick to wake for; only its absent members' time limits
    // count, and those were taken above.
    if (w.finished || w.waitingForPlayers) continue;
    next = std::min(next, w.ticking ? w.nextTickMs : w.startWaitUntil);
  }
  if (unsent) next = std::min(next, lastCommitMs_ + settings_.warCommitMs);
  nextTimer_ = next;
  nextTimerKnown_ = true;
  return next;
}

}  // namespace mfserver
