/*
 * Drives one TCP connection as a state machine that Run advances by one step per call, from
 * Resolving through Connecting to Connected. NewSocket takes the first resolving step itself,
 * while stoc_write sends synchronously between the calls of Run. A failure during set-up only
 * parks the state in Failed; the next Run or stoc_write turns that into the closed event. Once
 * connected, errors close the socket and queue the event at once.
 */
#include "net/LSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "net/HostResolve.h"

namespace {

constexpr useconds_t kSendRetryMicros = 100;

bool WouldBlock(int error) {
    return error == EAGAIN || error == EWOULDBLOCK;
}

bool SetNonBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL, 0);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

CloseReason ReasonOf(int error) {
    switch (error) {
    case ECONNREFUSED: return CloseReason::Refused;
    case ETIMEDOUT: return CloseReason::TimedOut;
    case EHOSTUNREACH:
    case ENETUNREACH:
    case EADDRNOTAVAIL: return CloseReason::UnknownHost;
    default: return CloseReason::Failed;
    }
}

} // namespace

LSocket::LSocket() = default;

LSocket::~LSocket() {
    Abandon();
}

// Leaves reason_ and events_ alone, so GetCloseReason still answers after a close.
void LSocket::Abandon() {
    if (socket_ >= 0) close(socket_);
    socket_ = -1;
    state_ = State::Idle;
    lookup_.reset();
    assembly_.Clear();
    received_ = 0;
}

void LSocket::Report(unsigned kind, const char* data, unsigned length) {
    if (events_ != nullptr) events_->Create(kind, socket_, data, length);
}

void LSocket::Fail(CloseReason reason) {
    Abandon();
    // Set after Abandon, which makes the state Idle; in Idle the next Run would do nothing and the
    // closed event would never be queued. The socket is gone by then, so that event carries socket
    // -1.
    state_ = State::Failed;
    reason_ = reason;
}

int LSocket::NewSocket(const char* host, int port, ClientNewsManager* events) {
    Abandon();
    events_ = events;
    reason_ = CloseReason::None;
    if (host == nullptr || *host == '\0' || port < 0 || port > 65535) {
        Fail(CloseReason::UnknownHost);
        return kNotResolved;
    }
    port_ = port;
    lookup_ = std::make_unique<HostLookup>(host);
    state_ = State::Resolving;
    deadline_ = Clock::now() + std::chrono::milliseconds(limits_.resolveMs);
    // A dotted address needs no lookup: the request goes out at once.
    RunResolving();
    // Only CloseReason::Failed, such as when socket() gives no descriptor, is told here as
    // kNoSocket. A refusal or an unreachable host met in this first step still returns kStarted
    // and is reported by the next Run.
    return state_ == State::Failed && reason_ == CloseReason::Failed ? kNoSocket : kStarted;
}

void LSocket::RunResolving() {
    in_addr address{};
    switch (lookup_->Poll(address)) {
    case HostLookup::State::Found: BeginConnect(&address); return;
    case HostLookup::State::NotFound: Fail(CloseReason::UnknownHost); return;
    case HostLookup::State::Pending:
        if (Clock::now() >= deadline_) Fail(CloseReason::TimedOut);
        return;
    }
}

void LSocket::BeginConnect(const void* address) {
    // The address points to a local of RunResolving, not into the lookup, so it stays valid after
    // this.
    lookup_.reset();
    socket_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket_ < 0 || !SetNonBlocking(socket_)) return Fail(CloseReason::Failed);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr = *static_cast<const in_addr*>(address);
    to.sin_port = htons(static_cast<uint16_t>(port_));
    state_ = State::Connecting;
    // The connect phase gets a fresh limit: with the defaults an attempt may take about 3000 +
    // 3000 = 6000 ms in all.
    deadline_ = Clock::now() + std::chrono::milliseconds(limits_.connectMs);
    // A non-blocking connect usually ends in EINPROGRESS, which leaves the state at Connecting for
    // RunConnecting to finish. EINTR is handled alike, because the attempt then goes on in the
    // background.
    if (connect(socket_, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) {
        state_ = State::Connected;
        Report(ClientNews::kConnected);
    } else if (errno != EINPROGRESS && errno != EINTR) {
        Fail(ReasonOf(errno));
    }
}

void LSocket::RunConnecting() {
    pollfd waiting{socket_, POLLOUT, 0};
    // A timeout of 0 makes poll return at once, so a pending attempt never holds the frame.
    const int ready = poll(&waiting, 1, 0);
    if (ready <= 0) {
        if (Clock::now() >= deadline_) Fail(CloseReason::TimedOut);
        return;
    }
    int error = 0;
    socklen_t size = sizeof error;
    // Readiness only says that the attempt is over; SO_ERROR says how it ended, with 0 for
    // success.
    if (getsockopt(socket_, SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
    if (error != 0) return Fail(ReasonOf(error));
    state_ = State::Connected;
    Report(ClientNews::kConnected);
}

void LSocket::CloseSocket() {
    if (state_ == State::Idle) return;
    // Reported before Abandon, which sets socket_ to -1, so the event still names the socket being
    // closed.
    Report(ClientNews::kClosed);
    Abandon();
}

void LSocket::Run() {
    switch (state_) {
    case State::Idle: return;
    case State::Failed: CloseSocket(); return;
    case State::Resolving: RunResolving(); return;
    case State::Connecting: RunConnecting(); return;
    case State::Connected: RunReceive(); return;
    }
}

void LSocket::RunReceive() {
    if (assembly_.FreeSize() == 0) {
        CloseSocket(); // cannot happen with valid frames; never read 0 bytes as end of stream
        return;
    }
    ssize_t n;
    do {
        n = recv(socket_, assembly_.FreeSpace(), assembly_.FreeSize(), 0);
    } while (n < 0 && errno == EINTR);
    if (n < 0 && WouldBlock(errno)) return;
    // An orderly end of stream (n == 0) skips this and leaves the reason at None.
    if (n < 0) reason_ = ReasonOf(errno);
    if (n <= 0) {
        CloseSocket(); // the peer closed the stream, or a read error
        return;
    }
    received_ += static_cast<std::uint64_t>(n);
    // The queue copies each frame during the callback, which is needed because Commit may then
    // move the remaining bytes over it.
    const auto result =
        assembly_.Commit(static_cast<unsigned>(n), [this](const char* frame, unsigned length) {
            Report(ClientNews::kFrame, frame, length);
        });
    // Frames cut before a bad length are already queued, so they precede the closed event.
    if (result != FrameAssembly::Result::Ok) CloseSocket();
}

unsigned LSocket::stoc_write(const char* data, unsigned length) {
    if (state_ != State::Connected) {
        // Nothing can be sent before the connection is up; a failed attempt
        // still pending is reported now.
        if (state_ == State::Failed) CloseSocket();
        return 0;
    }
    // One deadline covers the whole buffer, and partial progress does not extend it. It is checked
    // only when the system buffer is full.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limits_.sendMs);
    unsigned sent = 0;
    while (sent < length) {
        // MSG_NOSIGNAL turns a write to a broken connection into an EPIPE error instead of a
        // SIGPIPE, which by default ends the process.
        const ssize_t n = send(socket_, data + sent, length - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<unsigned>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && WouldBlock(errno)) {
            if (Clock::now() >= deadline) {
                reason_ = CloseReason::SendStalled;
                CloseSocket();
                return 0;
            }
            usleep(kSendRetryMicros);
        } else {
            reason_ = ReasonOf(n < 0 ? errno : 0);
            CloseSocket();
            return 0;
        }
    }
    return sent;
}
