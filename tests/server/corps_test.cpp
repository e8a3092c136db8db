// Corps, treasures and samsara skills on the reference server: treasures on
// heroes and their sale, skills bound to corps, the samsara candidates and
// the creation of a skill within the counts and costs, the samsara shop
// bought once, the funds of a corps, the daily record and its ranking. Every
// refusal must leave the stored data as it was.
#include <gtest/gtest.h>


#include <ctime>
#include <map>
#include <random>
#include <set>

#include "CorpsStore.h"
#include "DailyRecord.h"
#include "SamsaraDraw.h"
#include "ServerHarness.h"
#include "Statement.h"
#include "account/UserManager.h"
#include "net/MessageNumber.h"
#include "net/Sm_r.h"

using namespace mftest;
using namespace mfserver;
namespace C = net::ToClient;
namespace S = net::ToServer;

namespace {

int32_t Now() { return static_cast<int32_t>(time(nullptr)); }

std::unique_ptr<Database> OpenDb(const std::string& path) {
  std::string error;
  auto db = Database::Open(path, error);
  EXPECT_TRUE(db) << error;
  return db;
}

// The stored rows the game server serves, written straight into its database.
void Sql(const RunningServer& server, const std::string& sql) { ExecSql(server.DbPath(), sql); }

std::string N(int64_t v) { return std::to_string(v); }

// The test content with samsara skills 1 to 3, and more heroes outside the
// hero index (candidates a player does not own): thirty of cost 100 and thirty
// of cost 50.
GameContent Content() {
  GameContent c = TestContent();
  for (int32_t id = 1; id <= 3; ++id) c.samsaraSkills[id] = true;
  for (int32_t id = 121; id <= 150; ++id) c.heroes[id] = HeroInfo{id, false, {10, 20, 30, 40}, 100};
  for (int32_t id = 151; id <= 180; ++id) c.heroes[id] = HeroInfo{id, false, {10, 20, 30, 40}, 50};
  return c;
}

std::map<int32_t, int32_t> Money(const Frame& f) {
  Sm_r r = BodyOf(f);
  std::map<int32_t, int32_t> out;
  for (int32_t n = r.ReadBuff32(), i = 0; i < n && !r.EndIsErr(); ++i) {
    const int32_t kind = r.ReadBuff32();
    out[kind] = r.ReadBuff32();
  }
  return out;
}

// count x 16-bit hero id of a 122 body.
std::vector<int32_t> Candidates(const Frame& f) {
  Sm_r r = BodyOf(f);
  std::vector<int32_t> out;
  for (int32_t n = r.ReadBuff32(), i = 0; i < n && !r.EndIsErr(); ++i) out.push_back(static_cast<uint16_t>(r.ReadBuff16()));
  EXPECT_FALSE(r.EndIsErr());
  return out;
}

struct OfferSeen {
  int32_t id, skill, end, seller;
  std::string quality, sellerName;
  std::vector<int32_t> heroes;
};
std::vector<OfferSeen> Offers(const Frame& f) {
  Sm_r r = BodyOf(f);
  std::vector<OfferSeen> out;
  for (int32_t n = r.ReadBuff32(), i = 0; i < n && !r.EndIsErr(); ++i) {
    OfferSeen o{};
    o.id = r.ReadBuff32();
    o.skill = r.ReadBuff32();
    o.quality = r.ReadString();
    o.end = r.ReadBuff32();
    o.seller = r.ReadBuff32();
    o.sellerName = r.ReadString();
    for (int32_t k = r.ReadBuff32(), j = 0; j < k && !r.EndIsErr(); ++j) o.heroes.push_back(static_cast<uint16_t>(r.ReadBuff16()));
    out.push_back(o);
  }
  EXPECT_FALSE(r.EndIsErr());
  return out;
}

// A red notice arrives and nothing that changes the account before it.
void ExpectRefused(TestClient& c, const std::string& why = "") {
  std::vector<Frame> seen;
  auto notice = c.WaitFor(C::kNoticeRed, 5000, &seen);
  ASSERT_TRUE(notice) << why;
  for (const Frame& f : seen) {
    EXPECT_NE(TypeOf(f), C::kMoney) << why;
    EXPECT_NE(TypeOf(f), C::kSamsaraSkills) << why;
    EXPECT_NE(TypeOf(f), C::kTreasures) << why;
  }
}

class CorpsServerTest : public ::testing::Test {
 protected:
  int32_t Enter(TestClient& c, const std::string& name) {
    const int32_t id = c.Enter(server, name, "secret-pass");
    EXPECT_NE(id, 0);
    return id;
  }
  std::optional<PlayerRecord> Stored(int32_t id) { return OpenDb(server.DbPath())->LoadPlayer(id); }
  int32_t MoneyOf(int32_t id) {
    auto p = Stored(id);
    return p ? p->money[0] : -1;
  }
  void Send(TestClient& c, uint16_t type, std::initializer_list<int32_t> values = {}) {
    c.SendWrapped(net::kRouteWorld, *Request(type, values));
  }
  // A class treasure (grade, creator) and a copy of it for the player; the copy's id.
  int32_t GiveTreasure(int32_t player, int32_t classId, int32_t grade, int32_t creator, int32_t treasureId) {
    Sql(server, "INSERT OR IGNORE INTO class_treasure(id, code, skill, creator, name, grade) VALUES(" + N(classId) +
                    ", 7, 1, " + N(creator) + ", 'Relic', " + N(grade) + ");"
                    "INSERT INTO treasure(id, player, class_treasure, hero) VALUES(" + N(treasureId) + ", " +
                    N(player) + ", " + N(classId) + ", 0);");
    return treasureId;
  }
  // A samsara skill of the player with the heroes, bound to the corps; its id.
  int32_t GiveSamsara(int32_t player, int32_t id, std::vector<int32_t> heroes, int32_t corps = 0) {
    std::string sql = "INSERT INTO samsara(id, player, skill, quality, level, corps) VALUES(" + N(id) + ", " +
                      N(player) + ", 2, '100,100,255', 4444, " + N(corps) + ");";
    for (int32_t h : heroes) sql += "INSERT INTO samsara_hero(samsara, hero) VALUES(" + N(id) + ", " + N(h) + ");";
    Sql(server, sql);
    return id;
  }
  void SetCandidates(int32_t player, int first, int n) {
    std::string sql = "DELETE FROM samsara_candidate WHERE player = " + N(player) + ";";
    for (int i = 0; i < n; ++i)
      sql += "INSERT INTO samsara_candidate(player, hero) VALUES(" + N(player) + ", " + N(first + i) + ");";
    Sql(server, sql);
  }

