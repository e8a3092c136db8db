// The game server over loopback: the player's data after login, the master
// name across a restart, chat, the online list, a corps saved, administrative
// requests and what happens to malformed requests.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

#include "ServerHarness.h"
#include "account/CorpsRules.h"
#include "net/MessageNumber.h"
#include "net/Sm_r.h"

using namespace mftest;
namespace C = net::ToClient;
namespace S = net::ToServer;

namespace {

// Request 117: the corps and its heroes' 16-bit ids.
std::unique_ptr<Sm_w> SaveCorps(int32_t corps, const std::vector<int16_t>& heroes) {
  // The body is the corps and the number of heroes in 32 bits each, then 16 bits for each hero.
  // Three heroes make 4 + 4 + 6 = 14 bytes.
  auto w = std::make_unique<Sm_w>(256);
  w->CreateUser(S::kSaveCorpsHeroes, 0);
  w->WriteBuff32(corps);
  w->WriteBuff32(static_cast<int32_t>(heroes.size()));
  for (int16_t hero : heroes) w->WriteBuff16(hero);
  return w;
}

// A type that did not arrive yields the number of frames, an index past the end. Callers have to
// compare the result with the size before they use it as an index.
size_t IndexOf(const std::vector<Frame>& frames, uint16_t type) {
  for (size_t i = 0; i < frames.size(); ++i)
    if (TypeOf(frames[i]) == type) return i;
  return frames.size();
}

}  // namespace

TEST(PlayerData, ArrivesAfterLoginInAnOrderTheClientCanApply) {
  RunningServer server;
  TestClient c;
  std::vector<Frame> data;
  ASSERT_NE(c.Enter(server, "gina", "gina-pass", &data), 0);
  const size_t reset = IndexOf(data, C::kPlayerReset), info = IndexOf(data, C::kPlayerInfo),
               heroes = IndexOf(data, C::kHeroes), corps = IndexOf(data, C::kCorps),
               treasures = IndexOf(data, C::kTreasures), samsara = IndexOf(data, C::kSamsaraSkills),
               money = IndexOf(data, C::kMoney);
  // This bound, together with the chain info < heroes < corps < samsara below, also proves that
  // those frames arrived, because a missing one would have the index data.size().
  ASSERT_LT(samsara, data.size());
  EXPECT_EQ(reset, 0u);
  EXPECT_LT(info, heroes);
  EXPECT_LT(heroes, corps);
  EXPECT_LT(corps, treasures);
  EXPECT_LT(corps, samsara);
  // Money has no fixed place in the order, so only its arrival is checked, before it is used as an
  // index.
  ASSERT_LT(money, data.size());

  // A playable start: an empty master name, money, twelve heroes at work, and
  // corps 1 to 6, the first holding them.
  Sm_r i = BodyOf(data[info]);
  EXPECT_EQ(i.ReadString(), "");
  Sm_r m = BodyOf(data[money]);
  EXPECT_GT(m.ReadBuff32(), 0);
  Sm_r h = BodyOf(data[heroes]);
  // Every hero is four numbers: the id, one that is skipped here, the corps and whether he is at
  // work. Only the first of the twelve is read.
  ASSERT_EQ(h.ReadBuff32(), 12);
  EXPECT_EQ(h.ReadBuff32(), 101);  // the first hero of the hero index
  h.ReadBuff32();
  EXPECT_EQ(h.ReadBuff32(), 1);  // in corps 1
  EXPECT_NE(h.ReadBuff32(), 0);  // at work
  Sm_r k = BodyOf(data[corps]);
  // Every corps is its id, a count, that many 16-bit hero ids and a funds level. The ids have to
  // be read even though they are not checked, or the next corps would be read from the wrong
  // place.
  ASSERT_EQ(k.ReadBuff32(), 6);
  for (int32_t id = 1; id <= 6; ++id) {
    EXPECT_EQ(k.ReadBuff32(), id);
    const int32_t n = k.ReadBuff32();
    EXPECT_EQ(n, id == 1 ? 12 : 0);
    for (int32_t i = 0; i < n; ++i) k.ReadBuff16();
    EXPECT_EQ(k.ReadBuff32(), 0);  // funds level
  }
  EXPECT_FALSE(k.EndIsErr());
}

