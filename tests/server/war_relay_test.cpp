// The war relay on its own, over a transport that keeps what it is given and
// a database in memory, driven by its timer: the verdict of a campaign war
// reaches its listener with the war's kind and territory once the wins and
// losses are written and before the result goes out.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "Database.h"
#include "ServerHarness.h"
#include "Sessions.h"
#include "WarRelay.h"
#include "net/MessageNumber.h"

using namespace mfserver;

namespace {


bool Holds(const std::vector<uint16_t>& types, uint16_t type) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

TEST(WarRelayAlone, ACampaignWarsVerdictComesWrittenAndBeforeItsResult) {
  ServerSettings settings = mftest::TestSettings();
  settings.framePeriodMs = 300;
  settings.log = [](const std::string&) {};
  std::string error;
  auto db = Database::Open(":memory:", error);
  ASSERT_TRUE(db) << error;
  const int32_t account = db->CreateAccount("campaigner", "-", PlayerStart{});
  ASSERT_NE(account, 0);
  mftest::KeptTransport transport;
  Sessions sessions(transport);
  sessions.BindAccount(sessions.Open(1, 0), account);
  WarRelay relay(settings, sessions, *db, mftest::ShippedContent().war.get());

  std::vector<WarVerdict> verdicts;
  int32_t lossesAtVerdict = -1;
  bool resultBeforeVerdict = false;
  relay.OnVerdict([&](const WarVerdict& v) {
    verdicts.push_back(v);
    lossesAtVerdict = db->LoadPlayer(account)->losses;
    resultBeforeVerdict = Holds(transport.Types(1), net::ToClient::kWarResult);
  });
  WarPowerRecord player, computer;
  player.id = 1;
  player.userId = account;
  player.powerType = 2;
  player.levelId = 1;
  computer.id = 2;
  computer.kind = 1;
  computer.powerType = 3;
  computer.team = 1;
  computer.levelId = 80;
  constexpr int32_t kCampaignKind = 2, kTerritory = 7;
  const int32_t warId = relay.Start(1, kCampaignKind, {player, computer}, 0, kTerritory);
  ASSERT_NE(warId, 0);
  // The player gives no orders; the computer takes his cities.
  int64_t now = settings.readyWaitMs;
  for (int frame = 0; frame < 20000 && verdicts.empty(); ++frame, now += settings.framePeriodMs) relay.OnTimer(now);
  ASSERT_EQ(verdicts.size(), 1u);
  const WarVerdict& v = verdicts[0];
  EXPECT_EQ(v.warId, warId);
  EXPECT_EQ(v.warKind, kCampaignKind);
  EXPECT_EQ(v.territory, kTerritory);
  EXPECT_EQ(v.winningTeam, 1);
  EXPECT_EQ(v.humans, (std::vector<std::pair<int32_t, bool>>{{account, false}}));
  EXPECT_EQ(lossesAtVerdict, 1);
  EXPECT_FALSE(resultBeforeVerdict);
  EXPECT_TRUE(Holds(transport.Types(1), net::ToClient::kWarResult));
  EXPECT_EQ(sessions.ByAccount(account)->warId, 0);
  EXPECT_TRUE(db->LoadWars().empty()) << "a decided war is still kept";
}

}  // namespace