  ServerSettings settings = TestSettings();
  RunningServer server{settings, "", Content()};
};

}  // namespace

TEST(SamsaraDraw, DrawsDistinctHeroesOfThePoolBetweenTheFewestAndTwentySeven) {
  std::vector<int32_t> pool;
  for (int32_t id = 1; id <= 60; ++id) pool.push_back(id);
  std::mt19937 random(7);
  const Uniform lcg = [&](uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(random); };
  std::set<size_t> sizes;
  for (int i = 0; i < 400; ++i) {
    const std::vector<int32_t> drawn = DrawSamsaraCandidates(pool, lcg);
    sizes.insert(drawn.size());
    ASSERT_GE(drawn.size(), static_cast<size_t>(kFewestSamsaraCandidates));
    ASSERT_LE(drawn.size(), 27u);
    ASSERT_TRUE(std::is_sorted(drawn.begin(), drawn.end()));
    ASSERT_EQ(std::set<int32_t>(drawn.begin(), drawn.end()).size(), drawn.size());
    for (int32_t id : drawn) ASSERT_TRUE(id >= 1 && id <= 60);
  }
  EXPECT_EQ(*sizes.begin(), static_cast<size_t>(kFewestSamsaraCandidates));
  EXPECT_EQ(*sizes.rbegin(), 27u);
  // A small pool is drawn whole.
  EXPECT_EQ(DrawSamsaraCandidates({5, 3, 9}, lcg), (std::vector<int32_t>{3, 5, 9}));
  // The effect the draw is capped for: 27 heroes is the last positive one.
  EXPECT_GT(UserManager::GetSamsaraEffect(27), 0);
  EXPECT_LT(UserManager::GetSamsaraEffect(28), 0);
}

