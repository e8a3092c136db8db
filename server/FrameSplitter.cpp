/*
 * Received bytes collect in one buffer, and frames are handed out as pointers into it while an
 * index moves past them, so taking a frame copies nothing. The reader asks for the room, appends
 * at most that much, then takes frames until more bytes are needed. Appending first shifts the
 * unfinished rest to the front, which ends the life of frames handed out before.
 */
#include "FrameSplitter.h"

#include <cstring>

#include "Settings.h"

namespace mfserver {

namespace {
// A buffer that held a large frame is given back once it is empty.
constexpr size_t kKeptCapacity = 4096;
}  // namespace

size_t FrameSplitter::FrontLength() const {
  if (pending_.size() - start_ < 2) return 0;
  const uint8_t* p = pending_.data() + start_;
  const size_t length = static_cast<size_t>(p[0]) | (static_cast<size_t>(p[1]) << 8);
  // No real length is 1, so 1 can mark a malformed frame. A length of 3 would cut the two-byte
  // type in half.
  return length < 2 || length == 3 ? 1 : length;
}

bool FrameSplitter::HasFrame() const {
  const size_t length = FrontLength();
  return length > 1 && length <= pending_.size() - start_;
}

size_t FrameSplitter::Room() const {
  if (HasFrame()) return 0;
  const size_t held = pending_.size() - start_;
  return held < kConnectionInputLimit ? kConnectionInputLimit - held : 0;
}

void FrameSplitter::Append(const uint8_t* data, size_t size) {
  if (start_ > 0) {
    // Move the unfinished frame to the front; it is smaller than a frame.
    const size_t held = pending_.size() - start_;
    std::memmove(pending_.data(), pending_.data() + start_, held);
    pending_.resize(held);
    start_ = 0;
  }
  pending_.insert(pending_.end(), data, data + size);
}

FrameSplitter::Result FrameSplitter::Next(const uint8_t*& frame, size_t& length) {
  for (;;) {
    const size_t n = FrontLength();
    if (n == 1) return Result::kMalformed;
    if (n == 0 || n > pending_.size() - start_) break;
    const uint8_t* p = pending_.data() + start_;
    start_ += n;
    if (n == 2) continue;  // keep-alive
    frame = p;
    length = n;
    return Result::kFrame;
  }
  if (start_ == pending_.size()) {
    start_ = 0;
    pending_.clear();
    if (pending_.capacity() > kKeptCapacity) pending_.shrink_to_fit();
  }
  return Result::kNeedMore;
}

}  // namespace mfserver
