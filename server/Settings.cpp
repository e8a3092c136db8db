/*
 * Splits one memory budget into a connection limit and an output queue limit for each connection,
 * and writes log lines.
 */
#include "Settings.h"

#include <algorithm>
#include <cstdio>

namespace mfserver {

int ServerSettings::ConnectionLimit() const {
  // With the defaults 512 MiB / 128 KiB gives 4096 connections, and OutputQueueLimit then leaves
  // each 64 KiB.
  const size_t fit = memoryBudget / (kConnectionInputLimit + kMinOutputQueueLimit);
  return static_cast<int>(std::clamp<size_t>(fit, 1, static_cast<size_t>(std::max(1, maxConnections))));
}

size_t ServerSettings::OutputQueueLimit() const {
  const size_t share = memoryBudget / static_cast<size_t>(ConnectionLimit());
  return std::max(kMinOutputQueueLimit, share > kConnectionInputLimit ? share - kConnectionInputLimit : 0);
}

void ServerSettings::Log(const std::string& line) const {
  if (log) return log(line);
  std::fprintf(stderr, "marchfold-server: %s\n", line.c_str());
}

}  // namespace mfserver
