/*
 * Sorts each incoming request into a limit kind and lets it through only if the account's window
 * for that kind still has room. Admit and AdmitInvitationTo both end in Take, which charges one
 * account's record and, on refusal, may send a notice to a session of the same or another account.
 * Forget clears the shared record map once neither a window nor a notice interval needs an entry.
 */
#include "RequestLimits.h"

#include <string>

#include "CorpsRequests.h"
#include "monarch/MonarchWire.h"
#include "net/MessageNumber.h"

namespace mfserver {

using namespace net;

LimitKind LimitOf(uint16_t request) {
  if (CorpsRequests::Handles(request)) return LimitKind::kDatabase;
  switch (request) {
    case ToServer::kChatLine:
      return LimitKind::kChat;
    case ToServer::kInvitePlayer:
      return LimitKind::kInvitation;
    case ToServer::kSetMasterName:
    case ToServer::kSaveCorpsHeroes:
    case ToServer::kVipRequest:
    case ToServer::kMailListRequest:
    case ToServer::kMailAction:
    case ToServer::kCreateClassTreasure:
    case ToServer::kBuyClassTreasure:
    case ToServer::kBuyVip:
    case ToServer::kRankingRequest0:
    case ToServer::kRankingRequest1:
    case ToServer::kRankingRequest2:
    case ToServer::kRankingRequest3:
    case ToServer::kRankingRequest4:
    case ToServer::kSandboxPurchase:
    case ToServer::kCreateMonarchRoom:
      return LimitKind::kDatabase;
    default:
      // The monarch campaign's and the hegemonies' requests read and write the database.
      return MonarchRequest::ValueCount(request) >= 0 ? LimitKind::kDatabase : LimitKind::kNone;
  }
}

namespace {

struct LimitText {
  // A pointer to member, so Take and Forget read the limit from the live settings at each use
  // instead of a copy.
  RateLimit ServerSettings::*limit;
  const char* refusal;
};

// By LimitKind.
const LimitText kLimitTexts[] = {
    {&ServerSettings::chatLines, "You are sending chat lines too fast: this one was not sent."},
    {&ServerSettings::invitationsSent, "You are sending invitations too fast: this one was not sent."},
    {&ServerSettings::invitationsReceived, "That player has been invited too often just now: the invitation was not sent."},
    {&ServerSettings::databaseRequests, "Too many requests: this one was not answered."},
};

}  // namespace

bool RequestLimits::Take(LimitKind kind, int32_t counted, const Session& told, int64_t nowMs) {
  // The kind indexes both kLimitTexts and the record's arrays, so kNone must not come here; Admit
  // filters it out first.
  const size_t k = static_cast<size_t>(kind);
  const RateLimit& limit = settings_.*kLimitTexts[k].limit;
  RateWindow& window = records_[counted].windows[k];
  if (window.Take(limit, nowMs)) return true;
  // This may insert a second record; `window` stays valid because std::map does not move its
  // elements.
  Record& r = records_[told.account];
  if (nowMs - r.lastNotice[k] >= settings_.noticeIntervalMs) {
    r.lastNotice[k] = nowMs;
    sessions_.Notice(told, false,
                     std::string(kLimitTexts[k].refusal) + " Wait " + std::to_string(SecondsToWait(window.WaitMs(limit, nowMs))) + " s.");
  }
  return false;
}

bool RequestLimits::Admit(const Session& s, uint16_t request, int64_t nowMs) {
  const LimitKind kind = LimitOf(request);
  return kind == LimitKind::kNone || Take(kind, s.account, s, nowMs);
}

bool RequestLimits::AdmitInvitationTo(const Session& target, const Session& inviter, int64_t nowMs) {
  return Take(LimitKind::kInvited, target.account, inviter, nowMs);
}

void RequestLimits::Forget(int64_t nowMs) {
  // An account refused moments ago is kept too, since a new record would let the next notice out
  // early.
  std::erase_if(records_, [&](const auto& e) {
    const Record& r = e.second;
    for (size_t k = 0; k < kLimits; ++k)
      if (nowMs - r.lastNotice[k] < settings_.noticeIntervalMs ||
          !r.windows[k].Forgotten(settings_.*kLimitTexts[k].limit, nowMs))
        return false;
    return true;
  });
}

}  // namespace mfserver
