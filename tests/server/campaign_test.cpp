// The monarch campaign on the game server: the territories a new account
// contests, the monarch room and its garrison, the campaign war's result, the
// settlement paid once per period, stationing corps, treasure hunts and work
// with their charges, and the hegemonies with their rules, histories, chat
// channel, contest and season's end.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <unistd.h>
#include <set>
#include <string>
#include <thread>

#include "HegemonyCouncil.h"
#include "ServerHarness.h"
#include "Sessions.h"
#include "Statement.h"
#include "WarPlayer.h"
#include "monarch/MonarchWire.h"
#include "net/MessageNumber.h"
#include "net/Sm_r.h"
#include "rooms/RoomWire.h"
#include "war/WarObject.h"
#include "war/session/WarPowerWire.h"

using namespace mftest;
namespace C = net::ToClient;
namespace S = net::ToServer;

namespace {

constexpr const char* kPass = "campaign-pass";

void Sql(const RunningServer& server, const std::string& sql) { ExecSql(server.DbPath(), sql); }

// Three territories in a row (tiers 1 to 3, each a neighbour of the next);
// levels with one enemy each.
mfserver::GameContent CampaignContent() {
  mfserver::GameContent c = TestContent();
  c.campaign = mfserver::CampaignContent::Minimal();
  return c;
}

struct Territory {
  int32_t value = 0, corps = 0;
};
std::map<int32_t, Territory> ReadTerritories(const Frame& f) {
  std::map<int32_t, Territory> out;
  Sm_r r = BodyOf(f);
  const int32_t n = r.ReadBuff32();
  for (int32_t i = 0; i < n && !r.EndIsErr(); ++i) {
    const int32_t id = r.ReadBuff32();
    Territory t{r.ReadBuff32(), r.ReadBuff32()};
    if (!r.EndIsErr()) out[id] = t;
  }
  return out;
}
std::map<int32_t, int32_t> ReadMoney(const Frame& f) {
  std::map<int32_t, int32_t> out;
  Sm_r r = BodyOf(f);
  const int32_t n = r.ReadBuff32();
  for (int32_t i = 0; i < n && !r.EndIsErr(); ++i) {
    const int32_t kind = r.ReadBuff32();
    out[kind] = r.ReadBuff32();
  }
  return out;
}
std::map<int32_t, Territory> TerritoriesOfLogin(const std::vector<Frame>& data) {
  for (const Frame& f : data)
    if (TypeOf(f) == C::kTerritories) return ReadTerritories(f);
  return {};
}
template <class T> T Read(const Frame& f) {
  T out{};
  Sm_r r = BodyOf(f);
  monarch_wire::Read(r, out);
  return out;
}

struct Detail {
  int32_t masterPower = 0;
  std::map<int32_t, RoomPower> slots;
};
Detail LastDetail(TestClient& c) {
  Detail last;
  while (auto f = c.WaitFor(C::kRoomDetail, 400)) {
    Detail d;
    Sm_r r = BodyOf(*f);
    d.masterPower = r.ReadBuff32();
    const int32_t n = r.ReadBuff32();
    for (int32_t i = 0; i < n; ++i) {
      RoomPower p;
      if (!room_wire::Read(r, p)) break;
      d.slots[p.powerId] = p;
    }
    last = d;
  }
  return last;
}

// The first value of a settlement (1: it settled now) and its balances.
struct Settled {
  int32_t fresh = -1, days = 0, money0 = 0, money1 = 0;
  std::map<int32_t, int32_t> states;
};
Settled ReadSettlement(const Frame& f) {
  Settled s;
  Sm_r r = BodyOf(f);
  s.fresh = r.ReadBuff32();
  s.days = r.ReadBuff32();
  for (int32_t n = r.ReadBuff32(), i = 0; i < n && !r.EndIsErr(); ++i) r.ReadBuff32(), r.ReadBuff32(), r.ReadBuff32();
  s.money0 = r.ReadBuff32();
  s.money1 = r.ReadBuff32();
  for (int32_t n = r.ReadBuff32(), i = 0; i < n && !r.EndIsErr(); ++i) {
    const int32_t id = r.ReadBuff32();
    s.states[id] = r.ReadBuff32();
    for (int32_t k = r.ReadBuff32(), j = 0; j < k && !r.EndIsErr(); ++j) r.ReadBuff32(), r.ReadBuff32(), r.ReadBuff32();
  }
  return s;
}

// The campaign's territories on the shipped maps and war data, so that the
// server's own copy of each war decides it; ticks every millisecond.
mfserver::GameContent WarContent() {
  mfserver::GameContent c = ShippedContent();
  c.campaign = mfserver::CampaignContent::Minimal();
  return c;
}
mfserver::ServerSettings QuickWars(uint32_t seed) {
  mfserver::ServerSettings settings = TestSettings();
  settings.framePeriodMs = 1;
  settings.warSeed = seed;
  settings.log = [](const std::string&) {};
  return settings;
}
// War seeds for which the first war of a fresh server on territory 1 goes
// one way quickly: the master's army of all his heroes, sent in any frame
// from 5 to 80, takes the garrison's (level 2) only city in 640 to 680
// frames; a
// garrison of level 80 takes every city of a master who gives no orders in
// about 670 frames.
constexpr uint32_t kWonByTheArmy = 8;
constexpr uint32_t kLostIdle = 1;
constexpr int kMostFrames = 6000;
constexpr int32_t kPlayersTeam = 0;

// The master of a monarch room takes his corps and starts the war; `player`
// follows it from its set-up on.
void StartTheRoomsWar(TestClient& a, WarPlayer& player) {
  a.SendWrapped(1, *Request(S::kCampaignCorps, {1}));
  LastDetail(a);
  a.SendWrapped(1, *Request(S::kStartCampaignWar));
  ASSERT_TRUE(player.ReadUntil(a, [&] { return player.War() && player.War()->ownPower; }));
  a.SendWrapped(2, *Request(S::kWarReady));
}
void StartMonarchWar(TestClient& a, WarPlayer& player, int32_t territory) {
  a.SendWrapped(1, *Request(S::kCreateMonarchRoom, {territory}));
  ASSERT_NE(EnteredRoom(a), 0);
  StartTheRoomsWar(a, player);
}
// Plays the war to its result, the master claiming (1013) that his team won
// from frame 5 on; with `attack` he sends his army then. The territories
// (118) the server sent meanwhile are kept in `territories`.
void PlayToTheResult(TestClient& a, WarPlayer& player, bool attack, std::vector<Frame>& territories) {
  ASSERT_TRUE(player.ReadUntil(a, [&] { return player.Frames() >= 5; }));
  if (attack) {
    ASSERT_TRUE(player.SendEverythingAtTheEnemy(a));
  }
  a.SendWrapped(2, *Request(S::kWarResult, {kPlayersTeam}));
  while (player.Result().empty() && player.Frames() <= kMostFrames) {
    auto f = a.Read(3000);
    if (!f) break;
    if (TypeOf(*f) == C::kTerritories) territories.push_back(*f);
    player.Take(*f);
  }
  ASSERT_FALSE(player.Result().empty()) << "no result in " << kMostFrames << " frames";
}
bool PlayersTeamWon(WarPlayer& player) {
  for (const auto& [power, state] : player.States())
    if (power == player.War()->ownPower->id) return state == 4;
  return false;
}

}  // namespace

