/*
 * Takes a connection from its opening to a login ticket, keeping one Conn record for each
 * connection id. An account check needs a passed version check first, then becomes a job for the
 * password hasher, and OnHashDone later turns the result into a ticket, a new account or a
 * refusal. Between those two steps the connection's checking flag and its address's count in
 * checking_ are raised together, and OnHashDone lowers both. A connection that closes in between
 * therefore keeps its record until the result arrives.
 */
#include "AccountServer.h"

#include <algorithm>

#include "CampaignDesk.h"
#include "Incoming.h"
#include "Outgoing.h"
#include "account/AccountNames.h"
#include "account/CorpsRules.h"
#include "net/Sm_r.h"

namespace mfserver {

using namespace net;

namespace {
// These values are the first field of the account result, so renumbering them changes what the
// client reads.
constexpr int32_t kAccepted = 0;
constexpr int32_t kWrongPassword = 1;
constexpr int32_t kRefused = 2;    // try again later
constexpr int32_t kBadFormat = 3;  // a name or password that breaks the rules
}  // namespace

AccountServer::AccountServer(const ServerSettings& settings, const GameContent& content, Database& db,
                             Transport& transport, LoginTickets& tickets, PasswordHasher& hasher,
                             int gamePort)
    : settings_(settings), content_(content), db_(db), transport_(transport), tickets_(tickets),
      hasher_(hasher), gamePort_(gamePort), guard_(settings) {}

void AccountServer::OnOpen(ConnId id, const std::string& address, int64_t nowMs) {
  Conn& c = conns_[id];
  c.openedMs = nowMs;
  c.address = address;
}

// OnHashDone finds the record by its id and lowers the address's count from it. Erased here during
// a check, the record would be missing then and the count would stay raised for good.
void AccountServer::OnClosed(ConnId id) {
  auto it = conns_.find(id);
  if (it == conns_.end()) return;
  // A check under way keeps counting for its address until its result is in.
  if (it->second.checking)
    it->second.gone = true;
  else
    conns_.erase(it);
}

// Time runs from the opening, not from the last frame, so sending more frames gains nothing. With
// a limit of 30000, a connection opened at 5000 is closed by the first call after 35000, unless a
// check is under way.
void AccountServer::DropIdle(int64_t nowMs) {
  for (const auto& [id, c] : conns_)
    if (!c.checking && nowMs - c.openedMs > settings_.preLoginIdleMs) transport_.Close(id);
  guard_.Forget(nowMs);
}

void AccountServer::Reply(ConnId id, int32_t status) {
  Out o(ToClient::kAccountResult);
  o.w.WriteBuff32(status);
  o.SendTo(transport_, id);
  if (status != kAccepted) transport_.Close(id);
}

// The notice must go first, because Reply closes the connection after any status other than
// kAccepted.
void AccountServer::RefuseFor(ConnId id, const std::string& why) {
  NoticeMessage(false, why).SendTo(transport_, id);
  Reply(id, kRefused);
}

PlayerStart AccountServer::NewPlayerStart() const {
  PlayerStart start;
  for (const StartMoney& m : settings_.startMoney) start.money.emplace_back(m.kind, m.amount);
  // An empty title means that no welcome mail is set.
  if (!settings_.welcomeMail.title.empty()) start.mail.push_back(settings_.welcomeMail);
  start.heroIds = content_.StartHeroes(settings_.startHeroCount);
  // Fills up a short hero list from the fallback ids. If 5 are wanted, 3 were found and the
  // fallbacks are 7, 9 and 11 with 7 already held, 9 and 11 are added. The list stays short when
  // the fallbacks run out.
  for (size_t i = 0; static_cast<int>(start.heroIds.size()) < settings_.startHeroCount &&
                     i < settings_.fallbackHeroIds.size();
       ++i) {
    int32_t id = settings_.fallbackHeroIds[i];
    if (std::find(start.heroIds.begin(), start.heroIds.end(), id) == start.heroIds.end())
      start.heroIds.push_back(id);
  }
  // Corps 1 to 6, the heroes in the start corps.
  start.corpsIds = {settings_.startCorpsId};
  // The start corps already stands first and is skipped here so that it is not listed twice: a
  // start corps of 3 gives 3, 1, 2, 4, 5, 6.
  for (int32_t corps = corps_rules::kFirstCorps; corps <= corps_rules::kLastCorps; ++corps)
    if (corps != settings_.startCorpsId) start.corpsIds.push_back(corps);
  start.territories = StartTerritories(settings_.campaign, content_.campaign);
  return start;
}

void AccountServer::OnFrame(ConnId id, const uint8_t* frame, size_t length, int64_t nowMs) {
  auto it = conns_.find(id);
  if (it == conns_.end()) return;
  Conn& c = it->second;
  Sm_r r(frame, length);
  // The frame's first two bytes are skipped; the type is the 16-bit value after them, and the body
  // follows it.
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
  if (type == ToServer::kAccountCheck) CheckAccount(id, c, r, nowMs);
  // Other requests are ignored.
}

// Everything that can refuse comes before the count is raised and the job submitted, so a refusal
// has nothing to undo. Each way out wipes the password.
void AccountServer::CheckAccount(ConnId id, Conn& c, Sm_r& r, int64_t nowMs) {
  std::string name, password;
  const TextRead nameRead = ReadWholeString(r, name);
  const TextRead passwordRead = ReadWholeString(r, password);
  if (nameRead == TextRead::kFailed || passwordRead == TextRead::kFailed) {
    WipeString(password);
    return transport_.Close(id);
  }
  // A second request is dropped without a reply. Letting it through would overwrite the name and
  // account id that the pending result is judged by, and count the address twice.
  if (c.checking) {
    WipeString(password);
    return;  // one check at a time
  }
  if (!c.versionOk) {
    WipeString(password);
    return Reply(id, kRefused);
  }
  if (nameRead == TextRead::kHasNul || passwordRead == TextRead::kHasNul) {
    WipeString(password);
    return Reply(id, kBadFormat);
  }
  auto account = db_.FindAccount(name);
  // Asked before any hashing is paid for; a name without an account is passed as account 0.
  if (const int64_t wait = guard_.WaitMs(c.address, account ? account->id : 0, nowMs); wait > 0) {
    WipeString(password);
    return RefuseFor(id, "Too many failed logins. Try again in " + std::to_string(SecondsToWait(wait)) + " s.");
  }
  // A limit of 0 or less turns this check off. With a limit of 2, a third check from the address
  // is refused while two are under way.
  if (settings_.checksPerAddress > 0 && Checking(c.address) >= settings_.checksPerAddress) {
    WipeString(password);
    return RefuseFor(id, "Too many logins at once from your address. Try again in a few seconds.");
  }
  HashJob job;
  job.token = id;
  job.source = c.address;
  // The length and character rules apply only to new accounts, so an existing one can still sign
  // in after the limits are tightened.
  if (account) {
    job.kind = HashJob::kVerify;
    job.storedHash = account->passwordHash;
  } else {
    const bool nameOk = account_names::IsAcceptableName(name, settings_.minNameBytes, settings_.maxNameBytes);
    const bool passwordOk = password.size() >= settings_.minPasswordBytes &&
                            password.size() <= settings_.maxPasswordBytes;
    if (!nameOk || !passwordOk) {
      WipeString(password);
      return Reply(id, kBadFormat);
    }
    job.kind = HashJob::kCreate;
  }
  job.password = std::move(password);
  // A moved-from string may still hold its characters, above all a short one, so it is wiped as
  // well.
  WipeString(password);
  c.checking = true;
  c.name = name;
  c.accountId = account ? account->id : 0;
  ++checking_[c.address];
  hasher_.Submit(std::move(job));
}

// OnHashDone erases an address whose count falls to 0, so a missing entry means no checks under
// way.
int AccountServer::Checking(const std::string& address) const {
  auto it = checking_.find(address);
  return it == checking_.end() ? 0 : it->second;
}

void AccountServer::OnHashDone(HashJob& job, int64_t nowMs) {
  auto it = conns_.find(job.token);
  if (it == conns_.end()) return;
  Conn& c = it->second;
  // The flag and the count are settled before any of the returns below, so the address gets its
  // place back even if the client has left.
  c.checking = false;
  if (auto n = checking_.find(c.address); n != checking_.end() && --n->second <= 0) checking_.erase(n);
  const ConnId id = job.token;
  if (job.kind == HashJob::kVerify) {
    // The result counts even when the client did not wait for it.
    auto account = db_.FindAccount(c.name);
    // The account is looked up again because it may have changed since the job was submitted; the
    // id must still be the one whose hash was checked.
    const bool right = job.ok && account && account->id == c.accountId;
    if (right)
      guard_.Succeeded(c.address, c.accountId, nowMs);
    else
      guard_.Failed(c.address, c.accountId, nowMs);
    if (c.gone) return void(conns_.erase(it));
    return right ? Accept(id, c.accountId, nowMs) : Reply(id, kWrongPassword);
  }
  // Nobody waits for this new account, so it is not created. The erase comes last, since c refers
  // into the record.
  if (c.gone) {
    WipeString(job.newHash);
    return void(conns_.erase(it));
  }
  if (!job.ok) return Reply(id, kRefused);
  const int32_t accountId = db_.CreateAccount(c.name, job.newHash, NewPlayerStart());
  WipeString(job.newHash);
  // A name taken by another client during the hashing, or a failed write.
  if (accountId == 0) return Reply(id, kRefused);
  // The new id is passed because c.accountId is still 0 for a created account.
  guard_.Succeeded(c.address, accountId, nowMs);
  Accept(id, accountId, nowMs);
}

bool AccountServer::Accepted(ConnId id) const {
  auto it = conns_.find(id);
  return it != conns_.end() && it->second.accepted;
}

// Sends the ticket, then where to use it, and leaves the connection open; DropIdle closes it later
// if the client does not.
void AccountServer::Accept(ConnId id, int32_t accountId, int64_t nowMs) {
  if (auto it = conns_.find(id); it != conns_.end()) it->second.accepted = true;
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
