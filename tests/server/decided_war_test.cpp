// Wars the server decides by its own copy, on the shipped data, with the
// project's test clients: a false claim of victory changes nothing and the
// war ends when the server's copy has a team without map cities, with the
// winner the client's own copy finds; the wins and losses are on record when
// the result arrives; digests that differ from the server's are told once;
// a player who drops and comes back within the grace catches up and plays
// on, both recordings alike; one who does not come back is announced gone,
// and a war nobody comes back to is decided by the server.
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "ServerHarness.h"
#include "WarPlayer.h"
#include "net/MessageNumber.h"
#include "war/session/WarDigest.h"

using namespace mftest;
namespace C = net::ToClient;
namespace S = net::ToServer;

namespace {

// War seeds for which a level-80 computer quickly takes every map city of
// players who give no orders (in the first war of a fresh server): on pattern
// 1 (one against one) a lone player falls in about 550 frames, on pattern 3
// (two against two) the player beside the computer wins in about 560 (seed
// 39) or 1,950 frames (seed 10).
constexpr uint32_t kQuickDuel = 36;
constexpr uint32_t kQuickPair = 39;
constexpr uint32_t kLongerPair = 10;
constexpr int kMostFrames = 8000;

// Log lines of the server, kept for the test to read.
class ServerLog {
 public:
  void Install(mfserver::ServerSettings& settings) {
    settings.log = [this](const std::string& line) {
      std::lock_guard<std::mutex> lock(mutex_);
      lines_.push_back(line);
    };
  }
  std::vector<std::string> Containing(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> found;
    for (const std::string& line : lines_)
      if (line.find(text) != std::string::npos) found.push_back(line);
    return found;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

mfserver::ServerSettings QuickWars(uint32_t seed, ServerLog& log) {
  mfserver::ServerSettings settings = TestSettings();
  settings.framePeriodMs = 1;
  settings.warSeed = seed;
  log.Install(settings);
  return settings;
}

// A room on the pattern whose master holds slot 1 and puts a level-80
// computer on `computerSlot`; `others` join (onto team 1 first) and are
// ready; the war starts and every player is ready for it.
void StartWithComputer(TestClient& master, int32_t pattern, int32_t computerSlot,
                       const std::vector<TestClient*>& others) {
  master.SendWrapped(1, *Request(S::kCreateRoom, {pattern}));
  const int32_t room = EnteredRoom(master);
  ASSERT_NE(room, 0);
  for (TestClient* c : others) {
    c->SendWrapped(1, *Request(S::kJoinRoom, {room}));
    ASSERT_EQ(EnteredRoom(*c), room);
  }
  master.SendWrapped(1, *Request(S::kRoomSlot, {computerSlot, 3, 0}));
  master.SendWrapped(1, *Request(S::kRoomSlotLevel, {80, computerSlot}));
  for (TestClient* c : others) c->SendWrapped(1, *Request(S::kRoomReady));
  ASSERT_TRUE(StartRoomWar(master));
  master.SendWrapped(2, *Request(S::kWarReady));
  for (TestClient* c : others) c->SendWrapped(2, *Request(S::kWarReady));
}

// The teams' map cities in a client's copy of the war.
std::map<int32_t, int32_t> MapCities(WarObject& war) {
  std::map<int32_t, int32_t> count;
  for (const auto& [id, city] : war.Cities())
    if (city.founded == 0 && city.power) ++count[city.power->team];
  return count;
}

// A player's line of the online list: (wins, losses).
std::pair<int32_t, int32_t> Record(TestClient& asker, int32_t player) {
  asker.SendWrapped(1, *Request(S::kOnlineListRequest, {0}));
  auto list = asker.WaitFor(C::kOnlineList);
  if (!list) return {-1, -1};
  Sm_r r = BodyOf(*list);
  r.ReadBuff32();
  r.ReadBuff32();
  const int32_t n = r.ReadBuff32();
  for (int32_t i = 0; i < n && !r.EndIsErr(); ++i) {
    const int32_t id = r.ReadBuff32();
    r.ReadString();
    r.ReadBuff32();
    r.ReadBuff32();
    r.ReadBuff32();
    const int32_t wins = r.ReadBuff32(), losses = r.ReadBuff32();
    if (id == player) return {wins, losses};
  }
  return {-1, -1};
}

TEST(DecidedWar, AFalseClaimOfVictoryChangesNothingAndTheServersCopyDecides) {
  ServerLog log;
  RunningServer server(QuickWars(kQuickDuel, log), "", ShippedContent());
  TestClient a;
  const int32_t idA = a.Enter(server, "claimer", "claim-pass");
  ASSERT_NE(idA, 0);
  StartWithComputer(a, 1, 2, {});
  WarPlayer player(idA);
  // The player claims his own team won, at once and again later.
  ASSERT_TRUE(player.ReadUntil(a, [&] { return player.Frames() >= 5; }));
  a.SendWrapped(2, *Request(S::kWarResult, {0}));
  ASSERT_TRUE(player.ReadUntil(a, [&] { return player.Frames() >= 100; }));
  a.SendWrapped(2, *Request(S::kWarResult, {0}));
  ASSERT_TRUE(player.ReadUntil(a, [&] { return !player.Result().empty() || player.Frames() > kMostFrames; }));
  ASSERT_FALSE(player.Result().empty()) << "no result in " << kMostFrames << " frames";

  // The war ended with the frame in which the player's own copy found that
  // his team holds no map city (frames count from 0), and the computer's
  // team won.
  EXPECT_EQ(player.ReportedWinner(), 1);
  EXPECT_EQ(player.ReportedInFrame() + 1, player.Frames());
  EXPECT_EQ(MapCities(*player.War())[0], 0);
  EXPECT_GT(MapCities(*player.War())[1], 0);
  EXPECT_EQ(player.States(), (std::vector<std::pair<int32_t, int32_t>>{{1, 5}, {2, 4}}));
  EXPECT_GE(log.Containing("reports team 0 the winner; the server's copy has no winner: a desync or a lie").size(),
            2u);
  // The war is gone: no more ticks, and the loss is on the player's record.
  EXPECT_FALSE(a.WaitFor(C::kWarFrame, 200));
  EXPECT_EQ(Record(a, idA), std::make_pair(0, 1));
}

TEST(DecidedWar, TheWinsAndLossesAreOnRecordWhenTheResultArrives) {
  ServerLog log;
  RunningServer server(QuickWars(kQuickPair, log), "", ShippedContent());
  TestClient a, b;
  const int32_t idA = a.Enter(server, "pairA", "pair-pass");
  const int32_t idB = b.Enter(server, "pairB", "pair-pass");
  ASSERT_TRUE(idA && idB);
  StartWithComputer(a, 3, 2, {&b});  // A and the computer against B
  WarPlayer seen(idB);
  ASSERT_TRUE(seen.ReadUntil(b, [&] { return !seen.Result().empty() || seen.Frames() > kMostFrames; }));
  ASSERT_FALSE(seen.Result().empty());
  // B's slot is 3: team 1 lost.
  EXPECT_EQ(seen.States(), (std::vector<std::pair<int32_t, int32_t>>{{1, 4}, {2, 4}, {3, 5}}));
  // What B asks for next already counts the war.
  b.SendWrapped(1, *Request(S::kRankingRequest2));  // wars won
  auto ranking = b.WaitFor(C::kRankingFirst + 2);
  ASSERT_TRUE(ranking);
  Sm_r r = BodyOf(*ranking);
  ASSERT_EQ(r.ReadBuff32(), 2);
  EXPECT_EQ(r.ReadBuff32(), idA);
  r.ReadString();
  EXPECT_EQ(r.ReadBuff32(), 1);  // won
  EXPECT_EQ(r.ReadBuff32(), 1);  // fought
  r.ReadBuff32();
  EXPECT_EQ(r.ReadBuff32(), idB);
  r.ReadString();
  EXPECT_EQ(r.ReadBuff32(), 0);
  EXPECT_EQ(r.ReadBuff32(), 1);
  EXPECT_FALSE(r.EndIsErr());
  EXPECT_EQ(Record(b, idA), std::make_pair(1, 0));
  EXPECT_EQ(Record(b, idB), std::make_pair(0, 1));
}

TEST(DecidedWar, TheFirstDigestThatDiffersFromTheServersIsToldAndLogged) {
  ServerLog log;
  mfserver::ServerSettings settings = QuickWars(kQuickDuel, log);
  settings.framePeriodMs = 10;
  RunningServer server(settings, "", ShippedContent());
  TestClient a;
  const int32_t idA = a.Enter(server, "digester", "digest-pass");
  StartWithComputer(a, 1, 2, {});
  WarPlayer player(idA);
  auto sendDigest = [&](int32_t frame, uint64_t digest) {
    a.SendWrapped(2, *Request(S::kWarDigest, {frame, static_cast<int32_t>(static_cast<uint32_t>(digest)),
                                              static_cast<int32_t>(digest >> 32)}));
  };
  // What the server tells the player about his digests, as it comes.
  std::vector<Frame> told;
  auto readOne = [&](int timeoutMs) {
    auto f = a.Read(timeoutMs);
    if (!f) return false;
    if (TypeOf(*f) == C::kNoticeRed || TypeOf(*f) == C::kWarDigestDiffers) told.push_back(*f);
    player.Take(*f);
    return true;
  };
  auto readTo = [&](int32_t frame) {
    while (player.Frames() < frame) ASSERT_TRUE(readOne(3000));
  };
  // The first digest asks the server to keep its own; the next ones agree.
  for (int32_t frame : {20, 40, 60}) {
    readTo(frame);
    sendDigest(frame, WarStateDigest(*player.War()));
  }
  // One that differs, then another: only the first is told.
  readTo(80);
  const uint64_t honest = WarStateDigest(*player.War());
  sendDigest(80, honest ^ 1);
  readTo(100);
  sendDigest(100, 12345);
  readTo(140);
  ASSERT_EQ(told.size(), 2u);
  Sm_r notice = BodyOf(told[0]);
  notice.ReadBuff32();
  EXPECT_NE(notice.ReadString().find("differs from the server's at frame 80"), std::string::npos);
  Sm_r differs = BodyOf(told[1]);
  EXPECT_EQ(differs.ReadBuff32(), 80);
  EXPECT_EQ(static_cast<uint64_t>(differs.ReadBuff64()), honest);
  const auto logged = log.Containing("differs: its digest");
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("frame 80"), std::string::npos);
}

TEST(DecidedWar, APlayerBackWithinTheGraceCatchesUpAndPlaysOnAndBothRecordingsAreAlike) {
  ServerLog log;
  mfserver::ServerSettings settings = QuickWars(kLongerPair, log);
  settings.rejoinGraceMs = 30'000;
  RunningServer server(settings, "", ShippedContent());
  TestClient a, b;
  const int32_t idA = a.Enter(server, "stayer", "stay-pass");
  const int32_t idB = b.Enter(server, "dropper", "drop-pass");
  StartWithComputer(a, 3, 2, {&b});
  WarPlayer stayer(idA), dropper(idB);
  ASSERT_TRUE(dropper.ReadUntil(b, [&] { return dropper.Frames() >= 500; }));
  b.Close();
  // Meanwhile the war goes on for A, and nobody is told B left.
  std::vector<Frame> meanwhile;
  while (stayer.Frames() < 700) {
    auto f = a.Read(3000);
    ASSERT_TRUE(f);
    meanwhile.push_back(*f);
    stayer.Take(*f);
  }
  for (const Frame& f : meanwhile) EXPECT_NE(TypeOf(f), C::kWarPowerLeft);

  // B logs in again: the war's stream so far, then the war as it goes on.
  std::vector<Frame> data;
  ASSERT_EQ(b.Enter(server, "dropper", "drop-pass", &data), idB);
  WarPlayer back(idB);
  auto announce = b.WaitFor(C::kWarCatchUp);
  ASSERT_TRUE(announce);
  EXPECT_GE(BodyOf(*announce).ReadBuff32(), 700);
  back.Take(*announce);
  ASSERT_TRUE(back.ReadUntil(b, [&] { return back.Frames() > 700 && !back.Manager().IsCatchingUp(); }));
  // Caught up: B's copy stands where A's stood on that frame, and B orders
  // a building in his capital, which A's copy then has too.
  const int32_t powerB = back.War()->ownPower->id;
  const WarCity* capital = nullptr;
  for (const auto& [id, city] : back.War()->Cities())
    if (!capital && city.founded == 0 && city.power && city.power->id == powerB) capital = &city;
  ASSERT_NE(capital, nullptr);
  const int32_t cityId = capital->id;
  b.SendWrapped(2, *Request(S::kWarOrder, {3, 101, cityId, 10}));
  ASSERT_TRUE(stayer.ReadUntil(a, [&] {
    const WarCity* city = stayer.War()->GetCity(cityId);
    return city && !city->buildQueue.empty();
  }));
  // The war runs to its end; both recordings hold the same bytes.
  ASSERT_TRUE(stayer.ReadUntil(a, [&] { return !stayer.Result().empty() || stayer.Frames() > kMostFrames; }));
  ASSERT_TRUE(back.ReadUntil(b, [&] { return !back.Result().empty() || back.Frames() > kMostFrames; }));
  ASSERT_FALSE(stayer.Result().empty());
  EXPECT_EQ(stayer.Recording(), back.Recording());
  EXPECT_EQ(WarSharedLine(*stayer.War()), WarSharedLine(*back.War()));
  // What B had seen before he dropped is the beginning of it.
  ASSERT_LT(dropper.Recording().size(), back.Recording().size());
  EXPECT_TRUE(std::equal(dropper.Recording().begin(), dropper.Recording().end(), back.Recording().begin()));
  EXPECT_EQ(back.States(), (std::vector<std::pair<int32_t, int32_t>>{{1, 4}, {2, 4}, {3, 5}}));
}

TEST(DecidedWar, APlayerWhoDoesNotComeBackIsAnnouncedGoneAndADesertedWarIsDecided) {
  ServerLog log;
  mfserver::ServerSettings settings = QuickWars(kQuickPair, log);
  settings.framePeriodMs = 20;
  settings.rejoinGraceMs = 300;
  RunningServer server(settings, "", ShippedContent());
  TestClient a, b, watcher;
  const int32_t idA = a.Enter(server, "lastA", "last-pass");
  const int32_t idB = b.Enter(server, "lastB", "last-pass");
  ASSERT_NE(watcher.Enter(server, "watcher", "watch-pass"), 0);
  StartWithComputer(a, 3, 2, {&b});
  ASSERT_TRUE(a.WaitFor(C::kWarFrame));
  // B drops: A hears of it once the grace is over, not before.
  const auto dropped = std::chrono::steady_clock::now();
  b.Close();
  auto left = a.WaitFor(C::kWarPowerLeft, 5000);
  ASSERT_TRUE(left);
  EXPECT_GE(std::chrono::steady_clock::now() - dropped, std::chrono::milliseconds(settings.rejoinGraceMs));
  EXPECT_EQ(BodyOf(*left).ReadBuff32(), 3);
  EXPECT_EQ(Record(watcher, idB), std::make_pair(-1, -1));  // B is not online
  // A drops too, and nobody comes back: the server decides by the map
  // cities each side holds.
  a.Close();
  std::vector<std::string> decided;
  for (int i = 0; i < 100 && decided.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    decided = log.Containing("no player is left");
  }
  ASSERT_EQ(decided.size(), 1u);
  // Both are on record: B lost when he was announced gone, A by the verdict.
  ASSERT_EQ(a.Enter(server, "lastA", "last-pass"), idA);
  EXPECT_FALSE(a.WaitFor(C::kWarCatchUp, 300)) << "a decided war is not caught up on";
  const auto recordA = Record(a, idA);
  EXPECT_EQ(recordA.first + recordA.second, 1);
  ASSERT_EQ(b.Enter(server, "lastB", "last-pass"), idB);
  EXPECT_EQ(Record(a, idB), std::make_pair(0, 1));
}

}  // namespace
