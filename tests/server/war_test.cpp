// Rooms and the lockstep relay over loopback: a room is created, joined,
// given a computer slot and started; both humans receive byte-identical war
// streams; leaving, reports that decide nothing, and clients that misbehave
// during a war.
#include <gtest/gtest.h>

#include <chrono>
#include <map>

#include "ServerHarness.h"
#include "net/MessageNumber.h"
#include "net/Sm_r.h"
#include "rooms/RoomWire.h"

using namespace mftest;
namespace C = net::ToClient;
namespace S = net::ToServer;

namespace {

// The slots of a message 156: power id -> (type, user id, ready).
struct SlotView {
  int32_t type, user, ready;
};
std::map<int32_t, SlotView> Slots(const Frame& detail, int32_t* masterPower = nullptr) {
  std::map<int32_t, SlotView> out;
  Sm_r r = BodyOf(detail);
  const int32_t master = r.ReadBuff32();
  if (masterPower) *masterPower = master;
  const int32_t n = r.ReadBuff32();
  RoomPower slot;
  for (int32_t i = 0; i < n && room_wire::Read(r, slot); ++i) out[slot.powerId] = SlotView{slot.type, slot.userId, slot.ready};
  return out;
}

// Reads room details until one shows the slot of `user` ready: only then has
// the server taken the ready request, and a start sent now finds it ready
// (an earlier detail still queued would not prove that).
bool WaitUntilReady(TestClient& c, int32_t user) {
  while (auto detail = c.WaitFor(C::kRoomDetail)) {
    for (const auto& [id, slot] : Slots(*detail))
      if (slot.user == user && slot.ready != 0) return true;
  }
  return false;
}

struct Duel {
  int32_t idA = 0, idB = 0;
};

// A creates a room on pattern 2 (one against one), B joins and is ready, A
// starts; returns when both have the war's start.
Duel StartDuel(const RunningServer& server, TestClient& a, TestClient& b) {
  Duel d;
  d.idA = a.Enter(server, "duelA", "duel-pass");
  d.idB = b.Enter(server, "duelB", "duel-pass");
  a.SendWrapped(1, *Request(S::kCreateRoom, {2}));
  const int32_t room = EnteredRoom(a);
  b.SendWrapped(1, *Request(S::kJoinRoom, {room}));
  EnteredRoom(b);
  b.SendWrapped(1, *Request(S::kRoomReady));
  if (!StartRoomWar(a) || !a.WaitFor(C::kWarStart) || !b.WaitFor(C::kWarStart)) d = Duel{};
  return d;
}

}  // namespace