// The first tier, the monarch room and its garrison; the war the server's
// copy sees won holds the territory (value 0, message 118) and opens its
// neighbour, also after a restart.
TEST(Campaign, ANewAccountContestsTheFirstTierAndTheWarItWinsHoldsItAndOpensItsNeighbour) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("mf-campaign-won-" + std::to_string(getpid()) + ".sqlite"))
                               .string();
  std::filesystem::remove(path);
  {
    RunningServer server(QuickWars(kWonByTheArmy), path, WarContent());
    TestClient a;
    std::vector<Frame> data;
    const int32_t id = a.Enter(server, "monarchA", kPass, &data);
    ASSERT_NE(id, 0);
    auto held = TerritoriesOfLogin(data);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held.at(1).value, 2);  // tier 1 at level 2

    // A territory that is not his to contest opens no room.
    a.SendWrapped(1, *Request(S::kCreateMonarchRoom, {3}));
    EXPECT_TRUE(a.WaitFor(C::kNoticeRed));

    a.SendWrapped(1, *Request(S::kCreateMonarchRoom, {1}));
    Frame entered = *a.WaitFor(C::kRoomEntered);
    Sm_r e = BodyOf(entered);
    e.ReadBuff32();
    EXPECT_EQ(e.ReadBuff32(), 1);  // a monarch room
    EXPECT_EQ(e.ReadBuff32(), 3);  // the smallest map with room for a corps beside the master
    Detail d = LastDetail(a);
    ASSERT_EQ(d.slots.size(), 4u);
    const RoomPower& garrison = d.slots.at(3);
    EXPECT_EQ(garrison.team, 1);
    EXPECT_EQ(garrison.type, static_cast<int32_t>(_FightUserType::Computer));
    EXPECT_EQ(garrison.powerLevel, 2);
    // Nobody changes the garrison: not with the campaign's slot request, not
    // with a normal room's.
    a.SendWrapped(1, *Request(S::kCampaignSlot, {3, static_cast<int32_t>(SlotMode::Empty), 0}));
    a.SendWrapped(1, *Request(S::kRoomSlotLevel, {1, 3}));
    a.SendWrapped(1, *Request(S::kRoomSlot, {3, static_cast<int32_t>(SlotMode::Lock), 0}));
    a.SendWrapped(1, *Request(S::kStartRoomWar));
    EXPECT_FALSE(a.WaitFor(C::kRoomDetail, 400));
    EXPECT_FALSE(a.WaitFor(C::kWarSetup, 200));

    WarPlayer player(id);
    StartTheRoomsWar(a, player);
    WarObject* war = player.War();
    EXPECT_EQ(war->warKind, 1);  // a campaign war
    int32_t garrisons = 0;
    for (const auto& [powerId, power] : war->powers)
      if (power.team == 1) {
        ++garrisons;
        EXPECT_EQ(power.kind, 1);
        EXPECT_EQ(power.LevelId(), 2);
      }
    EXPECT_EQ(garrisons, 1);

    std::vector<Frame> territories;
    PlayToTheResult(a, player, true, territories);
    ASSERT_TRUE(PlayersTeamWon(player));
    ASSERT_EQ(territories.size(), 1u) << "the won territory is not told before the result";
    held = ReadTerritories(territories[0]);
    EXPECT_EQ(held.at(1).value, 0);
    EXPECT_EQ(held.at(2).value, 8);  // tier 2: level 2 + 6
    EXPECT_EQ(held.count(3), 0u);
  }
  RunningServer again(QuickWars(kWonByTheArmy), path, WarContent());
  TestClient a;
  std::vector<Frame> data;
  ASSERT_NE(a.Enter(again, "monarchA", kPass, &data), 0);
  EXPECT_EQ(TerritoriesOfLogin(data).at(1).value, 0);
  a.Close();
  std::filesystem::remove(path);
}

