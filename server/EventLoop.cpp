#include "EventLoop.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace mfserver {

namespace {
constexpr uint64_t kWatchBit = 1ull << 63;
constexpr size_t kReadChunk = 65536;
const uint8_t kKeepAlive[2] = {2, 0};
}  // namespace

int64_t SteadyNowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

struct EventLoop::Conn {
  int fd = -1;
  ConnId id = 0;
  PortKind kind = PortKind::kGame;
  FrameSplitter splitter;
  std::string out;
  size_t outOffset = 0;
  bool closing = false;  // no more input; close when the output is written
  bool dead = false;     // closed; waits to be reaped
  bool wantWrite = false;
  int64_t partialSince = 0;  // when the current unfinished frame started
  int64_t lastOutput = 0;    // last time bytes were queued or written
  int64_t stalledSince = 0;  // output waiting without progress since then
};

EventLoop::EventLoop(const ServerSettings& settings) : settings_(settings) {
  epollFd_ = epoll_create1(EPOLL_CLOEXEC);
  stopFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  Watch(stopFd_, [this] {
    uint64_t v;
    while (read(stopFd_, &v, sizeof v) > 0) {
    }
  });
}

EventLoop::~EventLoop() {
  for (auto& [id, c] : conns_)
    if (c->fd >= 0) close(c->fd);
  for (auto& [tag, w] : watched_)
    if (w.listener) close(w.fd);
  close(stopFd_);
  close(epollFd_);
}

int EventLoop::Listen(PortKind kind, const std::string& host, int port, std::string& error) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  std::string service = std::to_string(port);
  if (getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || !found) {
    error = "cannot resolve host " + host;
    return 0;
  }
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (fd < 0 || bind(fd, found->ai_addr, found->ai_addrlen) != 0 || listen(fd, 512) != 0) {
    error = "cannot listen on " + host + ":" + service + ": " + strerror(errno);
    if (fd >= 0) close(fd);
    freeaddrinfo(found);
    return 0;
  }
  freeaddrinfo(found);
  sockaddr_in bound{};
  socklen_t len = sizeof bound;
  getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &len);
  AddWatched(Watched{fd, true, kind, nullptr});
  return ntohs(bound.sin_port);
}

void EventLoop::Watch(int fd, std::function<void()> fn) {
  AddWatched(Watched{fd, false, PortKind::kGame, std::move(fn)});
}

void EventLoop::AddWatched(Watched w) {
  const int fd = w.fd;
  uint64_t tag = kWatchBit | nextWatchTag_++;
  watched_[tag] = std::move(w);
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.u64 = tag;
  epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &ev);
}

void EventLoop::Stop() {
  stopping_ = true;
  uint64_t one = 1;
  if (write(stopFd_, &one, sizeof one) < 0) {
    // The flag is set; the loop sees it at its next wake-up at the latest.
  }
}

void EventLoop::Run() {
  while (!stopping_) RunOnce(1000);
}

void EventLoop::RunOnce(int maxWaitMs) {
  int64_t now = SteadyNowMs();
  int wait = maxWaitMs;
  if (handler_) {
    int64_t next = handler_->NextTimerMs();
    if (next <= now)
      wait = 0;
    else if (next - now < wait)
      wait = static_cast<int>(next - now);
  }
  epoll_event events[256];
  int n = epoll_wait(epollFd_, events, 256, wait);
  for (int i = 0; i < n; ++i) {
    uint64_t tag = events[i].data.u64;
    if (tag & kWatchBit) {
      auto it = watched_.find(tag);
      if (it == watched_.end()) continue;
      if (it->second.listener)
        Accept(it->second.fd, it->second.kind);
      else if (it->second.fn)
        it->second.fn();
      continue;
    }
    auto it = conns_.find(tag);
    if (it == conns_.end() || it->second->dead) continue;
    Conn& c = *it->second;
    if (events[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR)) ReadFrom(c);
    if (!c.dead && (events[i].events & EPOLLOUT)) WriteTo(c);
  }
  now = SteadyNowMs();
  if (handler_ && handler_->NextTimerMs() <= now) handler_->OnTimer(now);
  if (now - lastTimeoutCheck_ >= 100) {
    lastTimeoutCheck_ = now;
    CheckTimeouts(now);
  }
  Reap();
}

void EventLoop::Accept(int listenFd, PortKind kind) {
  for (;;) {
    int fd = accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;  // would block, or a transient error: wait for the next event
    if (static_cast<int>(conns_.size()) >= settings_.maxConnections) {
      close(fd);
      continue;
    }
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (settings_.socketSendBuffer > 0)
      setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &settings_.socketSendBuffer, sizeof settings_.socketSendBuffer);
    auto c = std::make_unique<Conn>();
    c->fd = fd;
    c->id = nextId_++;
    c->kind = kind;
    c->lastOutput = SteadyNowMs();
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.u64 = c->id;
    epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &ev);
    ConnId id = c->id;
    conns_[id] = std::move(c);
    if (handler_) handler_->OnOpen(id, kind);
  }
}

