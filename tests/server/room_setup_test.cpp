// What a room slot and a war's powers carry: the corps a player brings, with
// its treasures, samsara skill and heroes' real attributes; one corps in one
// place per room; and the war kind in 1000. (The wins and losses the online
// list shows after a war are tested with the wars the server decides.)
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ServerHarness.h"
#include "net/MessageNumber.h"
#include "net/Sm_r.h"
#include "rooms/RoomWire.h"
#include "war/session/WarPowerWire.h"

using namespace mftest;
namespace C = net::ToClient;
namespace S = net::ToServer;

namespace {

// Rows the game server only reads here (class treasures, treasures, samsara
// skills, further corps), written straight into its database.
void Sql(const RunningServer& server, const std::string& sql) { ExecSql(server.DbPath(), sql); }

struct Detail {
  int32_t masterPower = 0;
  std::map<int32_t, RoomPower> slots;
};
Detail ReadDetail(const Frame& f) {
  Detail d;
  Sm_r r = BodyOf(f);
  d.masterPower = r.ReadBuff32();
  const int32_t n = r.ReadBuff32();
  for (int32_t i = 0; i < n; ++i) {
    RoomPower p;
    if (!room_wire::Read(r, p)) break;
    d.slots[p.powerId] = p;
  }
  return d;
}
// The last room detail that arrives within a quiet half second.
Detail LastDetail(TestClient& c) {
  Detail last;
  while (auto f = c.WaitFor(C::kRoomDetail, 500)) last = ReadDetail(*f);
  return last;
}
std::map<int32_t, WarPowerRecord> ReadPowers(const Frame& f) {
  std::map<int32_t, WarPowerRecord> out;
  Sm_r r = BodyOf(f);
  std::vector<WarPowerRecord> powers;
  ReadWarPowerList(r, powers);
  for (const WarPowerRecord& p : powers) out[p.id] = p;
  return out;
}

// Hero 201 has the base values (30, 20, 10, 40) and type 0; skill 7 is kind
// 12 with amount 5000, so a class treasure of factor 0.8 gives it the bonuses
// (28, 16, 18, 12).
mfserver::GameContent ContentWithTreasures() {
  mfserver::GameContent c = TestContent();
  mfserver::HeroInfo h;
  h.id = 201;
  h.indexed = true;
  h.base = {30, 20, 10, 40};
  h.groupCost = 250;
  c.heroes[201] = h;
  c.treasureSkills[7] = mfserver::TreasureSkillInfo{12, 5000};
  return c;
}

// The first twelve indexed heroes of a new account are 101 to 112, in corps 1.
void GiveSecondCorps(const RunningServer& server, int32_t player) {
  Sql(server, "INSERT INTO hero(player, hero, corps) VALUES(" + std::to_string(player) + ", 201, 2);"
              "INSERT INTO corps_hero(player, corps, position, hero) VALUES(" + std::to_string(player) +
              ", 2, 0, 201), (" + std::to_string(player) + ", 2, 1, 101);");
}

}  // namespace