TEST(PlayerData, MasterNameIsSavedAndSurvivesARestart) {
  // The process id in the name keeps test runs at the same time from sharing a database file.
  const std::string db =
      (std::filesystem::temp_directory_path() / ("mf-restart-" + std::to_string(getpid()) + ".sqlite")).string();
  int32_t id = 0;
  {
    // The inner scope ends the first server before the second one opens the same file, so the name
    // can only come from what was stored.
    RunningServer server(TestSettings(), db);
    TestClient c;
    id = c.Enter(server, "hank", "hank-pass");
    ASSERT_NE(id, 0);
    // A line break in a name is refused, and the connection can still save a proper name
    // afterwards.
    auto bad = Request(S::kSetMasterName);
    bad->WriteString("bad\nname");
    c.SendWrapped(1, *bad);
    EXPECT_TRUE(c.WaitFor(C::kNoticeRed));
    auto w = Request(S::kSetMasterName);
    w->WriteString("Lord Hank");
    c.SendWrapped(1, *w);
    auto reply = c.WaitFor(C::kPlayerName);
    ASSERT_TRUE(reply);
    EXPECT_EQ(BodyOf(*reply).ReadString(), "Lord Hank");
  }
  RunningServer again(TestSettings(), db);
  TestClient c;
  std::vector<Frame> data;
  // The same id shows that the account was found again and not created a second time.
  EXPECT_EQ(c.Enter(again, "hank", "hank-pass", &data), id);
  auto info = std::find_if(data.begin(), data.end(), [](const Frame& f) { return TypeOf(f) == C::kPlayerInfo; });
  ASSERT_NE(info, data.end());
  EXPECT_EQ(BodyOf(*info).ReadString(), "Lord Hank");
  // The server has to let go of the database before its files are removed. The suffixes -wal and
  // -shm are those of the files SQLite keeps beside the database in write-ahead logging mode.
  again.Stop();
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(db + suffix);
}

TEST(Chat, WorldLinesReachEveryoneAndTheHistory) {
  RunningServer server;
  TestClient a, b;
  const int32_t idA = a.Enter(server, "ivan", "ivan-pass");
  ASSERT_NE(idA, 0);
  ASSERT_NE(b.Enter(server, "jane", "jane-pass"), 0);
  auto line = Request(S::kChatLine, {0});
  line->WriteString("hello all");
  a.SendWrapped(1, *line);
  // The sender receives its own line as well. A line holds the channel, a number skipped here, the
  // sender's id, the sender's name and the text; without a master name, the name reads "Player"
  // and the id.
  for (TestClient* c : {&a, &b}) {
    auto got = c->WaitFor(C::kChatLine);
    ASSERT_TRUE(got);
    Sm_r r = BodyOf(*got);
    EXPECT_EQ(r.ReadBuff32(), 0);
    r.ReadBuff32();
    EXPECT_EQ(r.ReadBuff32(), idA);
    EXPECT_EQ(r.ReadString(), "Player " + std::to_string(idA));
    EXPECT_EQ(r.ReadString(), "hello all");
  }
  // Room chat from someone in no room reaches nobody; the next world line does.
  auto room = Request(S::kChatLine, {1});
  room->WriteString("nobody hears");
  a.SendWrapped(1, *room);
  auto again = Request(S::kChatLine, {0});
  again->WriteString("second");
  a.SendWrapped(1, *again);
  // Instead of waiting for silence, the test takes the next chat line that reaches B. Both lines
  // came from A in order, so a room line sent to B by mistake would be found here in place of
  // "second".
  auto got = b.WaitFor(C::kChatLine);
  ASSERT_TRUE(got);
  Sm_r r = BodyOf(*got);
  r.ReadBuff32();
  r.ReadBuff32();
  r.ReadBuff32();
  r.ReadString();
  EXPECT_EQ(r.ReadString(), "second");

  TestClient late;
  std::vector<Frame> data;
  ASSERT_NE(late.Enter(server, "kate", "kate-pass", &data), 0);
  // The chat history must be the last frame of the login data. It holds the channel, the number of
  // lines and the lines themselves, the oldest first.
  ASSERT_EQ(TypeOf(data.back()), C::kChatHistory);
  Sm_r hr = BodyOf(data.back());
  EXPECT_EQ(hr.ReadBuff32(), 0);
  // Two and not three: the room line is not in the world channel's history.
  EXPECT_EQ(hr.ReadBuff32(), 2);
  hr.ReadBuff32();
  EXPECT_EQ(hr.ReadBuff32(), idA);
  hr.ReadString();
  EXPECT_EQ(hr.ReadString(), "hello all");
}

