#include "FrameSplitter.h"

namespace mfserver {

FrameSplitter::Result FrameSplitter::Feed(const uint8_t* data, size_t size,
                                          const std::function<bool(const uint8_t*, size_t)>& onFrame) {
  pending_.insert(pending_.end(), data, data + size);
  size_t start = 0;
  Result result = Result::kOk;
  while (pending_.size() - start >= 2) {
    const uint8_t* p = pending_.data() + start;
    size_t length = static_cast<size_t>(p[0]) | (static_cast<size_t>(p[1]) << 8);
    if (length < 2 || length == 3) {
      result = Result::kMalformed;
      break;
    }
    if (length > pending_.size() - start) break;
    if (length > 2 && !onFrame(p, length)) {
      result = Result::kStopped;
      break;
    }
    start += length;
  }
  if (result != Result::kOk)
    pending_.clear();
  else
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(start));
  return result;
}

}  // namespace mfserver
