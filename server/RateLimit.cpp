/*
 * Judges a new event by the oldest time kept: Take asks WaitMs and records the event only when the
 * wait is zero.
 */
#include "RateLimit.h"

#include <algorithm>

namespace mfserver {

bool RateWindow::Take(const RateLimit& limit, int64_t nowMs) {
  if (limit.Unlimited()) return true;
  if (WaitMs(limit, nowMs) > 0) return false;
  Record(limit, nowMs);
  return true;
}

void RateWindow::Record(const RateLimit& limit, int64_t nowMs) {
  if (limit.Unlimited()) return;
  const size_t count = static_cast<size_t>(limit.count);
  if (times_.size() < count) {
    times_.push_back(nowMs);
    return;
  }
  times_[oldest_] = nowMs;
  oldest_ = (oldest_ + 1) % times_.size();
}

int64_t RateWindow::WaitMs(const RateLimit& limit, int64_t nowMs) const {
  if (limit.Unlimited() || times_.size() < static_cast<size_t>(limit.count)) return 0;
  // With 3 events per 1000 ms at 0, 400 and 900, a fourth at 950 must wait 50 ms.
  return std::max<int64_t>(0, times_[oldest_] + limit.windowMs - nowMs);
}

bool RateWindow::Forgotten(const RateLimit& limit, int64_t nowMs) const {
  if (times_.empty() || limit.Unlimited()) return true;
  // The newest time sits just before oldest_, wrapping round; while the ring fills, that is the
  // last element.
  const int64_t newest = times_[(oldest_ + times_.size() - 1) % times_.size()];
  return nowMs - newest >= limit.windowMs;
}

int64_t SecondsToWait(int64_t waitMs) { return std::max<int64_t>(1, (waitMs + 999) / 1000); }

}  // namespace mfserver
