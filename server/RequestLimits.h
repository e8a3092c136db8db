// The limits on what one player may ask of the game server: chat lines,
// invitations (sent, and received from everyone), and the requests that cost
// database work (rankings, names, corps saves, VIP and mail lists). A request
// over its limit is refused with a red notice that says how long to wait (at
// most one notice per limit and noticeIntervalMs, so that a flood of refused
// requests is not answered with a flood of notices); the connection stays.
// The records are kept by account, so that logging in again does not reset
// them, and dropped once their windows have passed.
#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "RateLimit.h"
#include "Sessions.h"
#include "Settings.h"

namespace mfserver {

// The limits; kInvited counts the invitations a player is shown.
enum class LimitKind { kChat, kInvitation, kInvited, kDatabase, kNone };
// The limit a request (by its number) falls under, kNone for most. A new
// request that costs database work belongs under kDatabase.
LimitKind LimitOf(uint16_t request);

class RequestLimits {
 public:
  RequestLimits(const ServerSettings& settings, Sessions& sessions) : settings_(settings), sessions_(sessions) {}

  // Whether the player's request may be served now; counts it if so, and
  // tells the player if not.
  bool Admit(const Session& s, uint16_t request, int64_t nowMs);
  // Whether the target may be shown one more invitation now (counted if so);
  // if not, the inviter is told.
  bool AdmitInvitationTo(const Session& target, const Session& inviter, int64_t nowMs);
  // Drops the records of players whose windows have all passed.
  void Forget(int64_t nowMs);

 private:
  static constexpr size_t kLimits = static_cast<size_t>(LimitKind::kNone);
  struct Record {
    std::array<RateWindow, kLimits> windows;
    std::array<int64_t, kLimits> lastNotice;
    Record() { lastNotice.fill(INT64_MIN / 2); }
  };
  // Counts an event of the kind in `counted`'s record; when it is over the
  // limit, tells `told` (unless he was told about this limit just now).
  bool Take(LimitKind kind, int32_t counted, const Session& told, int64_t nowMs);

  const ServerSettings& settings_;
  Sessions& sessions_;
  std::map<int32_t, Record> records_;
};

}  // namespace mfserver