// A campaign war the server stops in the middle of is taken up again after
// the restart: the master comes back, catches up and plays on, and the
// territory is his when the server's copy sees the war won.
TEST(Campaign, AWarInterruptedByARestartStillWinsTheTerritory) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("mf-campaign-interrupted-" + std::to_string(getpid()) + ".sqlite"))
                               .string();
  std::filesystem::remove(path);
  int32_t id = 0;
  {
    RunningServer server(QuickWars(kWonByTheArmy), path, WarContent());
    TestClient a;
    id = a.Enter(server, "monarchR", kPass);
    ASSERT_NE(id, 0);
    WarPlayer player(id);
    StartMonarchWar(a, player, 1);
    ASSERT_TRUE(player.ReadUntil(a, [&] { return player.Frames() >= 5; }));
    ASSERT_TRUE(player.SendEverythingAtTheEnemy(a));
    ASSERT_TRUE(player.ReadUntil(a, [&] { return player.Frames() >= 200; }));
    ASSERT_TRUE(player.Result().empty()) << "the war ended before the restart";
  }
  RunningServer again(QuickWars(kWonByTheArmy), path, WarContent());
  TestClient a;
  ASSERT_EQ(a.Enter(again, "monarchR", kPass), id);
  WarPlayer player(id);
  std::vector<Frame> territories;
  while (player.Result().empty() && player.Frames() <= kMostFrames) {
    auto f = a.Read(3000);
    if (!f) break;
    if (TypeOf(*f) == C::kTerritories) territories.push_back(*f);
    player.Take(*f);
  }
  ASSERT_FALSE(player.Result().empty()) << "the war taken up again has no result";
  EXPECT_TRUE(PlayersTeamWon(player));
  ASSERT_EQ(territories.size(), 1u);
  EXPECT_EQ(ReadTerritories(territories[0]).at(1).value, 0);
  a.Close();
  std::filesystem::remove(path);
}

