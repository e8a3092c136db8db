// The player's data as the server sends it after login, applied by the
// client's own account data manager with the shipped game data loaded: the
// records the world menu reads must come out whole.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ServerHarness.h"
#include "account/UserManager.h"
#include "data/XmlManager.h"
#include "net/MessageNumber.h"

using namespace mftest;

TEST(ClientData, TheClientsAccountManagerBuildsAPlayableStart) {
  const char* root = std::getenv("MARCHFOLD_SOURCE_DIR");
  ASSERT_NE(root, nullptr);
  mfserver::GameContent content;
  std::string problem;
  ASSERT_TRUE(mfserver::GameContent::Load(std::string(root) + "/res", content, problem)) << problem;
  RunningServer server(TestSettings(), "", content);

  TestClient c;
  std::vector<Frame> data;
  const int32_t id = c.Enter(server, "fresh", "fresh-pass", &data);
  ASSERT_NE(id, 0);

  UserManager* users = UserManager::Instance();
  users->Reset();
  users->SetOwnUserId(id);
  users->Add(id);
  for (Frame& f : data) {
    Sm_r r(f.data(), f.size());
    r.SetReadPosition(2);
    const auto type = static_cast<unsigned short>(r.ReadBuff16());
    users->News(type, &r);
  }
  UserObject* me = users->Get();
  ASSERT_NE(me, nullptr);
  EXPECT_EQ(me->userId, id);
  EXPECT_TRUE(me->name.empty());  // the world menu asks for a master name
  EXPECT_GT(me->money[0], 0);
  ASSERT_EQ(me->heroes.size(), 12u);
  for (auto& [heroId, hero] : me->heroes) {
    EXPECT_NE(hero.hero, nullptr) << heroId;  // every start hero is a hero of the data
    EXPECT_EQ(hero.owner, id);
    EXPECT_NE(hero.work, 0) << heroId;  // the hero pick dialog lists him
  }
  ASSERT_EQ(me->corps.size(), 6u);
  UserCorps& corps = me->corps.begin()->second;
  EXPECT_EQ(corps.id, 1);
  ASSERT_EQ(corps.heroes.size(), 12u);
  for (auto& [heroId, hero] : corps.heroes) EXPECT_NE(hero, nullptr) << heroId;
  EXPECT_LT(corps.GetHeroGroupLevel(), 2151);
  users->Reset();
}
