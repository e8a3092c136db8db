#pragma once
// A small TCP peer on the loopback interface for connection tests: it listens
// on an ephemeral port, accepts one client and writes or reads raw bytes.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

class LoopbackPeer {
public:
    explicit LoopbackPeer(int backlog = 4) {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, backlog);
        socklen_t size = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    ~LoopbackPeer() {
        CloseClient();
        if (listener_ >= 0) close(listener_);
    }
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    int Port() const { return port_; }
    void CloseListener() {
        close(listener_);
        listener_ = -1;
    }

    bool Accept() {
        client_ = accept(listener_, nullptr, nullptr);
        return client_ >= 0;
    }
    void CloseClient() {
        if (client_ >= 0) close(client_);
        client_ = -1;
    }
    int Client() const { return client_; }

    bool Write(const std::vector<unsigned char>& bytes) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = send(client_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }

    // Reads exactly n bytes (blocking), or fewer when the stream ends.
    std::vector<unsigned char> Read(std::size_t n) {
        std::vector<unsigned char> bytes(n);
        std::size_t got = 0;
        while (got < n) {
            const ssize_t r = recv(client_, bytes.data() + got, n - got, 0);
            if (r <= 0) break;
            got += static_cast<std::size_t>(r);
        }
        bytes.resize(got);
        return bytes;
    }

private:
    int listener_ = -1;
    int client_ = -1;
    int port_ = 0;
};

// Waits until `fd` has bytes to read (or was closed), at most `ms` milliseconds.
inline bool WaitReadable(int fd, int ms = 2000) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, ms) > 0;
}