TEST(RoomWar, TwoHumansAndAComputerReceiveTheSameWarStream) {
  RunningServer server;
  TestClient a, b;
  const int32_t idA = a.Enter(server, "roomA", "room-pass");
  const int32_t idB = b.Enter(server, "roomB", "room-pass");
  ASSERT_TRUE(idA && idB);

  a.SendWrapped(1, *Request(S::kCreateRoom, {1}));
  const int32_t room = EnteredRoom(a);
  ASSERT_NE(room, 0);
  b.SendWrapped(1, *Request(S::kRoomListRequest));
  auto list = b.WaitFor(C::kRoomList);
  ASSERT_TRUE(list);
  Sm_r lr = BodyOf(*list);
  lr.ReadBuff32();
  ASSERT_EQ(lr.ReadBuff32(), 1);
  EXPECT_EQ(lr.ReadBuff32(), room);
  lr.ReadBuff32();
  EXPECT_EQ(lr.ReadBuff32(), 1);  // pattern
  EXPECT_EQ(lr.ReadBuff32(), 3);  // free slots of four

  b.SendWrapped(1, *Request(S::kJoinRoom, {room}));
  ASSERT_EQ(EnteredRoom(b), room);
  // Slots 1, 2 are team 0 and 3, 4 team 1; A holds 1, B was put on team 1 (slot 3).
  a.SendWrapped(1, *Request(S::kRoomSlot, {4, 3, 0}));      // computer
  a.SendWrapped(1, *Request(S::kRoomSlotLevel, {5, 4}));    // at level 5
  b.SendWrapped(1, *Request(S::kRoomSlot, {2, 3, 0}));      // not the master: no computer on slot 2
  a.SendWrapped(1, *Request(S::kStartRoomWar));             // B is not ready yet
  EXPECT_TRUE(a.WaitFor(C::kNoticeRed));
  b.SendWrapped(1, *Request(S::kRoomReady));
  ASSERT_TRUE(WaitUntilReady(b, idB));
  a.SendWrapped(1, *Request(S::kStartRoomWar));
  ASSERT_TRUE(a.WaitFor(C::kLobbyMessage));
  ASSERT_TRUE(b.WaitFor(C::kLobbyMessage));

  // Both are ready; each sends one order while the war runs.
  a.SendWrapped(2, *Request(S::kWarReady));
  b.SendWrapped(2, *Request(S::kWarReady));
  a.SendWrapped(2, *Request(S::kWarOrder, {3, 130, 7, 8}));
  b.SendWrapped(2, *Request(S::kWarOrder, {2, 131, 9}));
  auto streamA = WarStream(a, 12);
  auto streamB = WarStream(b, 12);
  ASSERT_GE(streamA.size(), 4u + 12u + 2u);
  EXPECT_EQ(streamA, streamB);

  ASSERT_EQ(TypeOf(streamA[0]), C::kWarSetup);
  Sm_r setup = BodyOf(streamA[0]);
  setup.ReadBuff32();
  EXPECT_EQ(setup.ReadBuff32(), 1);
  EXPECT_EQ(setup.ReadBuff32(), TestSettings().framePeriodMs);
  EXPECT_EQ(setup.ReadBuff32(), 0);
  ASSERT_EQ(TypeOf(streamA[1]), C::kWarRandTable);
  EXPECT_EQ(BodyOf(streamA[1]).ReadBuff32(), TestSettings().randTableSize);
  ASSERT_EQ(TypeOf(streamA[3]), C::kWarStart);

  // The powers: A (slot 1, human), B (slot 3, human), the computer (slot 4).
  ASSERT_EQ(TypeOf(streamA[2]), C::kWarPowers);
  Sm_r p = BodyOf(streamA[2]);
  ASSERT_EQ(p.ReadBuff32(), 3);
  struct Expect {
    int32_t id, kind, user, type, team, level, heroes;
  } expect[] = {{1, 0, idA, 2, 0, 1, 12}, {3, 0, idB, 2, 1, 1, 12}, {4, 1, 0, 3, 1, 5, 0}};
  for (const Expect& e : expect) {
    EXPECT_EQ(p.ReadBuff32(), e.id);
    EXPECT_EQ(p.ReadBuff32(), e.kind);
    EXPECT_EQ(p.ReadBuff32(), e.user);
    EXPECT_EQ(p.ReadBuff32(), e.type);
    p.ReadString();
    p.ReadBuff32();
    EXPECT_EQ(p.ReadBuff32(), e.team);
    EXPECT_EQ(p.ReadBuff32(), e.heroes * 100);  // group level: the corps's group cost
    p.ReadBuff32();
    p.ReadBuff32();
    EXPECT_EQ(p.ReadBuff32(), e.level) << e.id;
    p.ReadBuff32();
    p.ReadBuff32();
    p.ReadString();
    ASSERT_EQ(p.ReadBuff32(), e.heroes);
    for (int h = 0; h < e.heroes; ++h) {
      EXPECT_EQ(p.ReadBuff16(), 101 + h);
      ASSERT_EQ(p.ReadBuff16(), 4);
      EXPECT_EQ(p.ReadBuff16(), 101 + h);
      p.ReadBuff16();
      p.ReadBuff16();
      p.ReadBuff16();
    }
  }
  EXPECT_FALSE(p.EndIsErr());

  // Both orders came back to both, with the sender's power id and values unchanged.
  int orders = 0;
  for (const Frame& f : streamA) {
    if (TypeOf(f) != C::kWarOrder) continue;
    Sm_r r = BodyOf(f);
    const int32_t power = r.ReadBuff32();
    const int32_t n = r.ReadBuff32();
    if (power == 1) {
      EXPECT_EQ(n, 3);
      EXPECT_EQ(r.ReadBuff32(), 130);
    } else {
      EXPECT_EQ(power, 3);
      EXPECT_EQ(n, 2);
      EXPECT_EQ(r.ReadBuff32(), 131);
    }
    ++orders;
  }
  EXPECT_EQ(orders, 2);

  // B leaves: both hear it. Without the game data the server keeps no copy
  // of the war, and A's report that his team won decides nothing.
  b.SendWrapped(2, *Request(S::kWarLeave));
  for (TestClient* c : {&a, &b}) {
    auto left = c->WaitFor(C::kWarPowerLeft);
    ASSERT_TRUE(left);
    EXPECT_EQ(BodyOf(*left).ReadBuff32(), 3);
  }
  a.SendWrapped(2, *Request(S::kWarResult, {0}));
  std::vector<Frame> seen;
  ASSERT_TRUE(a.WaitFor(C::kWarFrame, 2000, &seen));
  ASSERT_TRUE(a.WaitFor(C::kWarFrame, 2000, &seen));
  for (const Frame& f : seen) EXPECT_NE(TypeOf(f), C::kWarResult);
}

