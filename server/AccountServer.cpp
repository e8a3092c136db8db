#include "AccountServer.h"

#include <algorithm>

#include "Outgoing.h"
#include "net/Sm_r.h"

namespace mfserver {

using namespace net;

namespace {
constexpr int32_t kAccepted = 0;
constexpr int32_t kWrongPassword = 1;
constexpr int32_t kRefused = 2;      // try again later
constexpr int32_t kBadFormat = 3;    // the new account's name or password breaks the rules
// Password checks that may wait for the hashing workers at one time.
constexpr int kMaxHashing = 64;
}  // namespace

AccountServer::AccountServer(const ServerSettings& settings, const GameContent& content, Database& db,
                             Transport& transport, LoginTickets& tickets, PasswordHasher& hasher,
                             int gamePort)
    : settings_(settings), content_(content), db_(db), transport_(transport), tickets_(tickets),
      hasher_(hasher), gamePort_(gamePort) {}

void AccountServer::OnOpen(ConnId id, int64_t nowMs) { conns_[id].openedMs = nowMs; }

void AccountServer::OnClosed(ConnId id) { conns_.erase(id); }

void AccountServer::DropIdle(int64_t nowMs) {
  for (const auto& [id, c] : conns_)
    if (!c.checking && nowMs - c.openedMs > settings_.preLoginIdleMs) transport_.Close(id);
}

void AccountServer::Reply(ConnId id, int32_t status) {
  Out o(ToClient::kAccountResult);
  o.w.WriteBuff32(status);
  o.SendTo(transport_, id);
  if (status != kAccepted) transport_.Close(id);
}

PlayerStart AccountServer::NewPlayerStart() const {
  PlayerStart start;
  for (const StartMoney& m : settings_.startMoney) start.money.emplace_back(m.kind, m.amount);
  start.heroIds = content_.StartHeroes(settings_.startHeroCount);
  for (size_t i = 0; static_cast<int>(start.heroIds.size()) < settings_.startHeroCount &&
                     i < settings_.fallbackHeroIds.size();
       ++i) {
    int32_t id = settings_.fallbackHeroIds[i];
    if (std::find(start.heroIds.begin(), start.heroIds.end(), id) == start.heroIds.end())
      start.heroIds.push_back(id);
  }
  start.corpsId = settings_.startCorpsId;
  return start;
}

void AccountServer::OnFrame(ConnId id, const uint8_t* frame, size_t length) {
  auto it = conns_.find(id);
  if (it == conns_.end()) return;
  Conn& c = it->second;
  Sm_r r(frame, length);
  r.SetReadPosition(2);
  const uint16_t type = static_cast<uint16_t>(r.ReadBuff16());
  if (type == ToServer::kVersionCheck) {
    int32_t version = r.ReadBuff32();
    if (r.EndIsErr()) return transport_.Close(id);
    c.versionOk = version == settings_.clientVersion;
    Out o(ToClient::kVersionResult);
    o.w.WriteBuff32(c.versionOk ? 0 : 1);
    o.SendTo(transport_, id);
    if (!c.versionOk) transport_.Close(id);
    return;
  }
  if (type != ToServer::kAccountCheck) return;  // unknown requests are ignored
  std::string name = r.ReadString();
  std::string password = r.ReadString();
  if (r.EndIsErr()) {
    WipeString(password);
    return transport_.Close(id);
  }
  if (c.checking) {
    WipeString(password);
    return;  // one check at a time
  }
  if (!c.versionOk || hashing_ >= kMaxHashing) {
    WipeString(password);
    return Reply(id, kRefused);
  }
  HashJob job;
  job.token = id;
  auto account = db_.FindAccount(name);
  if (account) {
    job.kind = HashJob::kVerify;
    job.storedHash = account->passwordHash;
  } else {
    const bool nameOk = IsAcceptableName(name, settings_.minNameBytes, settings_.maxNameBytes);
    const bool passwordOk = password.size() >= settings_.minPasswordBytes &&
                            password.size() <= settings_.maxPasswordBytes;
    if (!nameOk || !passwordOk) {
      WipeString(password);
      return Reply(id, kBadFormat);
    }
    job.kind = HashJob::kCreate;
  }
  job.password = std::move(password);
  WipeString(password);
  c.checking = true;
  c.name = name;
  ++hashing_;
  hasher_.Submit(std::move(job));
}

void AccountServer::OnHashDone(HashJob& job, int64_t nowMs) {
  --hashing_;
  auto it = conns_.find(job.token);
  if (it == conns_.end()) return;  // the client went away meanwhile
  Conn& c = it->second;
  c.checking = false;
  if (job.kind == HashJob::kVerify) {
    auto account = db_.FindAccount(c.name);
    if (!job.ok || !account) return Reply(job.token, kWrongPassword);
    return Accept(job.token, account->id, nowMs);
  }
  if (!job.ok) return Reply(job.token, kRefused);
  const int32_t accountId = db_.CreateAccount(c.name, job.newHash, NewPlayerStart());
  WipeString(job.newHash);
  // A name taken by another client during the hashing, or a failed write.
  if (accountId == 0) return Reply(job.token, kRefused);
  Accept(job.token, accountId, nowMs);
}

void AccountServer::Accept(ConnId id, int32_t accountId, int64_t nowMs) {
  Out o(ToClient::kAccountResult);
  o.w.WriteBuff32(kAccepted);
  o.w.WriteString(tickets_.Issue(accountId, nowMs));
  o.SendTo(transport_, id);
  Out where(ToClient::kGameServerAddress);
  where.w.WriteBuff32(1);
  where.w.WriteString(settings_.serverName);
  where.w.WriteString(settings_.advertisedHost.empty() ? settings_.host : settings_.advertisedHost);
  where.w.WriteBuff32(gamePort_);
  where.SendTo(transport_, id);
}

}  // namespace mfserver
