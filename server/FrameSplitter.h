// Cuts a received byte stream into frames: a 16-bit little-endian length
// (header included) starts every frame; a 2-byte frame is a keep-alive and is
// dropped. A length below 2, or a frame too short for its type, is a fault of
// the peer. Frames are taken one at a time, so that the reader decides how
// many it handles now; the splitter never holds more than one largest frame
// (kConnectionInputLimit bytes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mfserver {

class FrameSplitter {
 public:
  enum class Result { kFrame, kNeedMore, kMalformed };

  // How many bytes may be appended now: 0 while a whole frame waits to be
  // taken, otherwise what is left of the input limit.
  size_t Room() const;
  void Append(const uint8_t* data, size_t size);
  // The next whole frame (valid until the next Append or Next), kNeedMore
  // when the bytes do not hold one yet, or kMalformed; keep-alives are
  // skipped. After kMalformed the stream cannot be read on.
  Result Next(const uint8_t*& frame, size_t& length);
  // Whether bytes of an unfinished frame are waiting.
  bool HasPartial() const { return start_ < pending_.size(); }
  // Whether a whole frame waits to be taken.
  bool HasFrame() const;

 private:
  // Length of the frame at the start, 0 when not known yet, 1 when malformed.
  size_t FrontLength() const;
  std::vector<uint8_t> pending_;
  size_t start_ = 0;  // first byte not taken yet
};

}  // namespace mfserver
