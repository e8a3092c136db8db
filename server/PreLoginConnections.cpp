/*
 * Admit records which address a connection counts against, so that Release needs just the id and
 * does nothing for one already released.
 */
#include "PreLoginConnections.h"

namespace mfserver {

bool PreLoginConnections::Admit(ConnId id, const std::string& address) {
  int& held = held_[address];
  // Zero or a negative limit turns the check off.
  if (perAddress_ > 0 && held >= perAddress_) return false;
  ++held;
  addressOf_[id] = address;
  return true;
}

void PreLoginConnections::Release(ConnId id) {
  auto it = addressOf_.find(id);
  if (it == addressOf_.end()) return;
  auto h = held_.find(it->second);
  if (h != held_.end() && --h->second <= 0) held_.erase(h);
  addressOf_.erase(it);
}

int PreLoginConnections::HeldBy(const std::string& address) const {
  auto it = held_.find(address);
  return it == held_.end() ? 0 : it->second;
}

}  // namespace mfserver