// The master's own report decides nothing: a war the server's copy sees
// lost, however loudly he claims it won, changes no territory; nor does a
// war he left, which the server then decides by the cities each side holds
// (his side holds more: two capitals against the garrison's one).
TEST(Campaign, AClaimedWinOfAWarTheServerSawLostOrLeftChangesNothing) {
  RunningServer server(QuickWars(kLostIdle), "", WarContent());
  TestClient a;
  const int32_t id = a.Enter(server, "monarchL", kPass);
  ASSERT_NE(id, 0);
  Sql(server, "UPDATE territory SET value = 80 WHERE player = " + std::to_string(id));
  {
    WarPlayer player(id);
    StartMonarchWar(a, player, 1);
    std::vector<Frame> territories;
    PlayToTheResult(a, player, false, territories);
    EXPECT_EQ(player.ReportedWinner(), 1);  // his own copy of the war agrees with the server's
    EXPECT_FALSE(PlayersTeamWon(player));
    EXPECT_TRUE(territories.empty());
    EXPECT_FALSE(a.WaitFor(C::kTerritories, 300));
  }
  {
    WarPlayer player(id);
    StartMonarchWar(a, player, 1);
    ASSERT_TRUE(player.ReadUntil(a, [&] { return player.Frames() >= 5; }));
    a.SendWrapped(2, *Request(S::kWarResult, {kPlayersTeam}));
    a.SendWrapped(2, *Request(S::kWarLeave));
    EXPECT_FALSE(a.WaitFor(C::kTerritories, 1000));
  }
  a.Close();
  TestClient again;
  std::vector<Frame> data;
  ASSERT_NE(again.Enter(server, "monarchL", kPass, &data), 0);
  EXPECT_EQ(TerritoriesOfLogin(data).at(1).value, 80);
}

TEST(Campaign, TheSettlementPaysOncePerPeriodWhateverTheConnectionDoes) {
  RunningServer server(TestSettings(), "", CampaignContent());
  TestClient a;
  const int32_t id = a.Enter(server, "settler", kPass);
  ASSERT_NE(id, 0);
  // Territory 1, held since before the last settlement period.
  Sql(server, "UPDATE territory SET value = 0 WHERE player = " + std::to_string(id) + ";");
  a.SendWrapped(1, *Request(S::kSettlementRequest));
  auto first = a.WaitFor(C::kSettlement);
  ASSERT_TRUE(first);
  const Settled paid = ReadSettlement(*first);
  EXPECT_EQ(paid.fresh, 1);
  EXPECT_EQ(paid.states.at(1), 1);
  // Territory 1 of the built-in map: income 1000, supplies 300 a period.
  EXPECT_EQ(paid.money0, 20000 + 1000);
  EXPECT_EQ(paid.money1, 500 + 300);

  a.SendWrapped(1, *Request(S::kSettlementRequest));
  const Settled again = ReadSettlement(*a.WaitFor(C::kSettlement));
  EXPECT_EQ(again.fresh, 0);
  EXPECT_EQ(again.money0, paid.money0);
  a.Close();
  TestClient back;
  ASSERT_NE(back.Enter(server, "settler", kPass), 0);
  back.SendWrapped(1, *Request(S::kSettlementRequest));
  const Settled reconnected = ReadSettlement(*back.WaitFor(C::kSettlement));
  EXPECT_EQ(reconnected.fresh, 0);
  EXPECT_EQ(reconnected.money0, paid.money0);
  EXPECT_EQ(reconnected.states.at(1), 1);

  // The next period pays again, one period's yield.
  Sql(server, "UPDATE settlement SET period = period - 1 WHERE player = " + std::to_string(id) + ";");
  back.SendWrapped(1, *Request(S::kSettlementRequest));
  const Settled next = ReadSettlement(*back.WaitFor(C::kSettlement));
  EXPECT_EQ(next.fresh, 1);
  EXPECT_EQ(next.days, 1);
  EXPECT_EQ(next.money0, paid.money0 + 1000);
}

