// The server's one event loop: epoll over non-blocking sockets, a receive
// splitter and a bounded send queue per connection, and the timer of the
// request handlers. A peer that sends a malformed frame, stalls in the middle
// of a frame, or stops reading while output piles up is dropped on its own;
// the others never wait for it.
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
  virtual void OnOpen(ConnId id, PortKind kind) = 0;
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

  // Runs until Stop() (callable from any thread or a signal handler).
  void Run();
  void Stop();
  // One round: waits at most maxWaitMs for activity, handles it.
  void RunOnce(int maxWaitMs);

  void Send(ConnId id, const void* data, size_t size) override;
  void Close(ConnId id) override;

 private:
  struct Conn;
  void Accept(int listenFd, PortKind kind);
  void ReadFrom(Conn& c);
  void WriteTo(Conn& c);
  void UpdateInterest(Conn& c);
  void Drop(Conn& c);
  void CheckTimeouts(int64_t now);
  void Reap();

  const ServerSettings& settings_;
  ConnectionHandler* handler_ = nullptr;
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
  int64_t lastTimeoutCheck_ = 0;
};

}  // namespace mfserver