namespace {

// The random table of a duel's war as player A receives it.
Frame DuelRandTable(const mfserver::ServerSettings& settings) {
  RunningServer server(settings);
  TestClient a, b;
  a.Enter(server, "seedA", "seed-pass");
  b.Enter(server, "seedB", "seed-pass");
  a.SendWrapped(1, *Request(S::kCreateRoom, {2}));
  b.SendWrapped(1, *Request(S::kJoinRoom, {EnteredRoom(a)}));
  EnteredRoom(b);
  b.SendWrapped(1, *Request(S::kRoomReady));
  if (!StartRoomWar(a)) return Frame{};
  auto table = a.WaitFor(C::kWarRandTable);
  return table ? *table : Frame{};
}

}  // namespace

TEST(RoomWar, ASeedGivesTheSameRandomTableInEveryPlayAndNoSeedFreshOnes) {
  mfserver::ServerSettings seeded = TestSettings();
  seeded.warSeed = 7;
  const Frame first = DuelRandTable(seeded);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(DuelRandTable(seeded), first);
  seeded.warSeed = 8;
  EXPECT_NE(DuelRandTable(seeded), first);
  const Frame fresh = DuelRandTable(TestSettings());
  ASSERT_FALSE(fresh.empty());
  EXPECT_NE(DuelRandTable(TestSettings()), fresh);
}

TEST(RoomWar, TheMembersReportsDecideNothing) {
  RunningServer server;
  TestClient a, b;
  Duel d = StartDuel(server, a, b);
  ASSERT_TRUE(d.idA && d.idB);
  a.SendWrapped(2, *Request(S::kWarReady));
  b.SendWrapped(2, *Request(S::kWarReady));
  // Both claim team 0 won: the war goes on all the same.
  a.SendWrapped(2, *Request(S::kWarResult, {0}));
  b.SendWrapped(2, *Request(S::kWarResult, {0}));
  std::vector<Frame> seen;
  for (int ticks = 0; ticks < 10; ++ticks) ASSERT_TRUE(a.WaitFor(C::kWarFrame, 2000, &seen));
  for (const Frame& f : seen) EXPECT_NE(TypeOf(f), C::kWarResult);
}

TEST(RoomWar, MisbehavingClientsAreDroppedWhileTheWarPlaysOn) {
  RunningServer server;
  TestClient a, b;
  Duel d = StartDuel(server, a, b);
  ASSERT_TRUE(d.idA && d.idB);
  a.SendWrapped(2, *Request(S::kWarReady));
  b.SendWrapped(2, *Request(S::kWarReady));

  // One sends garbage, one claims a frame of 65 535 bytes and stalls after
  // ten, one logs in and sends a war order cut short.
  TestClient garbage, staller, cutShort;
  ASSERT_TRUE(garbage.Connect(server.GamePort()));
  const uint8_t junk[] = {0x01, 0x00, 0xde, 0xad, 0xbe, 0xef};
  garbage.SendRaw(junk, sizeof junk);
  ASSERT_TRUE(staller.Connect(server.GamePort()));
  const uint8_t claim[] = {0xff, 0xff, 30, 0, 1, 2, 3, 4, 5, 6};
  staller.SendRaw(claim, sizeof claim);
  ASSERT_NE(cutShort.Enter(server, "cutter", "cutter-pass"), 0);
  auto order = std::make_unique<Sm_w>(64);
  order->CreateUser(S::kWarOrder, 0);
  order->WriteBuff32(5);
  order->WriteBuff32(1);
  cutShort.SendWrapped(2, *order);

  // Meanwhile A keeps receiving ticks at the frame pace.
  auto before = std::chrono::steady_clock::now();
  int ticks = 0;
  while (ticks < 20) {
    auto f = a.WaitFor(C::kWarFrame, 1000);
    ASSERT_TRUE(f) << "tick " << ticks;
    ++ticks;
  }
  auto spent = std::chrono::steady_clock::now() - before;
  EXPECT_LT(spent, std::chrono::milliseconds(20 * TestSettings().framePeriodMs * 3));
  EXPECT_TRUE(garbage.WaitClosed());
  EXPECT_TRUE(staller.WaitClosed());
  EXPECT_TRUE(cutShort.WaitClosed());

  // B's connection drops: once B's rejoin grace is over A hears that B's
  // power left.
  b.Close();
  auto left = a.WaitFor(C::kWarPowerLeft);
  ASSERT_TRUE(left);
  EXPECT_EQ(BodyOf(*left).ReadBuff32(), 2);
}

