#include "net/LSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>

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

// Connects a non-blocking socket, waiting at most `timeoutMs` for the answer.
bool ConnectWithin(int fd, const sockaddr_in& address, int timeoutMs) {
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return true;
    if (errno != EINPROGRESS && errno != EINTR) return false;
    pollfd waiting{fd, POLLOUT, 0};
    int ready;
    do {
        ready = poll(&waiting, 1, timeoutMs > 0 ? timeoutMs : 0);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0) return false;
    int error = 0;
    socklen_t size = sizeof error;
    return getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

} // namespace

LSocket::~LSocket() {
    Abandon();
}

void LSocket::Abandon() {
    if (socket_ >= 0) close(socket_);
    socket_ = -1;
    state_ = State::Idle;
    assembly_.Clear();
}

void LSocket::Report(unsigned kind, const char* data, unsigned length) {
    if (events_ != nullptr) events_->Create(kind, socket_, data, length);
}

int LSocket::Fail(int result) {
    Abandon();
    state_ = State::Failed;
    return result;
}

int LSocket::NewSocket(const char* host, int port, ClientNewsManager* events) {
    Abandon();
    events_ = events;

    socket_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket_ < 0) return Fail(kNoSocket);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    if (host == nullptr || port < 0 || port > 65535 ||
        !ResolveIPv4(host, limits_.resolveMs, address.sin_addr)) {
        return Fail(kNotResolved);
    }
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (!SetNonBlocking(socket_) || !ConnectWithin(socket_, address, limits_.connectMs)) {
        return Fail(kConnectFailed);
    }
    state_ = State::Connected;
    Report(ClientNews::kConnected);
    return kConnected;
}

void LSocket::CloseSocket() {
    if (state_ == State::Idle) return;
    Report(ClientNews::kClosed);
    Abandon();
}

void LSocket::Run() {
    if (state_ == State::Idle) return;
    if (state_ == State::Failed) {
        CloseSocket();
        return;
    }
    if (assembly_.FreeSize() == 0) {
        CloseSocket(); // cannot happen with valid frames; never read 0 bytes as end of stream
        return;
    }
    ssize_t n;
    do {
        n = recv(socket_, assembly_.FreeSpace(), assembly_.FreeSize(), 0);
    } while (n < 0 && errno == EINTR);
    if (n < 0 && WouldBlock(errno)) return;
    if (n <= 0) {
        CloseSocket(); // the peer closed the stream, or a read error
        return;
    }
    const auto result =
        assembly_.Commit(static_cast<unsigned>(n), [this](const char* frame, unsigned length) {
            Report(ClientNews::kFrame, frame, length);
        });
    if (result != FrameAssembly::Result::Ok) CloseSocket();
}

unsigned LSocket::stoc_write(const char* data, unsigned length) {
    if (state_ != State::Connected) {
        CloseSocket(); // reports a failed attempt that is still pending
        return 0;
    }
    unsigned sent = 0;
    while (sent < length) {
        const ssize_t n = send(socket_, data + sent, length - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<unsigned>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && WouldBlock(errno)) {
            usleep(kSendRetryMicros);
        } else {
            CloseSocket();
            return 0;
        }
    }
    return sent;
}