TEST(DailyRecord, EntriesComeFromTheDaysWinsAndLossesAndTheStandingFromTheirScores) {
  const struct {
    int32_t wins, losses, level, force, interior;
  } cases[] = {{0, 0, 100, 0, 0}, {2, 1, 110, 100, 150}, {0, 30, 10, 0, 1000}, {40, 0, 300, 1000, 1000}};
  for (const auto& c : cases) {
    const DailyEntry e = EntryOfDay(7, c.wins, c.losses);
    EXPECT_EQ(e.tag, 7);
    EXPECT_EQ(e.level, c.level);
    EXPECT_EQ(e.force, c.force);
    EXPECT_EQ(e.interior, c.interior);
  }
  // Two days of 2 wins and 1 loss: 165 each, 330 in all, below the first level (580).
  const DailyStanding s = StandingOf({EntryOfDay(1, 2, 1), EntryOfDay(2, 2, 1)});
  EXPECT_EQ(s.total, 330);
  EXPECT_EQ(s.level, 0);
    // Two days of five wins: 937 each (150 x 250 x 250 / 10000); 1874 reaches
  // level 13 (500 x 1.16^8 = 1640 <= 1874 < 1902).
  EXPECT_EQ(StandingOf({EntryOfDay(1, 5, 0), EntryOfDay(2, 5, 0)}).level, 13);
}

TEST_F(CorpsServerTest, ATreasureGoesToOneHeroAndAHeroCarriesOne) {
  TestClient c;
  const int32_t id = Enter(c, "tara");
  const int32_t t1 = GiveTreasure(id, 50, 1, 999, 1), t2 = GiveTreasure(id, 50, 1, 999, 2);
  Send(c, S::kGiveTreasureToHero, {t1, 101});
  ASSERT_TRUE(c.WaitFor(C::kTreasures));
  Send(c, S::kGiveTreasureToHero, {t2, 101});  // the hero's first treasure goes back
  ASSERT_TRUE(c.WaitFor(C::kTreasures));
  auto p = Stored(id);
  ASSERT_TRUE(p);
  std::map<int32_t, int32_t> carriedBy;
  for (const TreasureRow& t : p->treasures) carriedBy[t.id] = t.heroId;
  EXPECT_EQ(carriedBy, (std::map<int32_t, int32_t>{{t1, 0}, {t2, 101}}));
  Send(c, S::kGiveTreasureToHero, {t2, 102});  // the treasure moves to another hero
  ASSERT_TRUE(c.WaitFor(C::kTreasures));
  p = Stored(id);
  for (const TreasureRow& t : p->treasures) carriedBy[t.id] = t.heroId;
  EXPECT_EQ(carriedBy, (std::map<int32_t, int32_t>{{t1, 0}, {t2, 102}}));

  // Refused: no hero (0), a hero he lacks, a treasure he lacks.
  Send(c, S::kGiveTreasureToHero, {t1, 0});
  ExpectRefused(c, "hero 0");
  Send(c, S::kGiveTreasureToHero, {t1, 120});
  ExpectRefused(c, "hero not owned");
  Send(c, S::kGiveTreasureToHero, {77, 101});
  ExpectRefused(c, "treasure not owned");
  Send(c, S::kTakeTreasureFromHero, {0});
  ExpectRefused(c, "take off hero 0");

  Send(c, S::kTakeTreasureFromHero, {102});
  ASSERT_TRUE(c.WaitFor(C::kTreasures));
  EXPECT_EQ(Stored(id)->treasures[1].heroId, 0);
  Send(c, S::kGiveTreasureToHero, {t1, 103});
  Send(c, S::kGiveTreasureToHero, {t2, 104});
  Send(c, S::kCleanCorpsTreasures);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(c.WaitFor(C::kTreasures));
  const auto cleaned = Stored(id);
  for (const TreasureRow& t : cleaned->treasures) EXPECT_EQ(t.heroId, 0);
}

