// Building server messages: a plain frame (command header, then the body)
// written with the client's codec, and the small helpers the handlers share.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Transport.h"
#include "net/MessageNumber.h"
#include "net/Sm_w.h"

namespace mfserver {

// The largest frame; messages whose size is not known in advance use it.
inline constexpr int kMessageCapacity = 65535;

// Capacity for a body of at most `bytes` (the writer needs one byte to spare).
inline int Fit(size_t bytes) { return bytes + 16 < kMessageCapacity ? static_cast<int>(bytes + 16) : kMessageCapacity; }

class Out {
 public:
  explicit Out(net::MessageNumber type, int capacity = 256)
      : writer_(std::make_unique<Sm_w>(capacity)), w(*writer_) {
    w.CreateCommand(type);
  }
  Out(Out&& other) noexcept : writer_(std::move(other.writer_)), w(*writer_) {}
  Out& operator=(Out&&) = delete;

 private:
  std::unique_ptr<Sm_w> writer_;  // the codec's writer is not movable

 public:
  Sm_w& w;
  const void* Data() const { return w.GetBuff(); }
  size_t Size() const { return w.GetLen(); }
  void SendTo(Transport& t, ConnId id) const { t.Send(id, Data(), Size()); }
};

// A notice box for the player (100 green for good news, 101 red for a
// refusal); the client shows it on any screen, the login screens included.
// Some screens react to the code (307: new samsara candidates).
Out NoticeMessage(bool good, std::string_view text, int32_t code = 0);

}  // namespace mfserver