TEST(OnlineList, PagesThroughThePlayersOnline) {
  auto settings = TestSettings();
  // With two players to a page, the three players fill page 0 and leave one for page 1.
  settings.onlinePageSize = 2;
  RunningServer server(settings);
  TestClient c[3];
  int32_t ids[3];
  for (int i = 0; i < 3; ++i) {
    ids[i] = c[i].Enter(server, "online" + std::to_string(i), "online-pass");
    ASSERT_NE(ids[i], 0);
  }
  // A page outside the range is moved to the nearest one that exists: 7 is answered with page 1,
  // which holds one player, and -3 with page 0, which holds two.
  struct Case {
    int32_t asked, page, count;
  } cases[] = {{0, 0, 2}, {1, 1, 1}, {7, 1, 1}, {-3, 0, 2}};
  for (const Case& k : cases) {
    c[0].SendWrapped(1, *Request(S::kOnlineListRequest, {k.asked}));
    auto got = c[0].WaitFor(C::kOnlineList);
    ASSERT_TRUE(got);
    Sm_r r = BodyOf(*got);
    EXPECT_EQ(r.ReadBuff32(), 3);
    EXPECT_EQ(r.ReadBuff32(), k.page) << k.asked;
    ASSERT_EQ(r.ReadBuff32(), k.count) << k.asked;
    // The players are listed in the order they entered, so page 1 begins with ids[2].
    EXPECT_EQ(r.ReadBuff32(), ids[k.page * 2]);
    r.ReadString();
    r.ReadBuff32();
    EXPECT_EQ(r.ReadBuff32(), 2);  // not in a war: can be invited
  }
}

// A player's strength in the online list (the group cost of his corps'
// heroes) follows the corps he saves, not the corps he logged in with.
TEST(OnlineList, ShowsTheStrengthOfTheCorpsAsSaved) {
  RunningServer server;
  TestClient a, b;
  const int32_t idA = a.Enter(server, "strong", "strong-pass");
  ASSERT_NE(idA, 0);
  ASSERT_NE(b.Enter(server, "watcher", "watcher-pass"), 0);
  // Asks through the second player, so the result is what others see. Every entry has seven
  // fields, with the strength in fifth place; all of them are read so that the next entry starts
  // at the right place. No answer, or no entry for the player, gives -1.
  const auto strengthOfA = [&] {
    b.SendWrapped(1, *Request(S::kOnlineListRequest, {0}));
    auto list = b.WaitFor(C::kOnlineList);
    if (!list) return -1;
    Sm_r r = BodyOf(*list);
    r.ReadBuff32();
    r.ReadBuff32();
    const int32_t n = r.ReadBuff32();
    for (int32_t i = 0; i < n && !r.EndIsErr(); ++i) {
      const int32_t id = r.ReadBuff32();
      r.ReadString();
      r.ReadBuff32();
      r.ReadBuff32();
      const int32_t strength = r.ReadBuff32();
      r.ReadBuff32();
      r.ReadBuff32();
      if (id == idA && !r.EndIsErr()) return strength;
    }
    return -1;
  };
  EXPECT_EQ(strengthOfA(), 1200);  // twelve heroes of cost 100 in corps 1

  a.SendWrapped(1, *SaveCorps(1, {101, 102, 103}));
  // The two players use separate connections, and nothing orders their requests. Waiting for the
  // corps to come back makes sure that the save is done before the list is asked for. Three heroes
  // of cost 100 then give 300.
  ASSERT_TRUE(a.WaitFor(C::kCorps));
  EXPECT_EQ(strengthOfA(), 300);
}