TEST_F(CorpsServerTest, SellingCreditsItsPriceOnce) {
  TestClient c;
  const int32_t id = Enter(c, "sela");
  // Grade 2 of another player's making, grade 1 of his own (seen as 2), and
  // one of a class treasure that is gone.
  GiveTreasure(id, 50, 2, 999, 1);
  GiveTreasure(id, 51, 1, id, 2);
  Sql(server, "INSERT INTO treasure(id, player, class_treasure, hero) VALUES(3, " + N(id) + ", 77, 101);");
  const int32_t before = MoneyOf(id);
  const struct {
    int32_t treasure, price;
  } sales[] = {{1, 900}, {2, 900}, {3, 0}};
  int32_t expected = before;
  for (const auto& sale : sales) {
    SCOPED_TRACE(sale.treasure);
    Send(c, S::kSellCorpsTreasure, {sale.treasure});
    auto money = c.WaitFor(C::kMoney);
    ASSERT_TRUE(money);
    ASSERT_TRUE(c.WaitFor(C::kTreasures));
    expected += sale.price;
    EXPECT_EQ(Money(*money)[0], expected);
    // The same sale again finds the treasure gone and credits nothing.
    Send(c, S::kSellCorpsTreasure, {sale.treasure});
    ExpectRefused(c);
    EXPECT_EQ(MoneyOf(id), expected);
  }
  EXPECT_TRUE(Stored(id)->treasures.empty());
}

TEST_F(CorpsServerTest, ACorpsHoldsOneSamsaraSkill) {
  TestClient c;
  const int32_t id = Enter(c, "bina");
  GiveSamsara(id, 1, {101, 102});
  GiveSamsara(id, 2, {103});
  Send(c, S::kBindSamsaraToCorps, {1, 3});
  ASSERT_TRUE(c.WaitFor(C::kSamsaraSkills));
  Send(c, S::kBindSamsaraToCorps, {2, 3});  // skill 1 leaves corps 3
  ASSERT_TRUE(c.WaitFor(C::kSamsaraSkills));
  auto corpsOf = [&] {
    std::map<int32_t, int32_t> out;
    const auto p = Stored(id);
    for (const SamsaraRow& s : p->samsara) out[s.id] = s.corpsId;
    return out;
  };
  EXPECT_EQ(corpsOf(), (std::map<int32_t, int32_t>{{1, 0}, {2, 3}}));
  Send(c, S::kBindSamsaraToCorps, {2, 5});  // skill 2 moves to corps 5
  ASSERT_TRUE(c.WaitFor(C::kSamsaraSkills));
  Send(c, S::kBindSamsaraToCorps, {1, 3});
  ASSERT_TRUE(c.WaitFor(C::kSamsaraSkills));
  EXPECT_EQ(corpsOf(), (std::map<int32_t, int32_t>{{1, 3}, {2, 5}}));
  // Corps 7 does not exist, nor skill 9.
  Send(c, S::kBindSamsaraToCorps, {2, 7});
  ExpectRefused(c, "corps 7");
  Send(c, S::kBindSamsaraToCorps, {9, 2});
  ExpectRefused(c, "skill 9");
  Send(c, S::kUnbindCorpsSamsara, {3});
  ASSERT_TRUE(c.WaitFor(C::kSamsaraSkills));
  EXPECT_EQ(corpsOf(), (std::map<int32_t, int32_t>{{1, 0}, {2, 5}}));
  Send(c, S::kCleanSamsara);
  ASSERT_TRUE(c.WaitFor(C::kSamsaraSkills));
  EXPECT_EQ(corpsOf(), (std::map<int32_t, int32_t>{{1, 0}, {2, 0}}));
}

