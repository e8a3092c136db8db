#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "net/ClientNewsManager.h"
#include "net/FrameAssembly.h"

class HostLookup;

// Time limits of a connection, in milliseconds.
struct ConnectLimits {
    int resolveMs = 3000; // the name lookup
    int connectMs = 3000; // the answer to the connection request
    int sendMs = 5000;    // one whole send
};

// Why the last connection attempt or connection ended.
enum class CloseReason {
    None,        // closed by the client itself or by the peer in order
    Refused,     // the host answered that nothing listens on the port
    TimedOut,    // no answer within the time limit (lookup or connect)
    UnknownHost, // the name does not resolve (or the address is not valid)
    SendStalled, // a send could not complete within its deadline
    Failed,      // any other error of the connection
};

// The client's one TCP connection. Nothing in it holds the caller: the name
// lookup runs on a helper thread, the connection request is non-blocking,
// and both are carried on by Run, once per frame, within their time limits.
// It receives without blocking and cuts the stream into frames, and sends
// whole buffers within a deadline. What happens is reported to the event
// queue given to NewSocket: kind 1 connected, kind 2 one whole frame, kind 3
// closed (with CloseReason telling why).
class LSocket {
public:
    enum StartResult { kStarted = 0, kNotResolved = 1, kNoSocket = 2 };

    LSocket();
    ~LSocket();
    LSocket(const LSocket&) = delete;
    LSocket& operator=(const LSocket&) = delete;

    void SetLimits(const ConnectLimits& limits) { limits_ = limits; }

    // Starts connecting to host:port and returns kStarted; the outcome is
    // reported by a later Run (kind 1, or kind 3 with the reason). A bad port
    // or empty host returns kNotResolved, and the next Run reports kind 3.
    // A connection still held is dropped first, without a report.
    int NewSocket(const char* host, int port, ClientNewsManager* events);
    // One step: carries the attempt on, or at most one non-blocking read.
    void Run();
    // Sends all `length` bytes, waiting 100 microseconds whenever the system
    // buffer is full, for at most the send limit. Returns `length`, or 0 after
    // closing (reason SendStalled, or Failed on an error).
    unsigned stoc_write(const char* data, unsigned length);
    // If a socket is held (or an attempt is under way or failed): closes it and reports kind 3.
    void CloseSocket();

    // Closes without a report and forgets any pending bytes or attempt.
    void Abandon();

    bool IsConnected() const { return state_ == State::Connected; }
    bool IsConnecting() const { return state_ == State::Resolving || state_ == State::Connecting; }
    int GetSocket() const { return socket_; }
    unsigned GetPending() const { return assembly_.Pending(); }
    // Every byte read from the connection held now (0 when none), whole
    // frames or not.
    std::uint64_t GetReceived() const { return received_; }
    // Why the last connection ended; None while one is under way or open.
    CloseReason GetCloseReason() const { return reason_; }

private:
    enum class State { Idle, Resolving, Connecting, Connected, Failed };
    using Clock = std::chrono::steady_clock;

    void Report(unsigned kind, const char* data = nullptr, unsigned length = 0);
    void Fail(CloseReason reason);
    void RunResolving();
    void RunConnecting();
    void BeginConnect(const void* address);
    void RunReceive();

    ClientNewsManager* events_ = nullptr;
    FrameAssembly assembly_;
    int socket_ = -1; // -1: no socket held
    std::uint64_t received_ = 0;
    int port_ = 0;
    State state_ = State::Idle;
    CloseReason reason_ = CloseReason::None;
    ConnectLimits limits_;
    std::unique_ptr<HostLookup> lookup_;
    Clock::time_point deadline_;
};