TEST(RoomWar, WarChatReachesTheTeamOrEveryone) {
  RunningServer server;
  TestClient a, b, c;
  ASSERT_NE(a.Enter(server, "trioA", "trio-pass"), 0);
  const int32_t idB = b.Enter(server, "trioB", "trio-pass");
  const int32_t idC = c.Enter(server, "trioC", "trio-pass");
  ASSERT_TRUE(idB && idC);
  a.SendWrapped(1, *Request(S::kCreateRoom, {1}));
  const int32_t room = EnteredRoom(a);
  for (auto [joiner, id] : {std::pair{&b, idB}, std::pair{&c, idC}}) {
    joiner->SendWrapped(1, *Request(S::kJoinRoom, {room}));
    ASSERT_EQ(EnteredRoom(*joiner), room);
    joiner->SendWrapped(1, *Request(S::kRoomReady));
    ASSERT_TRUE(WaitUntilReady(*joiner, id));
  }
  a.SendWrapped(1, *Request(S::kStartRoomWar));
  for (TestClient* m : {&a, &b, &c}) ASSERT_TRUE(m->WaitFor(C::kWarStart));
  // A holds slot 1 and C slot 2 (team 0), B slot 3 (team 1).
  // War chat "to allies" stays in the team; "to all" reaches everyone.
  auto allies = Request(S::kChatLine, {0, 2});
  allies->WriteString("flank left");
  c.SendWrapped(2, *allies);
  EXPECT_TRUE(a.WaitFor(C::kChatLine));
  EXPECT_TRUE(c.WaitFor(C::kChatLine));
  EXPECT_FALSE(b.WaitFor(C::kChatLine, 200));
  auto everyone = Request(S::kChatLine, {1, 2});
  everyone->WriteString("good game");
  c.SendWrapped(2, *everyone);
  EXPECT_TRUE(b.WaitFor(C::kChatLine));
}


TEST(Room, MembersLeavingOrDroppingFreeTheirSlotsAndPassTheMastership) {
  RunningServer server;
  TestClient a, b, c;
  a.Enter(server, "lobbyA", "lobby-pass");
  const int32_t idB = b.Enter(server, "lobbyB", "lobby-pass");
  ASSERT_NE(c.Enter(server, "lobbyC", "lobby-pass"), 0);
  a.SendWrapped(1, *Request(S::kCreateRoom, {1}));
  const int32_t room = EnteredRoom(a);
  b.SendWrapped(1, *Request(S::kJoinRoom, {room}));
  ASSERT_EQ(EnteredRoom(b), room);

  // Room chat reaches the room's members only.
  auto line = Request(S::kChatLine, {1});
  line->WriteString("lobby words");
  b.SendWrapped(1, *line);
  EXPECT_TRUE(a.WaitFor(C::kChatLine));
  EXPECT_TRUE(b.WaitFor(C::kChatLine));
  EXPECT_FALSE(c.WaitFor(C::kChatLine, 200));

  // The master's connection drops: B becomes master of the room.
  a.Close();
  std::optional<Frame> detail;
  int32_t masterPower = 0;
  for (;;) {
    detail = b.WaitFor(C::kRoomDetail);
    ASSERT_TRUE(detail);
    auto slots = Slots(*detail, &masterPower);
    if (slots.at(1).type == 0) break;  // A's slot is empty again
  }
  auto slots = Slots(*detail);
  EXPECT_EQ(slots.at(masterPower).user, idB);

  // B leaves: the room is gone from the list.
  b.SendWrapped(1, *Request(S::kLeaveRoom));
  EXPECT_TRUE(b.WaitFor(C::kRoomLeft));
  c.SendWrapped(1, *Request(S::kRoomListRequest));
  auto list = c.WaitFor(C::kRoomList);
  ASSERT_TRUE(list);
  Sm_r r = BodyOf(*list);
  r.ReadBuff32();
  EXPECT_EQ(r.ReadBuff32(), 0);
}