TEST_F(CorpsServerTest, CandidatesAreDrawnAndKeptAndASkillIsMadeOfThem) {
  TestClient c;
  const int32_t id = Enter(c, "cora");
  Send(c, S::kNewSamsaraCandidates);
  auto drawn = c.WaitFor(C::kSamsaraCandidates);
  ASSERT_TRUE(drawn);
  const std::vector<int32_t> candidates = Candidates(*drawn);
  // The test content's hero index has sixteen heroes: the draw is at least eight of them.
  EXPECT_GE(candidates.size(), 8u);
  EXPECT_LE(candidates.size(), 16u);
  for (int32_t h : candidates) EXPECT_TRUE(h >= 101 && h <= 116) << h;
  auto notice = c.WaitFor(C::kNoticeGreen);
  ASSERT_TRUE(notice);
  EXPECT_EQ(BodyOf(*notice).ReadBuff32(), 307);
  EXPECT_EQ(Stored(id)->samsaraCandidates, candidates);

  // 136 draws again, without the notice.
  Send(c, S::kRefreshSamsaraCreation);
  std::vector<Frame> seen;
  ASSERT_TRUE(c.WaitFor(C::kSamsaraCandidates, 5000, &seen));
  for (const Frame& f : seen) EXPECT_NE(TypeOf(f), C::kNoticeGreen);
  const std::vector<int32_t> kept = Stored(id)->samsaraCandidates;

  Send(c, S::kCreateSamsara, {9});  // no such skill
  ExpectRefused(c, "skill 9");
  Send(c, S::kCreateSamsara, {3});
  auto skills = c.WaitFor(C::kSamsaraSkills);
  ASSERT_TRUE(skills);
  auto cleared = c.WaitFor(C::kSamsaraCandidates);
  ASSERT_TRUE(cleared);
  EXPECT_TRUE(Candidates(*cleared).empty());
  auto p = Stored(id);
  ASSERT_EQ(p->samsara.size(), 1u);
  const SamsaraRow& made = p->samsara[0];
  EXPECT_EQ(made.skillId, 3);
  EXPECT_EQ(made.heroes, kept);
  EXPECT_EQ(made.corpsId, 0);
  EXPECT_EQ(made.level, UserManager::GetSamsaraEffect(static_cast<int>(kept.size())));
  const char* const quality[] = {"255,255,255", "100,100,255", "255,0,203", "255,127,0"};
  EXPECT_EQ(made.quality, quality[UserManager::GetSamsaraQuality(static_cast<int>(kept.size()))]);
  EXPECT_TRUE(p->samsaraCandidates.empty());
  // Without candidates there is nothing to make.
  Send(c, S::kCreateSamsara, {3});
  ExpectRefused(c, "no candidates");
  // The candidates survive a new login.
  SetCandidates(id, 101, 3);
  TestClient again;
  std::vector<Frame> data;
  ASSERT_EQ(again.Enter(server, "cora", "secret-pass", &data), id);
  bool sent = false;
  for (const Frame& f : data)
    if (TypeOf(f) == C::kSamsaraCandidates) sent = Candidates(f) == std::vector<int32_t>{101, 102, 103};
  EXPECT_TRUE(sent);
}

TEST_F(CorpsServerTest, CreationIsRefusedPastTwentySevenHeroesPastTheCostAndAtSixteenSkills) {
  TestClient c;
  const int32_t id = Enter(c, "dora");
  const struct {
    int first, n;
    bool made;
    const char* why;
  } cases[] = {{151, 28, false, "28 heroes"}, {101, 22, false, "cost 2200"}, {151, 27, true, "27 heroes, 1350"},
               {101, 21, true, "21 heroes, 2100"}};
  size_t made = 0;
  for (const auto& c2 : cases) {
    SetCandidates(id, c2.first, c2.n);
    Send(c, S::kCreateSamsara, {1});
    if (c2.made) {
      ASSERT_TRUE(c.WaitFor(C::kSamsaraSkills)) << c2.why;
      ++made;
    } else {
      ExpectRefused(c, c2.why);
      EXPECT_EQ(Stored(id)->samsaraCandidates.size(), static_cast<size_t>(c2.n)) << c2.why;
    }
    EXPECT_EQ(Stored(id)->samsara.size(), made) << c2.why;
  }
  // Thirteen more skills and one in the shop: the seventeenth is refused.
  for (int32_t s = 100; s < 113; ++s) GiveSamsara(id, s, {101});
  Sql(server, "INSERT INTO samsara_offer(seller, skill, quality, level, end_time) VALUES(" + N(id) + ", 1, '', 0, " +
                  N(Now() + 3600) + ");");
  SetCandidates(id, 101, 3);
  Send(c, S::kCreateSamsara, {1});
  ExpectRefused(c, "16 skills");
  EXPECT_EQ(Stored(id)->samsara.size(), 15u);
}

