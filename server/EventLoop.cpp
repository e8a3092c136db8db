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
// An output buffer that held more than this is given back once it is written.
constexpr size_t kKeptOutput = 65536;
// Socket reads per connection and turn.
constexpr int kReadsPerTurn = 4;
// Output queued for a connection beyond this is written at once rather than
// at the end of the round.
constexpr size_t kWriteAtOnce = 16384;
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
  bool closing = false;   // no more input; close when the output is written
  bool dead = false;      // closed; waits to be reaped
  bool wantWrite = false;
  bool readable = false;  // the socket reported input that has not been read yet
  bool unwritten = false; // output queued this round, not tried on the socket yet
  uint64_t servedRound = 0;
  int64_t partialSince = 0;  // when the current unfinished frame started
  int64_t lastOutput = 0;    // last time bytes were queued or written
  int64_t stalledSince = 0;  // output waiting without progress since then
};

EventLoop::EventLoop(const ServerSettings& settings)
    : settings_(settings), outputLimit_(settings.OutputQueueLimit()) {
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

void EventLoop::RunTimerIfDue() {
  if (!handler_) return;
  const int64_t now = SteadyNowMs();
  if (handler_->NextTimerMs() > now) return;
  handler_->OnTimer(now);
  Flush();  // the ticks go out now
}

void EventLoop::RunOnce(int maxWaitMs) {
  RunTimerIfDue();
  int64_t now = SteadyNowMs();
  int wait = backlog_.empty() ? maxWaitMs : 0;
  if (handler_ && wait > 0) {
    int64_t next = handler_->NextTimerMs();
    if (next <= now)
      wait = 0;
    else if (next - now < wait)
      wait = static_cast<int>(next - now);
  }
  epoll_event events[256];
  int n = epoll_wait(epollFd_, events, 256, wait);
  ++round_;
  std::vector<ConnId> serve;
  serve.swap(backlog_);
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
    if (events[i].events & EPOLLOUT) WriteTo(c);
    if (!c.dead && (events[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR))) {
      c.readable = true;
      serve.push_back(c.id);
    }
  }
  for (ConnId id : serve) {
    auto it = conns_.find(id);
    if (it == conns_.end() || it->second->dead || it->second->servedRound == round_) continue;
    it->second->servedRound = round_;
    Serve(*it->second);
  }
  RunTimerIfDue();
  now = SteadyNowMs();
  if (now - lastTimeoutCheck_ >= 100) {
    lastTimeoutCheck_ = now;
    CheckTimeouts(now);
  }
  Flush();
  Reap();
}

void EventLoop::Accept(int listenFd, PortKind kind) {
  for (;;) {
    sockaddr_in peer{};
    socklen_t peerSize = sizeof peer;
    int fd = accept4(listenFd, reinterpret_cast<sockaddr*>(&peer), &peerSize, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;  // would block, or a transient error: wait for the next event
    if (static_cast<int>(conns_.size()) >= settings_.ConnectionLimit()) {
      // Full: say so rather than close without a word (best effort, the
      // socket's buffer is empty).
      if (!fullNotice_.empty() && send(fd, fullNotice_.data(), fullNotice_.size(), MSG_NOSIGNAL | MSG_DONTWAIT) < 0) {
        // Nothing more can be done for it.
      }
      close(fd);
      continue;
    }
    char address[INET_ADDRSTRLEN] = "";
    inet_ntop(AF_INET, &peer.sin_addr, address, sizeof address);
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
    if (handler_) handler_->OnOpen(id, kind, address);
  }
}

bool EventLoop::Receive(Conn& c) {
  uint8_t buf[kConnectionInputLimit];
  const size_t room = c.closing ? sizeof buf : c.splitter.Room();
  ssize_t n = recv(c.fd, buf, room, 0);
  if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
    Drop(c);
    return false;
  }
  if (n < 0 || static_cast<size_t>(n) < room) c.readable = false;  // the socket has nothing more for now
  if (n > 0 && !c.closing) c.splitter.Append(buf, static_cast<size_t>(n));
  return true;
}

void EventLoop::Serve(Conn& c) {
  int reads = 0;
  for (int handled = 0; handled < settings_.framesPerRound && !c.dead;) {
    RunTimerIfDue();
    if (c.dead) return;
    if (c.closing) {
      // Input after a close is read and thrown away, a few reads a turn.
      while (c.readable && reads++ < kReadsPerTurn && Receive(c)) {
      }
      return;
    }
    const uint8_t* frame = nullptr;
    size_t length = 0;
    const FrameSplitter::Result r = c.splitter.Next(frame, length);
    if (r == FrameSplitter::Result::kMalformed) {
      Drop(c);
      return;
    }
    if (r == FrameSplitter::Result::kFrame) {
      ++handled;
      if (handler_) handler_->OnFrame(c.id, frame, length);
      continue;
    }
    // A stream of keep-alives holds no frame: the reads are bounded too.
    if (!c.readable || reads++ >= kReadsPerTurn || !Receive(c)) break;
  }
  if (c.dead || c.closing) return;
  // Whole frames left over are served next round; bytes left in the socket
  // are reported by epoll again.
  if (c.splitter.HasFrame()) backlog_.push_back(c.id);
  const bool unfinished = c.splitter.HasPartial() && !c.splitter.HasFrame();
  c.partialSince = unfinished ? (c.partialSince ? c.partialSince : SteadyNowMs()) : 0;
}

void EventLoop::WriteTo(Conn& c) {
  c.unwritten = false;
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
    if (c.out.capacity() > kKeptOutput) std::string().swap(c.out);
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
  if (c.out.size() - c.outOffset + size > outputLimit_) {
    Drop(c);  // the peer does not read: it would hold memory for nothing
    return;
  }
  const bool wasEmpty = c.outOffset == c.out.size();
  c.out.append(static_cast<const char*>(data), size);
  c.lastOutput = SteadyNowMs();
  // Output is written once a round (Flush), so that what one round sends a
  // peer takes one system call; a large amount goes at once.
  if (wasEmpty && !c.unwritten) {
    c.unwritten = true;
    unwritten_.push_back(c.id);
  }
  if (c.unwritten && c.out.size() - c.outOffset >= kWriteAtOnce) WriteTo(c);
}

void EventLoop::Flush() {
  std::vector<ConnId> ids;
  ids.swap(unwritten_);
  for (ConnId id : ids) {
    auto it = conns_.find(id);
    if (it != conns_.end() && !it->second->dead && it->second->unwritten) WriteTo(*it->second);
  }
}

size_t EventLoop::Unsent(ConnId id) const {
  auto it = conns_.find(id);
  return it == conns_.end() || it->second->dead ? 0 : it->second->out.size() - it->second->outOffset;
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
    // An unfinished frame counts against the peer only while the socket has
    // nothing more for it: bytes the loop has not read yet are not a stall.
    if (c.partialSince && !c.readable && now - c.partialSince > settings_.partialFrameMs) {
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