TEST(RoomSetup, ASlotAndTheWarCarryTheCorpsTreasuresSamsaraAndRealAttributes) {
  RunningServer server(TestSettings(), "", ContentWithTreasures());
  TestClient a, b;
  const int32_t idA = a.Enter(server, "setupA", "setup-pass");
  const int32_t idB = b.Enter(server, "setupB", "setup-pass");
  ASSERT_TRUE(idA && idB);
  GiveSecondCorps(server, idA);
  const std::string A = std::to_string(idA);
  // A class treasure of grade 2 made by someone else: factor 0.8 on hero 201.
  // A grade-1 one of A's own making counts one grade higher: also 0.8, on 101.
  // A samsara skill bound to corps 2 holds hero 201 (in the corps) and 150 (not).
  Sql(server, "INSERT INTO class_treasure(id, code, skill, creator, name, grade) VALUES"
              "(1, 5, 7, " + std::to_string(idB) + ", 'Crown', 2), (2, 6, 7, " + A + ", 'Ring', 1);"
              "INSERT INTO treasure(id, player, class_treasure, hero) VALUES"
              "(10, " + A + ", 1, 201), (11, " + A + ", 2, 101);"
              "INSERT INTO samsara(id, player, skill, quality, level, corps) VALUES"
              "(20, " + A + ", 3, '255,0,203', 0, 2);"
              "INSERT INTO samsara_hero(samsara, hero) VALUES(20, 201), (20, 150);");

  a.SendWrapped(1, *Request(S::kCreateRoom, {2}));  // one against one
  ASSERT_NE(EnteredRoom(a), 0);
  a.SendWrapped(1, *Request(S::kRoomCorps, {2}));
  Detail d = LastDetail(a);
  ASSERT_EQ(d.slots.count(1), 1u);
  const RoomPower& slot = d.slots.at(1);
  EXPECT_EQ(slot.groupLevel, 350);     // 250 + 100
  EXPECT_EQ(slot.treasureLevel, 160);  // two heroes at factor 0.8
  EXPECT_EQ(slot.samsaraSkillId, 3);
  EXPECT_EQ(slot.samsaraEffect, 4444);  // one of its heroes is in the corps
  EXPECT_EQ(slot.qualityColour, "255,0,203");

  a.SendWrapped(1, *Request(S::kRoomSlot, {2, 3, 0}));  // the computer on the other side
  const Detail withComputer = LastDetail(a);
  ASSERT_EQ(withComputer.slots.count(2), 1u);
  EXPECT_EQ(withComputer.slots.at(2).name, "Computer 2");  // the name it bears in the war
  a.SendWrapped(1, *Request(S::kStartRoomWar));
  ASSERT_TRUE(a.WaitFor(C::kLobbyMessage));
  auto setup = a.WaitFor(C::kWarSetup);
  ASSERT_TRUE(setup);
  Sm_r s = BodyOf(*setup);
  s.ReadBuff32();
  s.ReadBuff32();
  s.ReadBuff32();
  EXPECT_EQ(s.ReadBuff32(), 0);  // the war kind of a normal room
  auto powers = a.WaitFor(C::kWarPowers);
  ASSERT_TRUE(powers);
  const auto p = ReadPowers(*powers);
  ASSERT_EQ(p.count(1), 1u);
  const WarPowerRecord& mine = p.at(1);
  EXPECT_EQ(mine.groupLevel, 350);
  EXPECT_EQ(mine.treasureLevel, 160);
  EXPECT_EQ(mine.samsaraId, 3);
  EXPECT_EQ(mine.samsaraLevel, 4444);
  EXPECT_EQ(mine.samsaraQuality, "255,0,203");
  ASSERT_EQ(mine.heroes.size(), 2u);
  EXPECT_EQ(mine.heroes[0].first, 201);
  EXPECT_EQ(mine.heroes[0].second, (std::vector<int16_t>{58, 36, 28, 52}));
  EXPECT_EQ(mine.heroes[1].first, 101);
  // Hero 101 (101, 20, 30, 40), type 0: kind 12 needs a sum of at most 200,
  // and 191 is: (int(0.4 * -1), int(0.4 * 80 * 0.5), int(0.4 * 70 * 0.5), int(0.4 * 60 * 0.5)).
  EXPECT_EQ(mine.heroes[1].second, (std::vector<int16_t>{101, 36, 44, 52}));
  EXPECT_EQ(p.at(2).powerType, 3);
  EXPECT_TRUE(p.at(2).heroes.empty());
  EXPECT_EQ(p.at(2).name, "Computer 2");  // the test content has no name list
}

TEST(RoomSetup, ACorpsTakesOnePlaceInARoom) {
  RunningServer server(TestSettings(), "", ContentWithTreasures());
  TestClient a;
  const int32_t idA = a.Enter(server, "placesA", "places-pass");
  ASSERT_NE(idA, 0);
  GiveSecondCorps(server, idA);
  a.SendWrapped(1, *Request(S::kCreateRoom, {1}));  // two against two; A on slot 1 with corps 1
  ASSERT_NE(EnteredRoom(a), 0);
  a.SendWrapped(1, *Request(S::kRoomSlot, {2, 4, 1}));  // corps 1 again, on slot 2
  EXPECT_TRUE(a.WaitFor(C::kNoticeRed));
  a.SendWrapped(1, *Request(S::kRoomSlot, {3, 4, 2}));  // corps 2 on slot 3
  a.SendWrapped(1, *Request(S::kRoomSlot, {4, 4, 2}));  // and again on slot 4
  EXPECT_TRUE(a.WaitFor(C::kNoticeRed));
  a.SendWrapped(1, *Request(S::kRoomCorps, {2}));      // nor on his own slot
  EXPECT_TRUE(a.WaitFor(C::kNoticeRed));
  a.SendWrapped(1, *Request(S::kRoomSlotLevel, {1, 1}));  // any change shows the room again
  Detail d = LastDetail(a);
  EXPECT_EQ(d.slots.at(1).groupLevel, 1200);  // still corps 1: twelve heroes
  EXPECT_EQ(d.slots.at(2).type, 0);
  EXPECT_EQ(d.slots.at(3).type, 4);
  EXPECT_EQ(d.slots.at(3).groupLevel, 350);
  EXPECT_EQ(d.slots.at(4).type, 0);

  // Once slot 3 is emptied, corps 2 may go elsewhere.
  a.SendWrapped(1, *Request(S::kRoomSlot, {3, 0, 0}));
  a.SendWrapped(1, *Request(S::kRoomSlot, {4, 4, 2}));
  d = LastDetail(a);
  EXPECT_EQ(d.slots.at(3).type, 0);
  EXPECT_EQ(d.slots.at(4).type, 4);
  EXPECT_EQ(d.slots.at(4).userId, idA);
}