TEST(Campaign, StationingTreasureHuntsAndWorkFollowTheRulesAndCharge300) {
  RunningServer server(TestSettings(), "", CampaignContent());
  TestClient a;
  const int32_t id = a.Enter(server, "steward", kPass);
  ASSERT_NE(id, 0);
  const std::string A = std::to_string(id);
  // 146 on a territory he does not hold is refused.
  a.SendWrapped(1, *Request(S::kStationCorps, {1, 1}));
  EXPECT_TRUE(a.WaitFor(C::kNoticeRed));
  Sql(server, "UPDATE territory SET value = 0 WHERE player = " + A + ";"
              "INSERT INTO territory(player, territory, value, corps) VALUES(" + A + ", 2, 0, 0);"
              "UPDATE hero SET work = 1 WHERE player = " + A + ";"
              "UPDATE money SET amount = 700 WHERE kind = 1 AND player = " + A + ";");
  a.SendWrapped(1, *Request(S::kStationCorps, {1, 1}));
  auto t = ReadTerritories(*a.WaitFor(C::kTerritories));
  EXPECT_EQ(t.at(1).corps, 1);
  // A corps sits on one territory at a time: it moves.
  a.SendWrapped(1, *Request(S::kStationCorps, {2, 1}));
  t = ReadTerritories(*a.WaitFor(C::kTerritories));
  EXPECT_EQ(t.at(1).corps, 0);
  EXPECT_EQ(t.at(2).corps, 1);
  a.SendWrapped(1, *Request(S::kStationCorps, {2, 9}));  // not his corps
  EXPECT_TRUE(a.WaitFor(C::kNoticeRed));

  // Hero 0, a hero of no corps there, and a hero elsewhere are refused, and charge nothing.
  for (int32_t hero : {0, 999}) {
    a.SendWrapped(1, *Request(S::kTerritoryHero, {2, hero}));
    EXPECT_TRUE(a.WaitFor(C::kNoticeRed)) << hero;
    a.SendWrapped(1, *Request(S::kTerritoryTreasureHero, {2, hero}));
    EXPECT_TRUE(a.WaitFor(C::kNoticeRed)) << hero;
  }
  a.SendWrapped(1, *Request(S::kTerritoryHero, {1, 101}));  // territory 1 has no corps now
  EXPECT_TRUE(a.WaitFor(C::kNoticeRed));

  // Work: 300 provisions, and the hero shows at work on the territory.
  a.SendWrapped(1, *Request(S::kTerritoryHero, {2, 101}));
  auto money = a.WaitFor(C::kMoney);
  ASSERT_TRUE(money);
  EXPECT_EQ(ReadMoney(*money).at(1), 700 - 300);
  auto heroes = a.WaitFor(C::kHeroes);
  ASSERT_TRUE(heroes);
  Sm_r h = BodyOf(*heroes);
  bool found = false;
  for (int32_t n = h.ReadBuff32(), i = 0; i < n; ++i) {
    const int32_t hero = h.ReadBuff32(), state = h.ReadBuff32(), corps = h.ReadBuff32();
    h.ReadBuff32();
    if (hero == 101) found = state == 1 && corps == 2;
  }
  EXPECT_TRUE(found);
  a.SendWrapped(1, *Request(S::kTerritoryHero, {2, 101}));  // at work already
  EXPECT_TRUE(a.WaitFor(C::kNoticeRed));

  // A hunt: 300 more; then too little is left for another.
  Sql(server, "INSERT INTO class_treasure(id, code, skill, creator, name, grade) VALUES(1, 1, 1, " + A + ", 'Idol', 0);"
              "INSERT INTO class_treasure_territory(class_treasure, position, territory) VALUES(1, 0, 2);");
  a.SendWrapped(1, *Request(S::kTerritoryTreasureHero, {2, 102}));
  money = a.WaitFor(C::kMoney);
  ASSERT_TRUE(money);
  EXPECT_EQ(ReadMoney(*money).at(1), 700 - 600);
  EXPECT_TRUE(a.WaitFor(C::kNoticeGreen));
  a.SendWrapped(1, *Request(S::kTerritoryTreasureHero, {2, 103}));
  auto refused = a.WaitFor(C::kNoticeRed);
  ASSERT_TRUE(refused);
  EXPECT_FALSE(a.WaitFor(C::kMoney, 300));
}

