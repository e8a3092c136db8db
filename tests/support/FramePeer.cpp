/*
 * Runs a non-blocking loopback server for one client at a time. Poll accepts a client if there is
 * none, reads all that has arrived into pending_ and moves complete frames to received_, where
 * Take picks them up. Send writes straight to the socket and counts the bytes for that connection.
 */
#include "FramePeer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace {

void SetNonBlocking(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
}

} // namespace

FramePeer::FramePeer(int backlog) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname reads it back after the bind.
    address.sin_port = 0;
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, backlog);
    socklen_t size = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    SetNonBlocking(listener_);
}

FramePeer::~FramePeer() {
    Disconnect();
    if (listener_ >= 0) close(listener_);
}

void FramePeer::CloseListener() {
    if (listener_ >= 0) close(listener_);
    // Marks the listener as gone, so the destructor doesn't close it twice and Poll stops
    // accepting. A client already accepted stays connected.
    listener_ = -1;
}

void FramePeer::Poll() {
    if (client_ < 0) {
        if (listener_ < 0) return;
        const int fd = accept(listener_, nullptr, nullptr);
        if (fd < 0) return;
        SetNonBlocking(fd);
        // Frames go out as they are sent: a test runs its frames faster than
        // the delayed acknowledgement that small writes would wait for.
        const int on = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        client_ = fd;
        // Per-connection state starts afresh here, but received_ is kept: frames from an earlier
        // client can still be taken.
        clientClosed_ = false;
        sentBytes_ = 0;
        pending_.clear();
    }
    uint8_t buffer[4096];
    for (;;) {
        const ssize_t n = recv(client_, buffer, sizeof buffer, 0);
        if (n > 0) {
            pending_.insert(pending_.end(), buffer, buffer + n);
            continue;
        }
        // Only the flag changes: client_ stays open, so Connected() remains true and no other
        // client is accepted until Disconnect().
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) clientClosed_ = true;
        break;
    }
    while (pending_.size() >= 2) {
        const size_t length = pending_[0] | (pending_[1] << 8);
        // The length includes its own two bytes. With 9 bytes pending and a length of 6, one frame
        // moves out and 3 bytes wait for the next Poll. A length of 0 would erase nothing and loop
        // forever, hence the lower bound.
        if (length < 2 || length > pending_.size()) break;
        received_.emplace_back(pending_.begin(), pending_.begin() + static_cast<long>(length));
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(length));
    }
}

bool FramePeer::Take(std::vector<uint8_t>& frame) {
    if (received_.empty()) return false;
    frame = std::move(received_.front());
    received_.pop_front();
    return true;
}

void FramePeer::Send(const std::vector<uint8_t>& frame) {
    if (client_ < 0) return;
    size_t sent = 0;
    while (sent < frame.size()) {
        // MSG_NOSIGNAL makes a write to a closed connection return an error instead of raising
        // SIGPIPE, which would end the test program.
        const ssize_t n = send(client_, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
        // Counts what the socket took, piece by piece, so the total holds even if a later piece
        // fails.
        sentBytes_ += static_cast<std::uint64_t>(n);
    }
}

void FramePeer::Disconnect() {
    if (client_ >= 0) close(client_);
    client_ = -1;
    sentBytes_ = 0;
    pending_.clear();
}
