// The server program killed with SIGKILL in the middle of a war and started
// again on its database: the war waits for its players, each of them gets
// the war's stream so far, which begins with everything he had been sent
// before the kill, and once both are back the war plays on and their
// recordings are alike.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "ServerHarness.h"
#include "ServerProcess.h"
#include "WarPlayer.h"
#include "net/MessageNumber.h"
#include "war/session/WarDigest.h"

using namespace mftest;
namespace C = net::ToClient;
namespace S = net::ToServer;

namespace {

constexpr uint32_t kLongerPair = 10;  // pattern 3 with a level-80 computer: about 1,950 frames

class WarRestartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = (std::filesystem::temp_directory_path() / ("mf-restart-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(folder_);
    accountPort_ = FreeLoopbackPort();
    gamePort_ = FreeLoopbackPort();
    Start();
  }
  void TearDown() override {
    server_.reset();
    std::filesystem::remove_all(folder_);
  }
  void Start() {
    server_ = std::make_unique<ServerProcess>(
        MARCHFOLD_SERVER_PATH, folder_, accountPort_, gamePort_,
        std::vector<std::string>{"--frame-ms", "5", "--war-seed", std::to_string(kLongerPair), "--rejoin-grace-ms",
                                 "20000", "--content", MARCHFOLD_RES_DIR});
    ASSERT_TRUE(server_->Started());
    ASSERT_TRUE(WaitUntilListening(gamePort_));
  }
  int32_t Enter(TestClient& c, const char* name) { return c.Enter(accountPort_, gamePort_, name, "restart-pass"); }

  std::string folder_;
  int accountPort_ = 0, gamePort_ = 0;
  std::unique_ptr<ServerProcess> server_;
};

// Reads what has arrived until the connection closes (the server was killed).
void TakeUntilClosed(TestClient& c, WarPlayer& player) {
  bool closed = false;
  for (int i = 0; i < 500 && !closed; ++i) {
    for (const Frame& f : c.ReadAvailable(&closed)) player.Take(f);
    if (!closed) usleep(2000);
  }
}

TEST_F(WarRestartTest, AKilledServerResumesTheWarWhenBothPlayersAreBackAndLosesNothingTheySaw) {
  TestClient a, b;
  const int32_t idA = Enter(a, "restartA"), idB = Enter(b, "restartB");
  ASSERT_TRUE(idA && idB);
  a.SendWrapped(1, *Request(S::kCreateRoom, {3}));
  const int32_t room = EnteredRoom(a);
  b.SendWrapped(1, *Request(S::kJoinRoom, {room}));
  ASSERT_EQ(EnteredRoom(b), room);
  a.SendWrapped(1, *Request(S::kRoomSlot, {2, 3, 0}));
  a.SendWrapped(1, *Request(S::kRoomSlotLevel, {80, 2}));
  b.SendWrapped(1, *Request(S::kRoomReady));
  ASSERT_TRUE(StartRoomWar(a));
  a.SendWrapped(2, *Request(S::kWarReady));
  b.SendWrapped(2, *Request(S::kWarReady));

  // Both play a while, each with an order the other sees, then the server dies.
  WarPlayer beforeA(idA), beforeB(idB);
  ASSERT_TRUE(beforeA.ReadUntil(a, [&] { return beforeA.Frames() >= 150; }));
  a.SendWrapped(2, *Request(S::kWarOrder, {2, 131, 424242}));
  b.SendWrapped(2, *Request(S::kWarOrder, {2, 131, 434343}));
  auto ordersSeen = [](const WarPlayer& p) {
    const auto& r = p.Recording();
    size_t orders = 0;
    for (size_t at = 0; at + 4 <= r.size(); at += static_cast<size_t>(r[at] | (r[at + 1] << 8)))
      orders += static_cast<uint16_t>(r[at + 2] | (r[at + 3] << 8)) == C::kWarOrder;
    return orders;
  };
  ASSERT_TRUE(beforeA.ReadUntil(a, [&] { return ordersSeen(beforeA) == 2 && beforeA.Frames() >= 250; }));
  ASSERT_TRUE(beforeB.ReadUntil(b, [&] { return ordersSeen(beforeB) == 2; }));
  server_->Kill();
  TakeUntilClosed(a, beforeA);
  TakeUntilClosed(b, beforeB);
  ASSERT_GE(beforeA.Frames(), 250);

  // Started again: A comes back first and gets the stream so far; the war
  // waits for B.
  Start();
  ASSERT_EQ(Enter(a, "restartA"), idA);
  WarPlayer afterA(idA);
  auto announce = a.WaitFor(C::kWarCatchUp);
  ASSERT_TRUE(announce);
  const int32_t kept = BodyOf(*announce).ReadBuff32();
  EXPECT_GE(kept, std::max(beforeA.Frames(), beforeB.Frames()));
  afterA.Take(*announce);
  ASSERT_TRUE(afterA.ReadUntil(a, [&] { return afterA.Frames() >= kept && !afterA.Manager().IsCatchingUp(); }));
  for (const WarPlayer* before : {&beforeA, &beforeB}) {
    ASSERT_LE(before->Recording().size(), afterA.Recording().size());
    EXPECT_TRUE(std::equal(before->Recording().begin(), before->Recording().end(), afterA.Recording().begin()))
        << "something a player was sent before the kill is not in the war's stream";
  }
  EXPECT_FALSE(a.WaitFor(C::kWarFrame, 300)) << "the war went on without B";
  EXPECT_EQ(afterA.Frames(), kept);

  // B is back: both go on from where the stream stood, and see each other's orders.
  ASSERT_EQ(Enter(b, "restartB"), idB);
  WarPlayer afterB(idB);
  ASSERT_TRUE(afterB.ReadUntil(b, [&] { return afterB.Frames() >= kept + 20 && !afterB.Manager().IsCatchingUp(); }));
  b.SendWrapped(2, *Request(S::kWarOrder, {2, 131, 454545}));
  ASSERT_TRUE(afterA.ReadUntil(a, [&] { return ordersSeen(afterA) == 3 && afterA.Frames() >= kept + 40; }));
  ASSERT_TRUE(afterB.ReadUntil(b, [&] { return afterB.Frames() >= afterA.Frames(); }));
  const size_t common = std::min(afterA.Recording().size(), afterB.Recording().size());
  EXPECT_TRUE(std::equal(afterA.Recording().begin(), afterA.Recording().begin() + static_cast<std::ptrdiff_t>(common),
                         afterB.Recording().begin()));
  EXPECT_EQ(ordersSeen(afterB), 3u);
}

}  // namespace