TEST_F(CorpsServerTest, AnOfferIsBoughtOnceForItsPriceAndTheOfferIsGoneForEveryone) {
  TestClient seller, buyer, third;
  const int32_t sellerId = Enter(seller, "sven");
  const int32_t buyerId = Enter(buyer, "bea");
  Enter(third, "otto");
  GiveSamsara(sellerId, 5, {101, 102, 103, 104, 105, 106, 107, 108, 109, 110}, 1);
  Send(seller, S::kSellSamsara, {5});
  ASSERT_TRUE(seller.WaitFor(C::kSamsaraSkills));
  auto shop = third.WaitFor(C::kSamsaraShop);
  ASSERT_TRUE(shop);
  const std::vector<OfferSeen> offers = Offers(*shop);
  ASSERT_EQ(offers.size(), 1u);
  const OfferSeen& o = offers[0];
  EXPECT_EQ(o.seller, sellerId);
  EXPECT_EQ(o.sellerName, "Player " + N(sellerId));
  EXPECT_EQ(o.skill, 2);
  EXPECT_EQ(o.heroes.size(), 10u);
  EXPECT_NEAR(o.end, Now() + settings.samsaraOfferSeconds, 5);
  EXPECT_TRUE(Stored(sellerId)->samsara.empty());  // the skill left his list

  // His own offer he cannot buy.
  Send(seller, S::kBuySamsaraOffer, {o.id});
  ExpectRefused(seller, "own offer");
  const int32_t buyerBefore = MoneyOf(buyerId), sellerBefore = MoneyOf(sellerId);
  const int32_t asked = Now();
  Send(buyer, S::kBuySamsaraOffer, {o.id});
  auto gone = third.WaitFor(C::kSamsaraShop);
  ASSERT_TRUE(gone);
  EXPECT_TRUE(Offers(*gone).empty());
  auto paid = buyer.WaitFor(C::kMoney);
  ASSERT_TRUE(paid);
  ASSERT_TRUE(buyer.WaitFor(C::kSamsaraSkills));
  // Priced by the server's clock when the request arrived: 3 x 10 x 0.1 a
  // whole day left, seven days or (once a second has passed) six.
  const int32_t price = buyerBefore - Money(*paid)[0];
  EXPECT_TRUE(price == corps_rules::SamsaraBuyPrice(o.end, asked, 10) ||
              price == corps_rules::SamsaraBuyPrice(o.end, Now(), 10))
      << price;
  EXPECT_TRUE(price == 21 || price == 18) << price;
  auto earned = seller.WaitFor(C::kMoney);
  ASSERT_TRUE(earned);
  EXPECT_EQ(Money(*earned)[0], sellerBefore + price);
  auto bought = Stored(buyerId);
  ASSERT_EQ(bought->samsara.size(), 1u);
  EXPECT_EQ(bought->samsara[0].heroes.size(), 10u);
  EXPECT_EQ(bought->samsara[0].corpsId, 0);
  // A second buy finds the offer gone and charges nothing.
  Send(buyer, S::kBuySamsaraOffer, {o.id});
  ExpectRefused(buyer, "second buy");
  EXPECT_EQ(MoneyOf(buyerId), buyerBefore - price);
  EXPECT_EQ(MoneyOf(sellerId), sellerBefore + price);
}

TEST_F(CorpsServerTest, AnEndedOfferCannotBeBoughtAndGoesBackToItsSeller) {
  TestClient seller, buyer;
  const int32_t sellerId = Enter(seller, "sina");
  Enter(buyer, "bodo");
  Sql(server, "INSERT INTO samsara_offer(id, seller, skill, quality, level, end_time) VALUES(40, " + N(sellerId) +
                  ", 3, '255,0,203', 4444, " + N(Now() - 1) + ");"
                  "INSERT INTO samsara_offer_hero(offer, hero) VALUES(40, 101), (40, 102);");
  Send(buyer, S::kBuySamsaraOffer, {40});
  ExpectRefused(buyer, "ended");
  // The seller's next login takes it back.
  seller.Close();
  TestClient again;
  ASSERT_EQ(again.Enter(server, "sina", "secret-pass"), sellerId);
  auto p = Stored(sellerId);
  ASSERT_EQ(p->samsara.size(), 1u);
  EXPECT_EQ(p->samsara[0].skillId, 3);
  EXPECT_EQ(p->samsara[0].heroes, (std::vector<int32_t>{101, 102}));
  EXPECT_TRUE(OpenDb(server.DbPath())->LoadSamsaraShop(0).empty());
}

