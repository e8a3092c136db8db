// What the request handlers need from the network: send a finished frame to a
// connection and close one. The event loop implements it over sockets; tests
// and the fuzz target implement it in memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mfserver {

using ConnId = uint64_t;  // unique for the life of the process, never reused

enum class PortKind { kAccount, kGame };

class Transport {
 public:
  virtual ~Transport() = default;
  // Queues the bytes; a connection whose queue grows past its limit is dropped.
  virtual void Send(ConnId id, const void* data, size_t size) = 0;
  // Closes after the queued output has been written (or given up on).
  virtual void Close(ConnId id) = 0;
  // The bytes queued for the connection and not written yet (0 for one
  // that is gone).
  virtual size_t Unsent(ConnId id) const = 0;
};

}  // namespace mfserver