void EventLoop::ReadFrom(Conn& c) {
  uint8_t buf[kReadChunk];
  ssize_t n = recv(c.fd, buf, sizeof buf, 0);
  if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
    Drop(c);
    return;
  }
  if (n < 0 || c.closing) return;
  ConnId id = c.id;
  auto result = c.splitter.Feed(buf, static_cast<size_t>(n), [&](const uint8_t* frame, size_t length) {
    if (length < 4) return false;  // too short to hold a type: malformed
    if (handler_) handler_->OnFrame(id, frame, length);
    return !c.dead && !c.closing;
  });
  if (result == FrameSplitter::Result::kMalformed ||
      (result == FrameSplitter::Result::kStopped && !c.dead && !c.closing)) {
    Drop(c);
    return;
  }
  c.partialSince = c.splitter.HasPartial() ? (c.partialSince ? c.partialSince : SteadyNowMs()) : 0;
}

void EventLoop::WriteTo(Conn& c) {
  while (c.outOffset < c.out.size()) {
    ssize_t n = send(c.fd, c.out.data() + c.outOffset, c.out.size() - c.outOffset, MSG_NOSIGNAL);
    if (n > 0) {
      c.outOffset += static_cast<size_t>(n);
      c.stalledSince = 0;
      c.lastOutput = SteadyNowMs();
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
      if (!c.stalledSince) c.stalledSince = SteadyNowMs();
      break;
    }
    Drop(c);
    return;
  }
  if (c.outOffset == c.out.size()) {
    c.out.clear();
    c.outOffset = 0;
    c.stalledSince = 0;
    if (c.closing) {
      Drop(c);
      return;
    }
  } else if (c.outOffset > (1u << 16)) {
    c.out.erase(0, c.outOffset);
    c.outOffset = 0;
  }
  UpdateInterest(c);
}

void EventLoop::UpdateInterest(Conn& c) {
  bool want = c.outOffset < c.out.size();
  if (want == c.wantWrite) return;
  c.wantWrite = want;
  epoll_event ev{};
  ev.events = EPOLLIN | (want ? EPOLLOUT : 0u);
  ev.data.u64 = c.id;
  epoll_ctl(epollFd_, EPOLL_CTL_MOD, c.fd, &ev);
}

void EventLoop::Send(ConnId id, const void* data, size_t size) {
  auto it = conns_.find(id);
  if (it == conns_.end() || it->second->dead || it->second->closing) return;
  Conn& c = *it->second;
  if (c.out.size() - c.outOffset + size > settings_.sendBufferLimit) {
    Drop(c);  // the peer does not read: it would hold memory for nothing
    return;
  }
  bool wasEmpty = c.outOffset == c.out.size();
  c.out.append(static_cast<const char*>(data), size);
  c.lastOutput = SteadyNowMs();
  if (wasEmpty) WriteTo(c);
}

void EventLoop::Close(ConnId id) {
  auto it = conns_.find(id);
  if (it == conns_.end() || it->second->dead) return;
  Conn& c = *it->second;
  c.closing = true;
  if (c.outOffset == c.out.size()) Drop(c);
}

void EventLoop::Drop(Conn& c) {
  if (c.dead) return;
  c.dead = true;
  epoll_ctl(epollFd_, EPOLL_CTL_DEL, c.fd, nullptr);
  close(c.fd);
  c.fd = -1;
  dying_.push_back(c.id);
}

void EventLoop::CheckTimeouts(int64_t now) {
  for (auto& [id, cp] : conns_) {
    Conn& c = *cp;
    if (c.dead) continue;
    if (c.partialSince && now - c.partialSince > settings_.partialFrameMs) {
      Drop(c);
      continue;
    }
    if (c.stalledSince && now - c.stalledSince > settings_.sendStallMs) {
      Drop(c);
      continue;
    }
    if (!c.closing && c.out.size() == c.outOffset && now - c.lastOutput > settings_.keepAliveMs)
      Send(id, kKeepAlive, sizeof kKeepAlive);
  }
}

void EventLoop::Reap() {
  while (!dying_.empty()) {
    std::vector<ConnId> batch;
    batch.swap(dying_);
    for (ConnId id : batch) {
      conns_.erase(id);
      if (handler_) handler_->OnClosed(id);
    }
  }
}

}  // namespace mfserver
