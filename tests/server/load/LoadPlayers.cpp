/*
 * Reads the server's stream for many players and logs it, either as fast as it comes or at a set
 * byte rate. Bytes go from the socket through StreamReader::Fill into one buffer, Next cuts them
 * into frames, and Drain hands these to the player's TickLog. StartWarsOfFour still talks through
 * the test client, so TakeOverStream has to move what that client has read before the reader takes
 * over the socket.
 */
#include "LoadPlayers.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "net/MessageNumber.h"

namespace mfload {

namespace C = net::ToClient;
namespace S = net::ToServer;

int64_t NowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool StreamReader::Fill(int fd, size_t limit, size_t* got) {
  // Consumed bytes are cut off only when they are at least half the buffer, so the moving stays
  // cheap: with 6,000 of 10,000 consumed, 4,000 move. Frames handed out by Next are invalid after
  // this call.
  if (start_ > 0 && start_ * 2 >= buf_.size()) {
    buf_.erase(buf_.begin(), buf_.begin() + static_cast<std::ptrdiff_t>(start_));
    start_ = 0;
  }
  const size_t old = buf_.size();
  buf_.resize(old + limit);
  const ssize_t n = recv(fd, buf_.data() + old, limit, MSG_DONTWAIT);
  buf_.resize(old + static_cast<size_t>(std::max<ssize_t>(n, 0)));
  if (got) *got = static_cast<size_t>(std::max<ssize_t>(n, 0));
  // Nothing to read yet counts as open, while 0 bytes means the peer closed. limit must be above
  // 0, since asking for no bytes also returns 0.
  return n > 0 || (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR));
}

void StreamReader::Put(const uint8_t* data, size_t size) { buf_.insert(buf_.end(), data, data + size); }

bool StreamReader::Next(const uint8_t*& frame, size_t& length) {
  while (buf_.size() - start_ >= 2) {
    const uint8_t* p = buf_.data() + start_;
    // The length counts its own two bytes, low byte first: 05 00 has three more behind it. A frame
    // not yet complete stays until a later Fill, and a length of 2 is a keep-alive.
    const size_t n = p[0] | (p[1] << 8);
    if (n < 2 || n > buf_.size() - start_) return false;
    start_ += n;
    if (n > 2) {
      frame = p;
      length = n;
      return true;
    }
  }
  return false;
}

void TickLog::OnFrame(const uint8_t* frame, size_t length, int64_t nowUs) {
  const uint16_t type = static_cast<uint16_t>(frame[2] | (frame[3] << 8));
  if (type < C::kWarSetup) return;  // lobby and world messages
  // The hash runs on over whole frames and is not reset at a tick, so a difference between two
  // members shows at the next tick and stays.
  for (size_t i = 0; i < length; ++i) hash = (hash ^ frame[i]) * 1099511628211ull;
  if (type == C::kWarFrame) {
    hashAtTick.push_back(hash);
    arrivalsUs.push_back(nowUs);
  }
}

void TickLog::Lost(int64_t nowUs) {
  // Keeps the time of the first loss when called again.
  if (lost) return;
  lost = true;
  lostAtUs = nowUs;
}

void Player::TakeOverStream() {
  for (const mftest::Frame& f : net.ReadAvailable()) reader.Put(f.data(), f.size());
}

namespace {
void Drain(Player& p, int64_t now, const FrameWatcher& watch = {}) {
  const uint8_t* f;
  size_t n;
  while (p.reader.Next(f, n)) {
    p.log.OnFrame(f, n, now);
    if (watch) watch(f, n);
  }
}
}  // namespace

void ReadArrived(Player& p, int64_t now, const FrameWatcher& watch) {
  Drain(p, now, watch);
  size_t got = 0;
  // At most 16 reads of 65,536 bytes, 1 MiB a call, so that other players get their turn. A
  // shorter read means the socket was emptied.
  for (int reads = 0; reads < 16 && !p.log.lost; ++reads) {
    if (!p.reader.Fill(p.net.Fd(), 65536, &got)) p.log.Lost(now);
    Drain(p, now, watch);
    if (got < 65536) break;
  }
}

