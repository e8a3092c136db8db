// The server's one event loop: epoll over non-blocking sockets, a receive
// splitter and a bounded send queue per connection, and the timer of the
// request handlers. A peer that sends a malformed frame, stalls in the middle
// of a frame, or stops reading while output piles up is dropped on its own;
// the others never wait for it.
//
// Fairness: each round handles at most framesPerRound frames of each
// connection (the rest stays in its splitter, or in the socket, for the next
// round), and the timer comes first: it runs before the round and again
// between any two frames once it is due, so that the war ticks go out on time
// whatever the connections ask for. Output is written at the end of each
// round (and right after the timer), so that a peer gets what a round sends
// it in one write.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FrameSplitter.h"
#include "Settings.h"
#include "Transport.h"

namespace mfserver {

class ConnectionHandler {
 public:
  virtual ~ConnectionHandler() = default;
  // A new connection from the IPv4 address (dotted form).
  virtual void OnOpen(ConnId id, PortKind kind, const std::string& address) = 0;
  // One whole frame of at least 4 bytes (keep-alives are dropped before).
  virtual void OnFrame(ConnId id, const uint8_t* frame, size_t length) = 0;
  virtual void OnClosed(ConnId id) = 0;
  // Called when the time given by NextTimerMs has come (steady clock, ms).
  virtual void OnTimer(int64_t nowMs) = 0;
  virtual int64_t NextTimerMs() const = 0;
};

int64_t SteadyNowMs();

class EventLoop : public Transport {
 public:
  explicit EventLoop(const ServerSettings& settings);
  ~EventLoop() override;
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  void SetHandler(ConnectionHandler* handler) { handler_ = handler; }
  // Listens on host:port (port 0 picks a free one). Returns the bound port,
  // or 0 with a readable reason.
  int Listen(PortKind kind, const std::string& host, int port, std::string& error);
  // Runs fn on the loop whenever fd becomes readable.
  void Watch(int fd, std::function<void()> fn);
  // The frame sent to a connection refused because the server is full,
  // before it is closed.
  void SetFullNotice(std::vector<uint8_t> frame) { fullNotice_ = std::move(frame); }

  // Runs until Stop() (callable from any thread or a signal handler).
  void Run();
  void Stop();
  // One round: waits at most maxWaitMs for activity, handles it.
  void RunOnce(int maxWaitMs);

  void Send(ConnId id, const void* data, size_t size) override;
  void Close(ConnId id) override;
  size_t Unsent(ConnId id) const override;

 private:
  struct Conn;
  void Accept(int listenFd, PortKind kind);
  // Handles up to framesPerRound frames of the connection, reading as needed.
  void Serve(Conn& c);
  // Reads what the splitter has room for; false when the connection was dropped.
  bool Receive(Conn& c);
  void RunTimerIfDue();
  // Writes the output queued since the last flush.
  void Flush();
  void WriteTo(Conn& c);
  void UpdateInterest(Conn& c);
  void Drop(Conn& c);
  void CheckTimeouts(int64_t now);
  void Reap();

  const ServerSettings& settings_;
  const size_t outputLimit_;
  ConnectionHandler* handler_ = nullptr;
  std::vector<uint8_t> fullNotice_;
  int epollFd_ = -1;
  int stopFd_ = -1;
  std::atomic<bool> stopping_{false};
  ConnId nextId_ = 1;
  std::map<ConnId, std::unique_ptr<Conn>> conns_;
  // Listeners and watched descriptors, by their epoll tag.
  struct Watched {
    int fd;
    bool listener;
    PortKind kind;
    std::function<void()> fn;
  };
  std::map<uint64_t, Watched> watched_;
  // Watches the descriptor for input under a new tag.
  void AddWatched(Watched w);
  uint64_t nextWatchTag_ = 1;
  std::vector<ConnId> dying_;
  // Connections left with whole frames at the end of their turn: served
  // next round without waiting for the socket.
  std::vector<ConnId> backlog_;
  std::vector<ConnId> unwritten_;  // connections with output to write at the flush
  uint64_t round_ = 0;
  int64_t lastTimeoutCheck_ = 0;
};

}  // namespace mfserver