// A corps's heroes may cost up to the limit the screens show, and no more.
TEST(SaveCorps, TakesAGroupUpToTheCostLimit) {
  mfserver::GameContent content = TestContent();
  // Hero 102 keeps his cost of 100, so 101 and 102 together cost exactly the limit, while 101 and
  // 103 cost one more. The two cases lie on either side of the boundary.
  content.heroes[101].groupCost = corps_rules::kGroupCostLimit - 100;
  content.heroes[103].groupCost = 101;
  RunningServer server(TestSettings(), "", content);
  TestClient c;
  ASSERT_NE(c.Enter(server, "saver", "saver-pass"), 0);
  const struct {
    std::vector<int16_t> heroes;
    bool saved;
  } cases[] = {{{101, 102}, true}, {{101, 103}, false}};
  for (const auto& k : cases) {
    c.SendWrapped(1, *SaveCorps(1, k.heroes));
    EXPECT_TRUE(c.WaitFor(k.saved ? C::kCorps : C::kNoticeRed, 5000)) << k.heroes[1];
  }
}

TEST(Administrative, RefusedWithoutTheRightAndCreditsWithIt) {
  RunningServer server;
  TestClient admin, target;
  const int32_t adminId = admin.Enter(server, "admin1", "admin-pass");
  const int32_t targetId = target.Enter(server, "target1", "target-pass");
  ASSERT_NE(adminId, 0);
  ASSERT_NE(targetId, 0);
  admin.SendWrapped(1, *Request(S::kAdminWorld, {targetId, 1}));
  EXPECT_TRUE(admin.WaitFor(C::kNoticeRed));
  // A notice alone would not show that nothing happened, so the test also waits 300 ms for money
  // that must not come.
  EXPECT_FALSE(target.WaitFor(C::kMoney, 300));
  admin.SendWrapped(1, *Request(S::kAdminHegemony0));
  EXPECT_TRUE(admin.WaitFor(C::kNoticeRed));

  // Grant the right through a second handle on the same database file.
  std::string error;
  // The administrator stays logged in while the right is written to the file. The next request
  // must already succeed, so a right read only once at login would fail here.
  auto db = mfserver::Database::Open(server.DbPath(), error);
  ASSERT_TRUE(db) << error;
  ASSERT_TRUE(db->SetAdministrator(adminId, true));
  admin.SendWrapped(1, *Request(S::kAdminWorld, {targetId, 2}));
  EXPECT_TRUE(admin.WaitFor(C::kNoticeGreen));
  auto money = target.WaitFor(C::kMoney);
  ASSERT_TRUE(money);
  auto reward = target.WaitFor(C::kRewards);
  ASSERT_TRUE(reward);
  Sm_r r = BodyOf(*reward);
  EXPECT_EQ(r.ReadBuff32(), 1);
  EXPECT_EQ(r.ReadBuff32(), 0);
  EXPECT_EQ(r.ReadBuff32(), 2);
  EXPECT_EQ(r.ReadBuff32(), 200);
}