bool StartWarsOfFour(std::vector<Player>& players, int rooms, int pattern, std::string& error) {
  for (int r = 0; r < rooms; ++r) {
    Player* m[4];
    // Room 2 takes players 8 to 11, so the vector must hold at least rooms * 4.
    for (int k = 0; k < 4; ++k) m[k] = &players[static_cast<size_t>(r * 4 + k)];
    m[0]->net.SendWrapped(1, *mftest::Request(S::kCreateRoom, {pattern}));
    const int32_t room = mftest::EnteredRoom(m[0]->net, 5000);
    if (!room) {
      error = "no room on pattern " + std::to_string(pattern) + " (it needs two slots a team)";
      return false;
    }
    for (int k = 1; k < 4; ++k) {
      m[k]->net.SendWrapped(1, *mftest::Request(S::kJoinRoom, {room}));
      mftest::EnteredRoom(m[k]->net, 5000);
      m[k]->net.SendWrapped(1, *mftest::Request(S::kRoomReady));
    }
    bool started = false;
    // A red notice or two seconds of silence leads to another try; other frames are passed over.
    for (int attempt = 0; attempt < 50 && !started; ++attempt) {
      m[0]->net.SendWrapped(1, *mftest::Request(S::kStartRoomWar));
      while (auto f = m[0]->net.Read(2000)) {
        if (mftest::TypeOf(*f) == C::kLobbyMessage) {
          started = true;
          break;
        }
        if (mftest::TypeOf(*f) == C::kNoticeRed) break;  // not everyone ready yet
      }
    }
    if (!started) {
      error = "room " + std::to_string(r) + " did not start";
      return false;
    }
    for (Player* p : m) p->war = r;
  }
  return true;
}

void ReadPlayers(const std::vector<Player*>& players, int64_t orderEveryUs, const std::atomic<bool>& stop) {
  std::vector<pollfd> fds(players.size());
  uint32_t orders = 0;
  for (Player* p : players) Drain(*p, NowUs());
  while (!stop) {
    for (size_t i = 0; i < players.size(); ++i) fds[i] = pollfd{players[i]->net.Fd(), POLLIN, 0};
    poll(fds.data(), fds.size(), 10);
    const int64_t now = NowUs();
    for (size_t i = 0; i < players.size(); ++i) {
      Player& p = *players[i];
      if (p.log.lost) continue;
      if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) ReadArrived(p, now);
      if (now >= p.nextOrderUs) {
        p.net.SendWrapped(2, *mftest::Request(S::kWarOrder, {3, 130, p.id, static_cast<int32_t>(orders++)}));
        // Steps from the due time, so a late pass does not shift the schedule. The caller must set
        // the first time near now, or an order goes out on each pass until it catches up.
        p.nextOrderUs += orderEveryUs;
      }
    }
  }
}

void ReadSlowly(Player& p, int bytesPerSecond, const std::atomic<bool>& stop) {
  constexpr int kStepMs = 5;
  // 100,000 bytes a second make 500 a step. What is not read stays in the socket, and this is how
  // the server comes to feel a slow link.
  const size_t perStep = static_cast<size_t>(bytesPerSecond) * kStepMs / 1000;
  size_t allowance = 0;
  Drain(p, NowUs());
  while (!stop && !p.log.lost) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kStepMs));
    // What the link lets through in a step, and no more than a step's worth saved up.
    allowance = std::min(allowance + perStep, std::max(perStep, static_cast<size_t>(65536)));
    const int64_t now = NowUs();
    size_t got = 1;
    while (allowance > 0 && got > 0 && !p.log.lost) {
      pollfd fd{p.net.Fd(), POLLIN, 0};
      if (poll(&fd, 1, 0) <= 0) break;
      if (!p.reader.Fill(p.net.Fd(), std::min(allowance, static_cast<size_t>(65536)), &got)) p.log.Lost(now);
      // Cannot go below zero, since Fill was given no more than the allowance as its limit.
      allowance -= got;
      Drain(p, now);
    }
  }
}

}  // namespace mfload
