// A room war on the shipped game data, end to end: the server's set-up and
// frame stream, as two clients receive it, run through the client's own war
// simulation (the replay tool's driver) from each player's point of view. The
// two streams are byte for byte the same, the computer slot becomes a
// computer power of its level with its controller, and both players compute
// the same war.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "ServerHarness.h"
#include "WarReplay.h"
#include "net/MessageNumber.h"
#include "war/CommonGame.h"

using namespace mftest;
namespace C = net::ToClient;
namespace S = net::ToServer;

namespace {

std::string Bytes(const std::vector<Frame>& frames) {
  std::string out;
  for (const Frame& f : frames) out.append(f.begin(), f.end());
  return out;
}

std::vector<std::string> Replay(const std::string& bytes, int32_t userId, int64_t* frames) {
  std::vector<std::string> lines;
  WarReplayOptions options;
  options.userId = userId;
  WarReplay replay(options, [&](const std::string& line) { lines.push_back(line); });
  WarStreamResult result = replay.Run(bytes.data(), bytes.size());
  EXPECT_TRUE(result.ok) << result.error;
  *frames = replay.FramesRun();
  return lines;
}

}  // namespace

TEST(ClientWar, BothPlayersComputeTheSameWarFromTheServersStream) {
  const char* root = std::getenv("MARCHFOLD_SOURCE_DIR");
  ASSERT_NE(root, nullptr);
  mfserver::GameContent content;
  std::string problem;
  ASSERT_TRUE(mfserver::GameContent::Load(std::string(root) + "/res", content, problem)) << problem;
  CommonGame::Instance()->Init();
  const int32_t pattern = 3;  // two against two in the shipped data
  ASSERT_EQ(content.GetPattern(pattern)->team0Slots, 2);
  RunningServer server(TestSettings(), "", content);

  TestClient a, b;
  const int32_t idA = a.Enter(server, "warriorA", "warrior-pass");
  const int32_t idB = b.Enter(server, "warriorB", "warrior-pass");
  ASSERT_TRUE(idA && idB);
  a.SendWrapped(1, *Request(S::kCreateRoom, {pattern}));
  auto entered = a.WaitFor(C::kRoomEntered);
  ASSERT_TRUE(entered);
  const int32_t room = BodyOf(*entered).ReadBuff32();
  b.SendWrapped(1, *Request(S::kJoinRoom, {room}));
  ASSERT_TRUE(b.WaitFor(C::kRoomEntered));
  a.SendWrapped(1, *Request(S::kRoomSlot, {4, 3, 0}));
  a.SendWrapped(1, *Request(S::kRoomSlotLevel, {5, 4}));
  b.SendWrapped(1, *Request(S::kRoomReady));
  ASSERT_TRUE(b.WaitFor(C::kRoomDetail));
  ASSERT_TRUE(StartRoomWar(a));
  a.SendWrapped(2, *Request(S::kWarReady));
  b.SendWrapped(2, *Request(S::kWarReady));
  // An order for an army that does not exist: relayed, and ignored by every client.
  a.SendWrapped(2, *Request(S::kWarOrder, {4, 130, 999999, 3, 3}));
  const int ticks = 25;
  const std::vector<Frame> streamA = WarStream(a, ticks), streamB = WarStream(b, ticks);
  ASSERT_GT(streamA.size(), static_cast<size_t>(ticks));
  ASSERT_EQ(Bytes(streamA), Bytes(streamB));

  int64_t framesA = 0, framesB = 0;
  std::vector<std::string> linesA = Replay(Bytes(streamA), idA, &framesA);
  std::vector<std::string> linesB = Replay(Bytes(streamB), idB, &framesB);
  EXPECT_EQ(framesA, ticks);
  EXPECT_EQ(framesB, ticks);
  ASSERT_EQ(linesA.size(), static_cast<size_t>(ticks + 1));
  ASSERT_EQ(linesA.size(), linesB.size());
  // Only the own power tells the two points of view apart.
  const std::regex own("\"ownPower\":[0-9]+");
  for (size_t i = 0; i < linesA.size(); ++i)
    ASSERT_EQ(std::regex_replace(linesA[i], own, ""), std::regex_replace(linesB[i], own, "")) << "line " << i;
  EXPECT_NE(linesA[0].find("\"ownPower\":1,"), std::string::npos);
  EXPECT_NE(linesB[0].find("\"ownPower\":3,"), std::string::npos);

  // The computer slot is power 4: a computer of level 5 with its controller.
  const std::string& start = linesA[0];
  EXPECT_NE(start.find("{\"id\":4,\"kind\":1,\"userId\":0,\"team\":1,\"level\":5"), std::string::npos) << start.substr(0, 600);
  EXPECT_NE(start.find("\"npcs\":[{\"power\":4,"), std::string::npos);
  EXPECT_EQ(start.find("\"cities\":[]"), std::string::npos);
}