TEST(Room, OnlyTheMasterSetsSlotsAndAHumansSlotIsHis) {
  RunningServer server;
  TestClient a, b;
  a.Enter(server, "slotA", "slot-pass");
  const int32_t idB = b.Enter(server, "slotB", "slot-pass");
  a.SendWrapped(1, *Request(S::kCreateRoom, {1}));
  const int32_t room = EnteredRoom(a);
  b.SendWrapped(1, *Request(S::kJoinRoom, {room}));
  ASSERT_EQ(EnteredRoom(b), room);
  struct Case {
    TestClient* who;
    int32_t power, mode, argument;
  } cases[] = {
      {&b, 2, 3, 0},  // not the master
      {&a, 3, 1, 0},  // B's slot cannot be locked
      {&a, 1, 0, 0},  // nor the master's own emptied
      {&a, 2, 4, 999},  // a corps the master does not own
      {&a, 9, 3, 0},  // no such slot
  };
  for (const Case& k : cases) k.who->SendWrapped(1, *Request(S::kRoomSlot, {k.power, k.mode, k.argument}));
  a.SendWrapped(1, *Request(S::kRoomSlot, {2, 2, 3}));  // move B from slot 3 to slot 2
  std::optional<Frame> last;
  for (;;) {
    auto f = a.WaitFor(C::kRoomDetail, 500);
    if (!f) break;
    last = f;
  }
  ASSERT_TRUE(last);
  auto slots = Slots(*last);
  EXPECT_EQ(slots.at(2).type, 2);
  EXPECT_EQ(slots.at(2).user, idB);
  EXPECT_EQ(slots.at(3).type, 0);
  EXPECT_EQ(slots.at(1).type, 2);
  EXPECT_EQ(slots.at(4).type, 0);
}

TEST(Login, ASecondLoginOfTheSameAccountClosesTheFirst) {
  RunningServer server;
  TestClient first, second;
  const int32_t id = first.Enter(server, "twice", "twice-pass");
  ASSERT_NE(id, 0);
  EXPECT_EQ(second.Enter(server, "twice", "twice-pass"), id);
  EXPECT_TRUE(first.WaitClosed());
  second.SendWrapped(1, *Request(S::kOnlineListRequest, {0}));
  auto list = second.WaitFor(C::kOnlineList);
  ASSERT_TRUE(list);
  EXPECT_EQ(BodyOf(*list).ReadBuff32(), 1);
}

TEST(RoomWar, OrdersBeyondAMembersShareOfAFrameWaitForLaterTicksOrAreRefused) {
  auto settings = TestSettings();
  settings.ordersPerFrame = 2;
  settings.heldOrders = 3;
  settings.framePeriodMs = 150;
  RunningServer server(settings);
  TestClient a, b;
  Duel d = StartDuel(server, a, b);
  ASSERT_TRUE(d.idA && d.idB);
  a.SendWrapped(2, *Request(S::kWarReady));
  b.SendWrapped(2, *Request(S::kWarReady));
  ASSERT_TRUE(a.WaitFor(C::kWarFrame));
  std::vector<uint8_t> flood;
  for (int32_t i = 1; i <= 20; ++i) {
    const std::vector<uint8_t> order = Wrapped(2, *Request(S::kWarOrder, {1, i}));
    flood.insert(flood.end(), order.begin(), order.end());
  }
  a.SendRaw(flood.data(), flood.size());
  // B's view: the orders between ticks, in order.
  std::vector<int32_t> relayed;
  int betweenTicks = 0, mostBetweenTicks = 0;
  for (int ticks = 0; ticks < 8;) {
    auto f = b.Read(3000);
    ASSERT_TRUE(f);
    if (TypeOf(*f) == C::kWarFrame) {
      ++ticks;
      betweenTicks = 0;
    } else if (TypeOf(*f) == C::kWarOrder) {
      Sm_r r = BodyOf(*f);
      EXPECT_EQ(r.ReadBuff32(), 1);  // A's power
      r.ReadBuff32();
      relayed.push_back(r.ReadBuff32());
      mostBetweenTicks = std::max(mostBetweenTicks, ++betweenTicks);
    }
  }
  EXPECT_LE(mostBetweenTicks, 2);
  ASSERT_GE(relayed.size(), 5u);  // two at once, three held for the next ticks
  EXPECT_LE(relayed.size(), 7u);  // two more if a tick fell amid the flood
  for (size_t i = 0; i < relayed.size(); ++i) EXPECT_EQ(relayed[i], static_cast<int32_t>(i) + 1);
  // A has had every frame B had by now (ticks keep coming: read for a while).
  int notices = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  while (std::chrono::steady_clock::now() < until)
    if (auto f = a.Read(50)) notices += TypeOf(*f) == C::kNoticeRed;
  EXPECT_EQ(notices, 1);  // the refused ones, told once
}