TEST_F(CorpsServerTest, FundsCostThreeHundredAStepWorkedByAHeroOfTheCorps) {
  TestClient c;
  const int32_t id = Enter(c, "finn");
  const int32_t before = MoneyOf(id);
  // Hero 101's attribute 2 is 30: a step of 3 up; attribute 0 is 101: 10 down.
  Send(c, S::kCorpsFundsAction, {1, 101, 0});
  auto money = c.WaitFor(C::kMoney);
  ASSERT_TRUE(money);
  ASSERT_TRUE(c.WaitFor(C::kCorps));
  EXPECT_EQ(Money(*money)[0], before - 300);
  EXPECT_EQ(Stored(id)->FindCorps(1)->fundsLevel, 3);
  Send(c, S::kCorpsFundsAction, {1, 101, 1});
  ASSERT_TRUE(c.WaitFor(C::kCorps));
  EXPECT_EQ(Stored(id)->FindCorps(1)->fundsLevel, 0);  // 3 - 10, kept at 0
  EXPECT_EQ(MoneyOf(id), before - 600);

  const struct {
    std::initializer_list<int32_t> body;
    const char* why;
  } refused[] = {{{1, 0, 0}, "hero 0"},
                 {{1, 101, 1}, "already at 0"},
                 {{2, 101, 0}, "hero not in corps 2"},
                 {{7, 101, 0}, "no corps 7"},
                 {{1, 120, 0}, "hero not owned"},
                 {{1, 101, 2}, "no such direction"}};
  for (const auto& r : refused) {
    c.SendWrapped(net::kRouteWorld, *Request(S::kCorpsFundsAction, r.body));
    ExpectRefused(c, r.why);
    EXPECT_EQ(MoneyOf(id), before - 600) << r.why;
  }
  // A hero not at work, and a purse without 300.
  Sql(server, "UPDATE hero SET work = 0 WHERE player = " + N(id) + " AND hero = 102;");
  Send(c, S::kCorpsFundsAction, {1, 102, 0});
  ExpectRefused(c, "not at work");
  Sql(server, "UPDATE money SET amount = 299 WHERE player = " + N(id) + " AND kind = 0;");
  Send(c, S::kCorpsFundsAction, {1, 101, 0});
  ExpectRefused(c, "299 money");
  EXPECT_EQ(MoneyOf(id), 299);
  EXPECT_EQ(Stored(id)->FindCorps(1)->fundsLevel, 0);
  // At 200 the level goes no higher.
  Sql(server, "UPDATE money SET amount = 1000 WHERE player = " + N(id) + " AND kind = 0;"
              "UPDATE corps SET funds_level = 199 WHERE player = " + N(id) + " AND corps = 1;");
  Send(c, S::kCorpsFundsAction, {1, 101, 0});
  ASSERT_TRUE(c.WaitFor(C::kCorps));
  EXPECT_EQ(Stored(id)->FindCorps(1)->fundsLevel, 200);
  Send(c, S::kCorpsFundsAction, {1, 101, 0});
  ExpectRefused(c, "at 200");
  EXPECT_EQ(MoneyOf(id), 700);
}