TEST(Requests, UnknownOnesAreIgnoredAndMalformedOnesCloseOnlyTheirConnection) {
  RunningServer server;
  TestClient bystander;
  // Logs in before the malformed requests and stays connected through all of them; its answer at
  // the end shows that the server and the other connections were not affected.
  ASSERT_NE(bystander.Enter(server, "stander", "stander-pass"), 0);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool closes;
  };
  // A command-31 frame on route 1 around the given inner bytes.
  auto wrapped = [](const std::vector<uint8_t>& inner) {
    // The frame's length counts its own 8-byte header and is written low byte first. An inner
    // message of 8 bytes gives 16, 0, 31, 0, 1, 0, 0, 0 and then the 8 bytes.
    const size_t size = 8 + inner.size();
    std::vector<uint8_t> f = {static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8), 31, 0, 1, 0, 0, 0};
    for (uint8_t b : inner) f.push_back(b);
    return f;
  };
  // Inner messages start with an 8-byte header: length, number and a 32-bit value. The unknown
  // request is 0x3039, or 12345. The list request ends where its page should begin, and a length
  // of 40 is claimed for 8 bytes. The chat line has the correct length, 8 + 4 + 2 + 2 = 16, but
  // its string announces 9 characters and holds 2.
  const Case cases[] = {
      {"unknown request", wrapped({8, 0, 0x39, 0x30, 0, 0, 0, 0}), false},
      {"frame of length 3", {3, 0, 1}, true},
      {"frame length below 2", {1, 0}, true},
      {"inner message shorter than a user header", wrapped({6, 0, 104, 0, 0, 0}), true},
      {"online list request without its page", wrapped({8, 0, 104, 0, 0, 0, 0, 0}), true},
      {"inner length past the frame", wrapped({40, 0, 104, 0, 0, 0, 0, 0}), true},
      {"chat line whose string is cut short", wrapped({16, 0, 103, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 0, 'h', 'i'}), true},
  };
  for (const Case& k : cases) {
    TestClient c;
    ASSERT_NE(c.Enter(server, "probe", "probe-pass"), 0) << k.what;
    // The bytes go out as they are, because the usual writer would fill in correct lengths.
    c.SendRaw(k.bytes.data(), k.bytes.size());
    if (k.closes) {
      EXPECT_TRUE(c.WaitClosed()) << k.what;
    } else {
      // An answer to a proper request shows that the unknown one was passed over and the
      // connection kept.
      c.SendWrapped(1, *Request(S::kOnlineListRequest, {0}));
      EXPECT_TRUE(c.WaitFor(C::kOnlineList)) << k.what;
    }
  }
  bystander.SendWrapped(1, *Request(S::kOnlineListRequest, {0}));
  EXPECT_TRUE(bystander.WaitFor(C::kOnlineList));
}

TEST(Rankings, ListThePlayersByWealthMightAndConquest) {
  RunningServer server;
  TestClient c[3];
  int32_t ids[3];
  for (int i = 0; i < 3; ++i) ids[i] = c[i].Enter(server, "ranked" + std::to_string(i), "ranked-pass");
  // Entries is the length of the list; value and count are expected in each entry. The ranking
  // without scores still has to be answered, with a list of length 0.
  struct Case {
    uint16_t request;
    int32_t entries, value, count;
  } cases[] = {
      {S::kRankingRequest0, 3, 20000, 12},  // the start money of kind 0; heroes
      {S::kRankingRequest1, 3, 1200, 12},   // twelve heroes of group cost 100 in corps 1
      {S::kRankingRequest2, 3, 0, 0},       // no war fought yet
      {S::kRankingRequest4, 0, 0, 0},       // daily scores are not kept
  };
  for (const Case& k : cases) {
    c[0].SendWrapped(1, *Request(k.request));
    auto got = c[0].WaitFor(k.request);  // the answer has the request's number
    ASSERT_TRUE(got) << k.request;
    Sm_r r = BodyOf(*got);
    ASSERT_EQ(r.ReadBuff32(), k.entries) << k.request;
    for (int i = 0; i < k.entries; ++i) {
      // All three players have equal values, so this also checks how ties are listed: in the order
      // the players entered.
      EXPECT_EQ(r.ReadBuff32(), ids[i]);
      EXPECT_EQ(r.ReadString(), "Player " + std::to_string(ids[i]));
      EXPECT_EQ(r.ReadBuff32(), k.value) << k.request;
      EXPECT_EQ(r.ReadBuff32(), k.count) << k.request;
      EXPECT_GT(r.ReadBuff32(), 0);
    }
    EXPECT_FALSE(r.EndIsErr());
  }
}

