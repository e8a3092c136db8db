// Login tickets: the account server hands one to a client whose account check
// passed; the game server takes it back once. A ticket is 32 random bytes in
// hexadecimal, valid for a limited time, and usable a single time.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace mfserver {

class LoginTickets {
 public:
  explicit LoginTickets(int64_t lifetimeMs) : lifetimeMs_(lifetimeMs) {}
  std::string Issue(int32_t accountId, int64_t nowMs);
  // The account of a valid ticket (which is used up), or 0.
  int32_t Redeem(const std::string& ticket, int64_t nowMs);
  void DropExpired(int64_t nowMs);
  size_t Count() const { return tickets_.size(); }

 private:
  struct Entry {
    int32_t accountId;
    int64_t expiresMs;
  };
  int64_t lifetimeMs_;
  std::map<std::string, Entry> tickets_;
};

}  // namespace mfserver
