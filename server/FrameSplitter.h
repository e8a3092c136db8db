// Cuts a received byte stream into frames: a 16-bit little-endian length
// (header included) starts every frame; a 2-byte frame is a keep-alive and is
// dropped. A length below 2, or a frame too short for its type, is a fault of
// the peer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace mfserver {

class FrameSplitter {
 public:
  enum class Result { kOk, kMalformed, kStopped };

  // Appends the bytes and hands each complete frame to onFrame, which returns
  // false to stop (the connection went away). Bytes of an incomplete frame
  // stay for the next call.
  Result Feed(const uint8_t* data, size_t size,
              const std::function<bool(const uint8_t* frame, size_t length)>& onFrame);
  // Whether bytes of an unfinished frame are waiting.
  bool HasPartial() const { return !pending_.empty(); }

 private:
  std::vector<uint8_t> pending_;
};

}  // namespace mfserver
