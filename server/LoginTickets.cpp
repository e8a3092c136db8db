/*
 * Keeps outstanding tickets in memory, keyed by their text, until they are redeemed or dropped as
 * expired.
 */
#include "LoginTickets.h"

#include <sodium.h>

namespace mfserver {

std::string LoginTickets::Issue(int32_t accountId, int64_t nowMs) {
  unsigned char raw[32];
  randombytes_buf(raw, sizeof raw);
  // Two digits a byte and the closing zero make 65 characters.
  char hex[sizeof raw * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, raw, sizeof raw);
  std::string ticket(hex);
  tickets_[ticket] = Entry{accountId, nowMs + lifetimeMs_};
  return ticket;
}

int32_t LoginTickets::Redeem(const std::string& ticket, int64_t nowMs) {
  auto it = tickets_.find(ticket);
  if (it == tickets_.end()) return 0;
  Entry e = it->second;
  // The entry goes before its expiry is tested, so a late ticket is used up too.
  tickets_.erase(it);
  return nowMs < e.expiresMs ? e.accountId : 0;
}

void LoginTickets::DropExpired(int64_t nowMs) {
  for (auto it = tickets_.begin(); it != tickets_.end();)
    it = it->second.expiresMs <= nowMs ? tickets_.erase(it) : std::next(it);
}

}  // namespace mfserver