TEST(Hegemony, FoundApplyAcceptAndTheChannelReachesExactlyTheMembers) {
  RunningServer server(TestSettings(), "", CampaignContent());
  TestClient a, b, c;
  const int32_t idA = a.Enter(server, "hegA", kPass);
  const int32_t idB = b.Enter(server, "hegB", kPass);
  const int32_t idC = c.Enter(server, "hegC", kPass);
  ASSERT_TRUE(idA && idB && idC);
  // A player in none is told so.
  a.SendWrapped(1, *Request(S::kOwnHegemonyRequest));
  ASSERT_TRUE(a.WaitFor(C::kHegemonyList));
  EXPECT_EQ(Read<OwnHegemonyMessage>(*a.WaitFor(C::kOwnHegemony)), (OwnHegemonyMessage{0, 0}));

  a.SendWrapped(1, *Request(S::kCreateHegemony));
  const auto list = Read<HegemonyListMessage>(*b.WaitFor(C::kHegemonyList));  // everyone hears of it
  ASSERT_EQ(list.hegemonies.size(), 1u);
  const int32_t hegemony = list.hegemonies[0].id;
  EXPECT_EQ(list.hegemonies[0].masterId, idA);
  EXPECT_EQ(list.hegemonies[0].ranking, 1);
  EXPECT_EQ(list.hegemonies[0].level, 100);
  EXPECT_EQ(Read<OwnHegemonyMessage>(*a.WaitFor(C::kOwnHegemony)), (OwnHegemonyMessage{hegemony, idA}));
  a.SendWrapped(1, *Request(S::kCreateHegemony));  // a member founds none
  EXPECT_TRUE(a.WaitFor(C::kNoticeRed));

  b.SendWrapped(1, *Request(S::kApplyToHegemony, {hegemony}));
  EXPECT_TRUE(b.WaitFor(C::kNoticeGreen));
  b.SendWrapped(1, *Request(S::kApplyToHegemony, {hegemony}));
  EXPECT_TRUE(b.WaitFor(C::kNoticeRed));  // once
  auto applicants = Read<std::vector<HegemonyApplicant>>(*a.WaitFor(C::kHegemonyApplicants));
  ASSERT_EQ(applicants.size(), 1u);
  EXPECT_EQ(applicants[0].userId, idB);
  // Only the master accepts.
  c.SendWrapped(1, *Request(S::kAcceptApplicant, {idB}));
  EXPECT_TRUE(c.WaitFor(C::kNoticeRed));
  a.SendWrapped(1, *Request(S::kAcceptApplicant, {idB}));
  for (TestClient* member : {&a, &b}) {
    auto members = member->WaitFor(C::kHegemonyMembers);
    ASSERT_TRUE(members);
    const auto list2 = Read<std::vector<HegemonyMember>>(*members);
    ASSERT_EQ(list2.size(), 2u);
    EXPECT_EQ(list2[1].flags & HegemonyMember::kOnline, HegemonyMember::kOnline);
  }
  a.SendWrapped(1, *Request(S::kAcceptApplicant, {idB}));  // no longer applying
  EXPECT_TRUE(a.WaitFor(C::kNoticeRed));
  b.SendWrapped(1, *Request(S::kCreateHegemony));  // he belongs to one now
  EXPECT_TRUE(b.WaitFor(C::kNoticeRed));

  auto line = mftest::Request(S::kChatLine, {3});
  line->WriteString("to the hall");
  b.SendWrapped(1, *line);
  for (TestClient* member : {&a, &b}) {
    auto heard = member->WaitFor(C::kChatLine);
    ASSERT_TRUE(heard);
    Sm_r r = BodyOf(*heard);
    EXPECT_EQ(r.ReadBuff32(), 3);
  }
  EXPECT_FALSE(c.WaitFor(C::kChatLine, 400));
  c.SendWrapped(1, *line);
  EXPECT_TRUE(c.WaitFor(C::kNoticeRed));

  // The log keeps the founding and the joining.
  a.SendWrapped(1, *Request(S::kLossRecordsRequest));
  const auto log = Read<std::vector<HegemonyLossRecord>>(*a.WaitFor(C::kLossRecords));
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].id, idB);
  EXPECT_EQ(log[1].code, HegemonyLossRecord::kJoined);
}

