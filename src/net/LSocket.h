#pragma once

#include "net/ClientNewsManager.h"
#include "net/FrameAssembly.h"

// Time limits of a connection attempt, in milliseconds.
struct ConnectLimits {
    int resolveMs = 3000;
    int connectMs = 3000;
};

// The client's one TCP connection: connects with bounded waiting, receives
// without blocking and cuts the stream into frames, sends whole buffers.
// What happens is reported to the event queue given to NewSocket: kind 1
// connected, kind 2 one whole frame, kind 3 closed.
class LSocket {
public:
    enum ConnectResult { kConnected = 0, kNotResolved = 1, kNoSocket = 2, kConnectFailed = 3 };

    LSocket() = default;
    ~LSocket();
    LSocket(const LSocket&) = delete;
    LSocket& operator=(const LSocket&) = delete;

    void SetLimits(const ConnectLimits& limits) { limits_ = limits; }

    // Connects to host:port. On success reports kind 1 and returns 0. On failure
    // returns 1, 2 or 3 and reports nothing yet: the next Run reports kind 3, so
    // a failed attempt is seen as a closed connection on the next pump step.
    // A connection still held is dropped first, without a report.
    int NewSocket(const char* host, int port, ClientNewsManager* events);
    // One non-blocking receive step: at most one read.
    void Run();
    // Sends all `length` bytes, waiting 100 microseconds whenever the system
    // buffer is full. Returns `length`, or 0 after closing on an error.
    unsigned stoc_write(const char* data, unsigned length);
    // If a socket is held (or a failed attempt is pending): closes it and reports kind 3.
    void CloseSocket();

    // Closes without a report and forgets any pending bytes or failed attempt.
    void Abandon();

    bool IsConnected() const { return socket_ >= 0; }
    int GetSocket() const { return socket_; }
    unsigned GetPending() const { return assembly_.Pending(); }

private:
    enum class State { Idle, Connected, Failed };

    void Report(unsigned kind, const char* data = nullptr, unsigned length = 0);
    int Fail(int result);

    ClientNewsManager* events_ = nullptr;
    FrameAssembly assembly_;
    int socket_ = -1; // -1: no socket held
    State state_ = State::Idle;
    ConnectLimits limits_;
};
