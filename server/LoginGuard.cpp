/*
 * Failed checks are recorded in rate windows, one per address and one per account, and the longer
 * wait of those that apply counts. A success puts the address on the account's short list of
 * trusted ones, which exempts it from the account's window but not from its own. The caller
 * supplies the clock, asks WaitMs before a check and reports the outcome after it.
 */
#include "LoginGuard.h"

#include <algorithm>

namespace mfserver {

bool LoginGuard::Trusted(const std::string& address, int32_t accountId, int64_t nowMs) const {
  auto it = trusted_.find(accountId);
  if (it == trusted_.end()) return false;
  for (const auto& [from, at] : it->second)
    if (from == address && nowMs - at < settings_.trustedAddressMs) return true;
  return false;
}

int64_t LoginGuard::WaitMs(const std::string& address, int32_t accountId, int64_t nowMs) const {
  int64_t wait = 0;
  if (auto it = byAddress_.find(address); it != byAddress_.end())
    wait = it->second.WaitMs(settings_.failedChecksPerAddress, nowMs);
  // Account 0 has no window of its own, so guesses at unknown names count by address alone.
  if (accountId && !Trusted(address, accountId, nowMs))
    if (auto it = byAccount_.find(accountId); it != byAccount_.end())
      wait = std::max(wait, it->second.WaitMs(settings_.failedChecksPerAccount, nowMs));
  return wait;
}

void LoginGuard::Failed(const std::string& address, int32_t accountId, int64_t nowMs) {
  byAddress_[address].Record(settings_.failedChecksPerAddress, nowMs);
  // A player who mistypes his own password counts against his address only.
  if (accountId && !Trusted(address, accountId, nowMs))
    byAccount_[accountId].Record(settings_.failedChecksPerAccount, nowMs);
}

void LoginGuard::Succeeded(const std::string& address, int32_t accountId, int64_t nowMs) {
  auto& list = trusted_[accountId];
  auto known = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.first == address; });
  // Taking the address out and adding it at the end keeps the list in order of last login, so the
  // one dropped below is the one unused for longest.
  if (known != list.end()) list.erase(known);
  list.emplace_back(address, nowMs);
  if (list.size() > kTrustedPerAccount) list.pop_front();
}

void LoginGuard::Forget(int64_t nowMs) {
  std::erase_if(byAddress_, [&](const auto& e) { return e.second.Forgotten(settings_.failedChecksPerAddress, nowMs); });
  std::erase_if(byAccount_, [&](const auto& e) { return e.second.Forgotten(settings_.failedChecksPerAccount, nowMs); });
  for (auto it = trusted_.begin(); it != trusted_.end();) {
    // This is the reverse of the test in Trusted, so an entry goes exactly when it stops counting.
    std::erase_if(it->second, [&](const auto& e) { return nowMs - e.second >= settings_.trustedAddressMs; });
    it = it->second.empty() ? trusted_.erase(it) : std::next(it);
  }
}

}  // namespace mfserver