TEST_F(CorpsServerTest, WarResultsMakeTheDailyRecordAndTheDailyRanking) {
  TestClient a, b;
  const int32_t ida = Enter(a, "dana");
  const int32_t idb = Enter(b, "dirk");
  auto db = OpenDb(server.DbPath());
  const int32_t today = Now();
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(db->RecordWarResults({{ida, true}, {idb, false}}, nullptr, today));
  ASSERT_TRUE(db->RecordWarResults({{ida, false}}, nullptr, today - 86400));
  // 31 days of one loss for b: the oldest is dropped.
  for (int d = 1; d <= 31; ++d) ASSERT_TRUE(db->RecordWarResults({{idb, false}}, nullptr, today - d * 86400));
  auto pa = db->LoadPlayer(ida);
  ASSERT_EQ(pa->daily.size(), 2u);
  EXPECT_EQ(pa->daily[0].tag, DayOf(today) - 1);
  EXPECT_EQ(pa->daily[1].level, 120);
  EXPECT_EQ(pa->daily[1].force, 100);
  EXPECT_EQ(pa->daily[1].interior, 100);
  EXPECT_EQ(db->LoadPlayer(idb)->daily.size(), 30u);
  EXPECT_EQ(db->LoadPlayer(idb)->daily.back().tag, DayOf(today));

  // The record arrives at login, and the daily ranking (4) lists its total
  // (a server started on the database now reads the figures written behind
  // the first one's back).
  RunningServer later(settings, server.DbPath(), Content());
  TestClient again;
  std::vector<Frame> data;
  ASSERT_EQ(again.Enter(later, "dana", "secret-pass", &data), ida);
  bool daily = false;
  for (const Frame& f : data)
    if (TypeOf(f) == C::kDaily) daily = BodyOf(f).ReadBuff32() == 2;
  EXPECT_TRUE(daily);
  again.SendWrapped(net::kRouteWorld, *Request(S::kRankingRequest4));
  auto ranking = again.WaitFor(C::kRanking4);
  ASSERT_TRUE(ranking);
  Sm_r r = BodyOf(*ranking);
  ASSERT_GE(r.ReadBuff32(), 1);
  EXPECT_EQ(r.ReadBuff32(), ida);
  r.ReadString();
  EXPECT_EQ(r.ReadBuff32(), StandingOf(pa->daily).total);
  EXPECT_EQ(r.ReadBuff32(), StandingOf(pa->daily).level);
}

// The server decides the war: on the shipped data, with a war seed for which
// the level-80 computer beside A takes B's cities within some 560 frames.
TEST(CorpsServerWar, AWarsResultSendsEachPlayerHisNewDailyRecord) {
  ServerSettings settings = TestSettings();
  settings.framePeriodMs = 1;
  settings.warSeed = 39;
  settings.log = [](const std::string&) {};
  RunningServer server(settings, "", ShippedContent());
  TestClient a, b;
  ASSERT_NE(a.Enter(server, "wina", "secret-pass"), 0);
  ASSERT_NE(b.Enter(server, "losb", "secret-pass"), 0);
  a.SendWrapped(1, *Request(S::kCreateRoom, {3}));  // two against two: A and a computer against B
  const int32_t room = EnteredRoom(a);
  ASSERT_NE(room, 0);
  b.SendWrapped(1, *Request(S::kJoinRoom, {room}));
  ASSERT_NE(EnteredRoom(b), 0);
  a.SendWrapped(1, *Request(S::kRoomSlot, {2, 3, 0}));
  a.SendWrapped(1, *Request(S::kRoomSlotLevel, {80, 2}));
  b.SendWrapped(1, *Request(S::kRoomReady));
  ASSERT_TRUE(StartRoomWar(a));
  a.SendWrapped(2, *Request(S::kWarReady));
  b.SendWrapped(2, *Request(S::kWarReady));
  const struct {
    TestClient* client;
    int32_t level, force;
  } players[] = {{&a, 110, 50}, {&b, 90, 0}};
  for (const auto& p : players) {
    ASSERT_TRUE(p.client->WaitFor(C::kWarResult, 20000));
    auto daily = p.client->WaitFor(C::kDaily);
    ASSERT_TRUE(daily);
    Sm_r r = BodyOf(*daily);
    ASSERT_EQ(r.ReadBuff32(), 1);
    EXPECT_EQ(r.ReadBuff32(), DayOf(Now()));
    EXPECT_EQ(r.ReadBuff32(), p.level);
    EXPECT_EQ(r.ReadBuff32(), p.force);
    EXPECT_EQ(r.ReadBuff32(), 50);  // one war
  }
}
