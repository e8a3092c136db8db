// Failed password checks, by source address and by account, so that guessing
// is slowed down without locking real players out:
// - an address with too many failed checks in the window must wait;
// - an account with too many failed checks from addresses that have not
//   logged into it lately makes those addresses wait, while the addresses
//   its player logged in from (trusted for a while) go on as before.
// Nothing is kept on disk: a restart forgets it.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "RateLimit.h"
#include "Settings.h"

namespace mfserver {

class LoginGuard {
 public:
  explicit LoginGuard(const ServerSettings& settings) : settings_(settings) {}

  // How long the address must wait before it may check the account's
  // password (0: it may now). accountId 0 is an account that does not exist.
  int64_t WaitMs(const std::string& address, int32_t accountId, int64_t nowMs) const;
  void Failed(const std::string& address, int32_t accountId, int64_t nowMs);
  void Succeeded(const std::string& address, int32_t accountId, int64_t nowMs);
  // Drops what no longer counts.
  void Forget(int64_t nowMs);

 private:
  bool Trusted(const std::string& address, int32_t accountId, int64_t nowMs) const;

  const ServerSettings& settings_;
  std::map<std::string, RateWindow> byAddress_;
  std::map<int32_t, RateWindow> byAccount_;
  // Addresses each account logged in from, with the time of the last login.
  static constexpr size_t kTrustedPerAccount = 4;
  std::map<int32_t, std::deque<std::pair<std::string, int64_t>>> trusted_;
};

}  // namespace mfserver