// The contest: a hegemony room gathers during the enlistment; at the deadline
// its war (kind 2) starts by itself; lost to the contest's computers (their
// level 80 takes the cities of a player who gives no orders), it adds a lost
// war to the integral records and nothing to the integral. At the season's
// end the hegemony is ranked, rewarded and dissolved.
TEST(Hegemony, TheDeadlineStartsTheRoomsWarsAndTheSeasonEndRanksAndDissolves) {
  mfserver::ServerSettings settings = QuickWars(kLostIdle);
  settings.campaign.enlistSeconds = 4;
  settings.campaign.contestSeconds = 600;
  settings.campaign.contestLevel = 80;
  RunningServer server(settings, "", WarContent());
  TestClient a, admin;
  const int32_t idA = a.Enter(server, "contestA", kPass);
  const int32_t idAdmin = admin.Enter(server, "contestAdmin", kPass);
  ASSERT_TRUE(idA && idAdmin);
  a.SendWrapped(1, *Request(S::kHegemonyRoomRequest));  // in no hegemony
  EXPECT_TRUE(a.WaitFor(C::kNoticeRed));
  a.SendWrapped(1, *Request(S::kCreateHegemony));
  const int32_t hegemony = Read<OwnHegemonyMessage>(*a.WaitFor(C::kOwnHegemony)).id;
  ASSERT_NE(hegemony, 0);

  std::string error;
  auto db = mfserver::Database::Open(server.DbPath(), error);
  ASSERT_TRUE(db && db->SetAdministrator(idAdmin, true));
  a.SendWrapped(1, *Request(S::kAdminHegemony2));  // not an administrator
  EXPECT_TRUE(a.WaitFor(C::kNoticeRed));
  a.SendWrapped(1, *Request(S::kHegemonyRoomRequest));
  ASSERT_NE(EnteredRoom(a), 0) << "the room gathers during the enlistment";
  a.SendWrapped(1, *Request(S::kRoomListRequest));
  auto rooms = a.WaitFor(C::kRoomList);
  ASSERT_TRUE(rooms);
  Sm_r r = BodyOf(*rooms);
  const int32_t deadline = r.ReadBuff32();
  EXPECT_GT(deadline, 0);
  ASSERT_EQ(r.ReadBuff32(), 1);
  RoomListEntry room;
  ASSERT_TRUE(room_wire::Read(r, room));
  EXPECT_EQ(room.type, 2);
  EXPECT_EQ(room.values, std::vector<int32_t>{hegemony});

  WarPlayer player(idA);
  ASSERT_TRUE(player.ReadUntil(a, [&] { return player.War() && player.War()->ownPower; }, 6000))
      << "the war starts at the deadline";
  EXPECT_EQ(player.War()->warKind, 2);
  a.SendWrapped(2, *Request(S::kWarReady));
  std::vector<Frame> territories;
  PlayToTheResult(a, player, false, territories);
  EXPECT_FALSE(PlayersTeamWon(player));
  a.SendWrapped(1, *Request(S::kIntegralRecordsRequest));
  const auto records = Read<std::vector<HegemonyIntegralRecord>>(*a.WaitFor(C::kIntegralRecords));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].id, idA);
  EXPECT_EQ(records[0].type, 0);
  EXPECT_EQ(records[0].integral, 0);

  admin.SendWrapped(1, *Request(S::kAdminHegemony2));  // the season ends now
  EXPECT_TRUE(admin.WaitFor(C::kNoticeGreen));
  std::vector<Frame> seen;
  auto own = a.WaitFor(C::kOwnHegemony, 3000, &seen);
  ASSERT_TRUE(own);
  EXPECT_EQ(Read<OwnHegemonyMessage>(*own).id, 0);
  a.SendWrapped(1, *Request(S::kPastHegemoniesRequest));
  const auto past = Read<std::vector<PastHegemony>>(*a.WaitFor(C::kPastHegemonies));
  ASSERT_EQ(past.size(), 1u);
  EXPECT_EQ(past[0].id, hegemony);
  EXPECT_EQ(past[0].ranking, 1);
  EXPECT_EQ(past[0].integral, 0);
  ASSERT_EQ(past[0].rewards.size(), 1u);
  EXPECT_EQ(past[0].rewards[0], (MoneyAmount{2, 300}));
  a.SendWrapped(1, *Request(S::kPastMembersRequest));
  const auto members = Read<std::vector<PastMemberRecord>>(*a.WaitFor(C::kPastMembers));
  ASSERT_EQ(members.size(), 1u);
  EXPECT_EQ(members[0].id, idA);
  EXPECT_EQ(members[0].aIntegral, 0);
}

