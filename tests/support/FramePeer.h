#pragma once
// A scripted server for screen tests: listens on a free loopback port,
// accepts one client at a time and exchanges whole frames with it. It is
// polled from the test between frames, so everything stays on one thread.
#include <cstdint>
#include <deque>
#include <vector>

class FramePeer {
public:
    // Listens with room for `backlog` connections waiting to be accepted.
    explicit FramePeer(int backlog = 4);
    ~FramePeer();
    FramePeer(const FramePeer&) = delete;
    FramePeer& operator=(const FramePeer&) = delete;

    int Port() const { return port_; }
    // Accepts a waiting client and reads what it sent; call once per frame.
    void Poll();
    // Whole frames received so far, oldest first.
    const std::deque<std::vector<uint8_t>>& Received() const { return received_; }
    // Pops the oldest received frame into `frame`; false when none.
    bool Take(std::vector<uint8_t>& frame);
    void Send(const std::vector<uint8_t>& frame);
    // The bytes sent to the client connected now since it was accepted.
    std::uint64_t SentBytes() const { return sentBytes_; }
    // Stops listening: a connection attempt is then refused.
    void CloseListener();
    // Closes the client connection (the client sees the connection end).
    void Disconnect();
    // True while a client is connected.
    bool Connected() const { return client_ >= 0; }
    // True once the client closed its side.
    bool ClientClosed() const { return clientClosed_; }

private:
    int listener_ = -1;
    int client_ = -1;
    int port_ = 0;
    bool clientClosed_ = false;
    std::uint64_t sentBytes_ = 0;
    std::vector<uint8_t> pending_;
    std::deque<std::vector<uint8_t>> received_;
};
