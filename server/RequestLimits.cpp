#include "RequestLimits.h"

#include <string>

#include "net/MessageNumber.h"

namespace mfserver {

using namespace net;

LimitKind LimitOf(uint16_t request) {
  switch (request) {
    case ToServer::kChatLine:
      return LimitKind::kChat;
    case ToServer::kInvitePlayer:
      return LimitKind::kInvitation;
    case ToServer::kSetMasterName:
    case ToServer::kSaveCorpsHeroes:
    case ToServer::kVipRequest:
    case ToServer::kMailListRequest:
    case ToServer::kRankingRequest0:
    case ToServer::kRankingRequest1:
    case ToServer::kRankingRequest2:
    case ToServer::kRankingRequest3:
    case ToServer::kRankingRequest4:
      return LimitKind::kDatabase;
    default:
      return LimitKind::kNone;
  }
}

namespace {
enum Slot { kChatSlot, kInvitationSlot, kInvitedSlot, kDatabaseSlot };
}  // namespace

void RequestLimits::TellToWait(const Session& s, Record& r, int slot, const char* what, int64_t waitMs, int64_t nowMs) {
  if (nowMs - r.lastNotice[slot] < settings_.noticeIntervalMs) return;
  r.lastNotice[slot] = nowMs;
  sessions_.Notice(s, false, std::string(what) + " Wait " + std::to_string(SecondsToWait(waitMs)) + " s.");
}

bool RequestLimits::Admit(const Session& s, uint16_t request, int64_t nowMs) {
  const LimitKind kind = LimitOf(request);
  if (kind == LimitKind::kNone) return true;
  Record& r = records_[s.account];
  switch (kind) {
    case LimitKind::kChat:
      if (r.chat.Take(settings_.chatLines, nowMs)) return true;
      TellToWait(s, r, kChatSlot, "You are sending chat lines too fast: this one was not sent.",
                 r.chat.WaitMs(settings_.chatLines, nowMs), nowMs);
      return false;
    case LimitKind::kInvitation:
      if (r.invitations.Take(settings_.invitationsSent, nowMs)) return true;
      TellToWait(s, r, kInvitationSlot, "You are sending invitations too fast: this one was not sent.",
                 r.invitations.WaitMs(settings_.invitationsSent, nowMs), nowMs);
      return false;
    case LimitKind::kDatabase:
      if (r.database.Take(settings_.databaseRequests, nowMs)) return true;
      TellToWait(s, r, kDatabaseSlot, "Too many requests: this one was not answered.",
                 r.database.WaitMs(settings_.databaseRequests, nowMs), nowMs);
      return false;
    case LimitKind::kNone:
      break;
  }
  return true;
}

bool RequestLimits::AdmitInvitationTo(const Session& target, const Session& inviter, int64_t nowMs) {
  Record& t = records_[target.account];
  if (t.invited.Take(settings_.invitationsReceived, nowMs)) return true;
  TellToWait(inviter, records_[inviter.account], kInvitedSlot,
             "That player has been invited too often just now: the invitation was not sent.",
             t.invited.WaitMs(settings_.invitationsReceived, nowMs), nowMs);
  return false;
}

void RequestLimits::Forget(int64_t nowMs) {
  std::erase_if(records_, [&](const auto& e) {
    const Record& r = e.second;
    for (int64_t at : r.lastNotice)
      if (nowMs - at < settings_.noticeIntervalMs) return false;
    return r.chat.Forgotten(settings_.chatLines, nowMs) &&
           r.invitations.Forgotten(settings_.invitationsSent, nowMs) &&
           r.invited.Forgotten(settings_.invitationsReceived, nowMs) &&
           r.database.Forgotten(settings_.databaseRequests, nowMs);
  });
}

}  // namespace mfserver
