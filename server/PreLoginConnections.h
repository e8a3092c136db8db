// The connections that have not logged in yet, counted by source address,
// so that one address cannot fill the connection limit: each address may
// hold a limited number of them (both ports together).
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Transport.h"

namespace mfserver {

class PreLoginConnections {
 public:
  explicit PreLoginConnections(int perAddress) : perAddress_(perAddress) {}
  // Counts the new connection; false (nothing counted) when its address
  // already holds its share.
  bool Admit(ConnId id, const std::string& address);
  // The connection logged in, or closed: it no longer counts.
  void Release(ConnId id);
  bool Counts(ConnId id) const { return addressOf_.count(id) != 0; }
  int HeldBy(const std::string& address) const;

 private:
  int perAddress_;
  std::map<ConnId, std::string> addressOf_;
  std::map<std::string, int> held_;
};

}  // namespace mfserver