TEST(Invitation, FromARoomReachesTheInvitedPlayer) {
  RunningServer server;
  TestClient a, b;
  const int32_t idA = a.Enter(server, "inviter", "invite-pass");
  const int32_t idB = b.Enter(server, "invitee", "invite-pass");
  // Someone in no room has nothing to invite to, so the request is refused. The inviter below
  // therefore waits until the room is entered before sending the invitation.
  b.SendWrapped(1, *Request(S::kInvitePlayer, {idA}));  // B is in no room
  EXPECT_TRUE(b.WaitFor(C::kNoticeRed));
  a.SendWrapped(1, *Request(S::kCreateRoom, {1}));
  ASSERT_TRUE(a.WaitFor(C::kRoomEntered));
  a.SendWrapped(1, *Request(S::kInvitePlayer, {idB}));
  auto notice = b.WaitFor(C::kNoticeGreen);
  ASSERT_TRUE(notice);
  Sm_r r = BodyOf(*notice);
  r.ReadBuff32();
  EXPECT_NE(r.ReadString().find("invites you to room"), std::string::npos);
  EXPECT_TRUE(a.WaitFor(C::kNoticeGreen));
}

TEST(SlowReader, IsDroppedWhenItsOutputPilesUpAndTheOthersGoOn) {
  auto settings = TestSettings();
  // Room for eight connections: each may queue 64 KiB of output.
  settings.maxConnections = 8;
  // The budget is just enough to give every one of the eight connections its input limit and the
  // smallest output queue, so the reader's queue fills early.
  settings.memoryBudget = 8 * (mfserver::kConnectionInputLimit + mfserver::kMinOutputQueueLimit);
  // An empty limit turns the chat limit off; otherwise the 1500 lines below would be refused long
  // before the queue is full.
  settings.chatLines = {};
  // Small buffers on both sides leave little room in the system's sockets, so unread output piles
  // up in the server's own queue.
  settings.socketSendBuffer = 4096;
  RunningServer server(settings);
  TestClient reader, talker;
  reader.LimitReceiveBuffer(4096);
  ASSERT_NE(reader.Enter(server, "sleepy", "sleepy-pass"), 0);
  ASSERT_NE(talker.Enter(server, "talker", "talker-pass"), 0);
  // The reader stops reading; the talker fills the world channel, reading
  // its own echo of every line.
  const std::string text(180, 'x');
  // The text alone comes to 1500 * 180 = 270,000 bytes, far more than the 65,536 a connection may
  // queue. Waiting for each echo keeps the talker's own queue short, so that only the reader falls
  // behind.
  for (int i = 0; i < 1500; ++i) {
    auto line = Request(S::kChatLine, {0});
    line->WriteString(text);
    talker.SendWrapped(1, *line);
    ASSERT_TRUE(talker.WaitFor(C::kChatLine)) << i;
  }
  EXPECT_TRUE(reader.WaitClosed(10000));
  talker.SendWrapped(1, *Request(S::kOnlineListRequest, {0}));
  auto list = talker.WaitFor(C::kOnlineList, 4000);
  ASSERT_TRUE(list);
  EXPECT_EQ(BodyOf(*list).ReadBuff32(), 1);  // only the talker is left
}

TEST(IdleConnections, ThatNeverLogInAreDroppedOnBothPorts) {
  auto settings = TestSettings();
  settings.preLoginIdleMs = 200;
  RunningServer server(settings);
  // The clients send nothing after connecting. The wait of 3 s leaves ample room above the 200 ms
  // limit, and each port is tried because both have to apply it.
  for (int port : {server.AccountPort(), server.GamePort()}) {
    TestClient c;
    ASSERT_TRUE(c.Connect(port));
    EXPECT_TRUE(c.WaitClosed(3000)) << port;
  }
}