// A contest war's verdict on the council alone (the server's wars of the
// contest are too long to win here): won, it adds 100 to the hegemony's
// integral and 10 to each of its players who fought, with a record each; a
// player who is no longer a member gets nothing; lost, it adds records and
// no integral. Either way the war is forgotten with its result.
TEST(Hegemony, AContestWarWonAddsToTheIntegralsOfTheHegemonyAndOfItsPlayersWhoFought) {
  const mfserver::ServerSettings settings = TestSettings();
  std::string error;
  auto db = mfserver::Database::Open(":memory:", error);
  ASSERT_TRUE(db) << error;
  const int32_t founder = db->CreateAccount("founder", "-", mfserver::PlayerStart{});
  const int32_t outsider = db->CreateAccount("outsider", "-", mfserver::PlayerStart{});
  KeptTransport transport;
  mfserver::Sessions sessions(transport);
  mfserver::Session& s = sessions.Open(1, 0);
  sessions.BindAccount(s, founder);
  mfserver::HegemonyCouncil council(settings, *db, sessions);
  const int32_t now = static_cast<int32_t>(time(nullptr));
  Sm_r none(nullptr, 0);
  ASSERT_TRUE(council.OnRequest(s, S::kCreateHegemony, none, now));
  const int32_t hegemony = council.HegemonyOf(founder);
  ASSERT_NE(hegemony, 0);

  // The two wars are remembered as the rooms remember their wars.
  ASSERT_TRUE(db->Atomically([&](mfserver::Transaction& tx) {
    return tx.Sql("INSERT INTO campaign_war(war, kind, master, territory, hegemony) VALUES(1, 2, ?, 0, ?), (2, 2, ?, 0, ?)")
        .Bind(founder)
        .Bind(hegemony)
        .Bind(founder)
        .Bind(hegemony)
        .Run();
  }));
  struct Standing {
    int32_t integral = -1, memberIntegral = -1, warsRemembered = -1;
    std::vector<std::pair<int32_t, int32_t>> records;  // player, type
  };
  auto standing = [&] {
    Standing out;
    db->Atomically([&](mfserver::Transaction& tx) {
      mfserver::Statement& h = tx.Sql("SELECT integral FROM hegemony WHERE id = ?").Bind(hegemony);
      if (h.Step() == SQLITE_ROW) out.integral = h.Int(0);
      h.Start();
      mfserver::Statement& m = tx.Sql("SELECT a_integral FROM hegemony_member WHERE player = ?").Bind(founder);
      if (m.Step() == SQLITE_ROW) out.memberIntegral = m.Int(0);
      m.Start();
      mfserver::Statement& w = tx.Sql("SELECT COUNT(*) FROM campaign_war");
      if (w.Step() == SQLITE_ROW) out.warsRemembered = w.Int(0);
      w.Start();
      mfserver::Statement& r = tx.Sql("SELECT player, type FROM hegemony_integral WHERE hegemony = ? ORDER BY rowid").Bind(hegemony);
      while (r.Step() == SQLITE_ROW) out.records.emplace_back(r.Int(0), r.Int(1));
      r.Start();
      return true;
    });
    return out;
  };

  EXPECT_TRUE(council.ContestWarOver(1, hegemony, {founder, outsider}, true, now));
  Standing won = standing();
  EXPECT_EQ(won.integral, 100);
  EXPECT_EQ(won.memberIntegral, 10);
  EXPECT_EQ(won.records, (std::vector<std::pair<int32_t, int32_t>>{{founder, 1}}));
  EXPECT_EQ(won.warsRemembered, 1) << "the war is not forgotten with its result";

  EXPECT_TRUE(council.ContestWarOver(2, hegemony, {founder}, false, now));
  Standing lost = standing();
  EXPECT_EQ(lost.integral, 100);
  EXPECT_EQ(lost.memberIntegral, 10);
  EXPECT_EQ(lost.records, (std::vector<std::pair<int32_t, int32_t>>{{founder, 1}, {founder, 0}}));
  EXPECT_EQ(lost.warsRemembered, 0);
}
