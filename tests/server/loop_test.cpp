// The event loop's fairness on real sockets, with a handler that only
// records: a bounded number of frames per connection and round, the timer
// between frames, and a clear notice when the server is full.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "EventLoop.h"
#include "ServerHarness.h"

using namespace mfserver;

namespace {

class Recorder : public ConnectionHandler {
 public:
  std::vector<ConnId> opened;
  std::vector<ConnId> frames;  // in the order handled
  int timers = 0;
  int64_t frameCostMs = 0;     // each frame keeps the loop this long
  int64_t timerEveryMs = -1;   // -1: no timer
  int64_t nextTimer = INT64_MAX;

  void OnOpen(ConnId id, PortKind, const std::string&) override { opened.push_back(id); }
  void OnFrame(ConnId id, const uint8_t*, size_t) override {
    frames.push_back(id);
    if (frameCostMs) std::this_thread::sleep_for(std::chrono::milliseconds(frameCostMs));
  }
  void OnClosed(ConnId) override {}
  void OnTimer(int64_t nowMs) override {
    ++timers;
    nextTimer = nowMs + timerEveryMs;
  }
  int64_t NextTimerMs() const override { return timerEveryMs < 0 ? INT64_MAX : nextTimer; }
  size_t Count(ConnId id) const { return static_cast<size_t>(std::count(frames.begin(), frames.end(), id)); }
};

// `count` frames of 4 bytes (type 9) in one write.
std::vector<uint8_t> Frames(int count) {
  std::vector<uint8_t> out;
  for (int i = 0; i < count; ++i) out.insert(out.end(), {4, 0, 9, 0});
  return out;
}

struct Fixture {
  ServerSettings settings = mftest::TestSettings();
  std::unique_ptr<EventLoop> loop;
  Recorder handler;
  int port = 0;

  void Start() {
    loop = std::make_unique<EventLoop>(settings);
    loop->SetHandler(&handler);
    std::string error;
    port = loop->Listen(PortKind::kGame, "127.0.0.1", 0, error);
    ASSERT_GT(port, 0) << error;
  }
  // Runs rounds until the handler has seen `n` connections.
  void AcceptUntil(size_t n) {
    for (int i = 0; i < 200 && handler.opened.size() < n; ++i) loop->RunOnce(10);
    ASSERT_EQ(handler.opened.size(), n);
  }
};

}  // namespace

TEST(EventLoop, EachConnectionGetsItsTurnInEveryRound) {
  Fixture f;
  f.Start();
  mftest::TestClient flood, other;
  ASSERT_TRUE(flood.Connect(f.port));
  ASSERT_TRUE(other.Connect(f.port));
  f.AcceptUntil(2);
  const std::vector<uint8_t> many = Frames(100), one = Frames(1);
  flood.SendRaw(many.data(), many.size());
  other.SendRaw(one.data(), one.size());
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // both arrived
  f.loop->RunOnce(0);
  EXPECT_EQ(f.handler.Count(f.handler.opened[1]), 1u);
  EXPECT_EQ(f.handler.Count(f.handler.opened[0]), static_cast<size_t>(f.settings.framesPerRound));
  // The rest comes in the next rounds, without new input.
  for (int i = 0; i < 20 && f.handler.Count(f.handler.opened[0]) < 100; ++i) f.loop->RunOnce(0);
  EXPECT_EQ(f.handler.Count(f.handler.opened[0]), 100u);
}

TEST(EventLoop, TheTimerRunsBetweenFramesOnceItIsDue) {
  Fixture f;
  f.Start();
  mftest::TestClient c;
  ASSERT_TRUE(c.Connect(f.port));
  f.AcceptUntil(1);
  f.handler.timerEveryMs = 2;
  f.handler.nextTimer = 0;
  f.handler.frameCostMs = 3;
  const std::vector<uint8_t> frames = Frames(10);
  c.SendRaw(frames.data(), frames.size());
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  f.handler.timers = 0;
  f.loop->RunOnce(0);
  ASSERT_EQ(f.handler.frames.size(), 10u);
  // Each 3 ms frame makes the 2 ms timer due again: it ran before each one.
  EXPECT_GE(f.handler.timers, 10);
}

TEST(EventLoop, AFullServerSaysSoBeforeItCloses) {
  Fixture f;
  f.settings.maxConnections = 2;
  f.Start();
  const std::vector<uint8_t> notice = {8, 0, 101, 0, 0, 0, 0, 0};
  f.loop->SetFullNotice(notice);
  mftest::TestClient a, b, late;
  ASSERT_TRUE(a.Connect(f.port));
  ASSERT_TRUE(b.Connect(f.port));
  f.AcceptUntil(2);
  ASSERT_TRUE(late.Connect(f.port));
  for (int i = 0; i < 20; ++i) f.loop->RunOnce(10);
  EXPECT_EQ(f.handler.opened.size(), 2u);
  auto got = late.Read(1000);
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, notice);
  EXPECT_TRUE(late.WaitClosed(1000));
}
