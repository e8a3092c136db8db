/*
 * Ties the account and game servers to one event loop and one clock. OnOpen records a connection's
 * port kind in kinds_, and OnFrame and OnClosed look it up there to choose the server. A
 * connection admitted to preLogin_ is released at login, at an accepted password check or at its
 * close. Server::Start opens both ports before it builds the core, and makes the core the handler
 * before the loop runs.
 */
#include "ServerCore.h"

namespace mfserver {

namespace {
constexpr int64_t kHousekeepingMs = 1000;
}

ServerCore::ServerCore(const ServerSettings& settings, const GameContent& content, Database& db,
                       Transport& transport, int gamePort)
    : tickets_(settings.ticketLifetimeMs),
      hasher_(settings.pwhashOps, settings.pwhashMem, settings.hashThreads),
      account_(settings, content, db, transport, tickets_, hasher_, gamePort),
      game_(settings, content, db, transport, tickets_),
      preLogin_(settings.preLoginPerAddress),
      transport_(transport) {
  // Wars are restored while no connection can reach the core yet, as it becomes the loop's handler
  // only after construction.
  game_.RestoreWars(Now());
}

int64_t ServerCore::Now() const { return SteadyNowMs(); }

void ServerCore::OnOpen(ConnId id, PortKind kind, const std::string& address) {
  if (!preLogin_.Admit(id, address)) {
    NoticeMessage(false, "Too many connections from your address. Try again in a minute.").SendTo(transport_, id);
    return transport_.Close(id);
  }
  kinds_[id] = kind;
  if (kind == PortKind::kAccount)
    account_.OnOpen(id, address, Now());
  else
    game_.OnOpen(id, Now());
}

void ServerCore::OnFrame(ConnId id, const uint8_t* frame, size_t length) {
  auto it = kinds_.find(id);
  // A connection refused in OnOpen has no entry, so frames it still delivers are ignored.
  if (it == kinds_.end()) return;
  if (it->second == PortKind::kAccount) {
    account_.OnFrame(id, frame, length, Now());
    OnHashResults();  // inline hashing finishes at once
  } else {
    game_.OnFrame(id, frame, length, Now());
    // The login happens inside OnFrame, so it is looked for right after. Counts is asked first and
    // spares the second test once the connection is released.
    if (preLogin_.Counts(id) && game_.LoggedIn(id)) preLogin_.Release(id);
  }
}

void ServerCore::OnClosed(ConnId id) {
  // Runs before the lookup, and also for connections released earlier or refused in OnOpen, so
  // Release must accept an id it does not count.
  preLogin_.Release(id);
  auto it = kinds_.find(id);
  if (it == kinds_.end()) return;
  if (it->second == PortKind::kAccount)
    account_.OnClosed(id);
  else
    game_.OnClosed(id, Now());
  kinds_.erase(it);
}

void ServerCore::OnHashResults() {
  hasher_.Drain([this](HashJob& job) {
    account_.OnHashDone(job, Now());
    // An accepted check has done its part: the client goes on to the game server.
    if (account_.Accepted(job.token)) preLogin_.Release(job.token);
  });
}

void ServerCore::OnTimer(int64_t nowMs) {
  game_.OnTimer(nowMs);
  if (nowMs >= nextHousekeeping_) {
    // Counted from now, not from the missed time, so a late loop does one round of housekeeping
    // and not several. The initial 0 makes the first timer call do it at once.
    nextHousekeeping_ = nowMs + kHousekeepingMs;
    tickets_.DropExpired(nowMs);
    account_.DropIdle(nowMs);
    game_.DropIdle(nowMs);
  }
}

int64_t ServerCore::NextTimerMs() const { return std::min(game_.NextTimerMs(), nextHousekeeping_); }

std::unique_ptr<Server> Server::Start(const ServerSettings& settings, const GameContent& content,
                                      Database& db, std::string& error) {
  std::unique_ptr<Server> s(new Server(settings));
  s->accountPort_ = s->loop_.Listen(PortKind::kAccount, s->settings_.host, s->settings_.accountPort, error);
  if (!s->accountPort_) return nullptr;
  s->gamePort_ = s->loop_.Listen(PortKind::kGame, s->settings_.host, s->settings_.gamePort, error);
  if (!s->gamePort_) return nullptr;
  // The core needs the port that Listen returned, and it is given the Server's own copy of the
  // settings, not the caller's.
  s->core_ = std::make_unique<ServerCore>(s->settings_, content, db, s->loop_, s->gamePort_);
  s->loop_.SetHandler(s->core_.get());
  const Out full = NoticeMessage(false, "The server is full. Try again in a minute.");
  const auto* bytes = static_cast<const uint8_t*>(full.Data());
  s->loop_.SetFullNotice(std::vector<uint8_t>(bytes, bytes + full.Size()));
  if (s->core_->HashNotifyFd() >= 0) {
    ServerCore* core = s->core_.get();
    s->loop_.Watch(s->core_->HashNotifyFd(), [core] { core->OnHashResults(); });
  }
  return s;
}

}  // namespace mfserver
