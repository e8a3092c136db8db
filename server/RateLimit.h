// Limits of the form "at most N events in any W milliseconds", and the record
// of one sender's events under such a limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mfserver {

struct RateLimit {
  int count = 0;         // 0: no limit
  int64_t windowMs = 0;
  bool Unlimited() const { return count <= 0 || windowMs <= 0; }
};

// The times of the last `count` events of one sender, oldest first in a ring:
// an event is within the limit when the event `count` places back is at
// least one window old.
class RateWindow {
 public:
  // Counts the event and returns true when it stays within the limit;
  // returns false (and counts nothing) otherwise.
  bool Take(const RateLimit& limit, int64_t nowMs);
  // Counts the event whether or not it stays within the limit.
  void Record(const RateLimit& limit, int64_t nowMs);
  // How long until one more event would stay within the limit (0: now).
  int64_t WaitMs(const RateLimit& limit, int64_t nowMs) const;
  // True when every counted event is a window old: the record can be dropped.
  bool Forgotten(const RateLimit& limit, int64_t nowMs) const;

 private:
  std::vector<int64_t> times_;
  size_t oldest_ = 0;  // index of the oldest time once the ring is full
};

// Whole seconds to tell a player who must wait waitMs (at least 1).
int64_t SecondsToWait(int64_t waitMs);

}  // namespace mfserver
