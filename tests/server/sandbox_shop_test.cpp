// Sandbox purchases over loopback: off by default; on, an item's contents
// from the shop data are credited exactly once per purchase id, the player is
// told with 112, 111 and 174, and the credit survives a restart; the hegemony
// chat channel is refused with a notice.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "ServerHarness.h"
#include "net/MessageNumber.h"
#include "net/Sm_r.h"

using namespace mftest;
namespace C = net::ToClient;
namespace S = net::ToServer;

namespace {

constexpr int32_t kCrowns = 2;       // money kind 2
constexpr int32_t kStartCrowns = 100; // what a new account holds (the default start)

mfserver::ServerSettings SandboxOn() {
  auto s = TestSettings();
  s.sandboxPurchases = true;
  return s;
}

// Each content is {kind, id, amount}. Item 2 mixes two kinds of money with kind 2, whose amount
// the tests find again as VIP points.
mfserver::GameContent ShopContent() {
  auto c = TestContent();
  c.shopItems[1] = {1, {{0, kCrowns, 60}}};
  c.shopItems[2] = {2, {{0, 0, 500}, {0, kCrowns, 30}, {2, 0, 100}}};
  c.shopItems[3] = {3, {{1, 4, 1}}};          // a class treasure: not credited here
  // Added to the 100 crowns a new account holds, this cannot fit an int32_t.
  c.shopItems[4] = {4, {{0, kCrowns, INT_MAX}}}; // passes the 32-bit range
  return c;
}

// The item number goes first and the purchase id after it as a string; the tests choose the id, so
// they can repeat one on purpose.
void Buy(TestClient& c, int32_t item, const std::string& purchaseId) {
  auto w = Request(S::kSandboxPurchase, {item});
  w->WriteString(purchaseId);
  c.SendWrapped(net::kRouteWorld, *w);
}

// Money kind -> amount of a message 112.
std::map<int32_t, int32_t> MoneyOf(const Frame& f) {
  Sm_r r = BodyOf(f);
  std::map<int32_t, int32_t> money;
  // A count larger than the body holds ends at EndIsErr instead of running on.
  for (int32_t n = r.ReadBuff32(), i = 0; i < n && !r.EndIsErr(); ++i) {
    const int32_t kind = r.ReadBuff32();
    money[kind] = r.ReadBuff32();
  }
  return money;
}

std::string NoticeText(const Frame& f) {
  Sm_r r = BodyOf(f);
  // The text follows one number, which has to be read to reach it.
  r.ReadBuff32();
  return r.ReadString();
}

std::string TempDb(const std::string& name) {
  // The process id keeps test processes running at the same time off each other's database.
  return (std::filesystem::temp_directory_path() / (name + std::to_string(getpid()) + ".sqlite")).string();
}

void RemoveDb(const std::string& db) {
  // SQLite may keep a write-ahead log and a shared-memory file beside the database; a leftover
  // must not meet a later database of the same name.
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(db + suffix);
}

}  // namespace

TEST(SandboxShop, IsOffByDefaultAndCreditsNothing) {
  RunningServer server(TestSettings(), "", ShopContent());
  TestClient c;
  ASSERT_NE(c.Enter(server, "shopper0", "shop-pass"), 0);
  Buy(c, 1, "order-1");
  auto notice = c.WaitFor(C::kNoticeRed);
  ASSERT_TRUE(notice);
  EXPECT_EQ(NoticeText(*notice), "Purchases are made on the payment page.");
  // The refusal has already arrived, so a short wait is enough to show that no money message
  // follows it.
  EXPECT_FALSE(c.WaitFor(C::kMoney, 300));
}

TEST(SandboxShop, CreditsTheItemsContentsOnceAndTellsThePlayer) {
  RunningServer server(SandboxOn(), "", ShopContent());
  TestClient c, other;
  const int32_t id = c.Enter(server, "shopper1", "shop-pass");
  ASSERT_NE(id, 0);
  ASSERT_NE(other.Enter(server, "shopper2", "shop-pass"), 0);

  Buy(c, 2, "order-7");
  std::vector<Frame> seen;
  auto purchase = c.WaitFor(C::kPurchaseResult, 10000, &seen);
  ASSERT_TRUE(purchase);
  Sm_r p = BodyOf(*purchase);
  EXPECT_EQ(p.ReadBuff32(), id);
  EXPECT_EQ(p.ReadBuff32(), 2);
  // The frames that came before the purchase result are collected in seen, so this fixes the order
  // the player sees: money, rewards, then the result.
  ASSERT_EQ(seen.size(), 2u);
  ASSERT_EQ(TypeOf(seen[0]), C::kMoney);
  EXPECT_EQ(MoneyOf(seen[0])[kCrowns], kStartCrowns + 30);
  // A new account holds 20000 of money kind 0, and item 2 adds 500.
  EXPECT_EQ(MoneyOf(seen[0])[0], 20000 + 500);
  ASSERT_EQ(TypeOf(seen[1]), C::kRewards);
  Sm_r rewards = BodyOf(seen[1]);
  ASSERT_EQ(rewards.ReadBuff32(), 3);
  // The rewards repeat the item's contents as triples, in the order ShopContent lists them.
  const int32_t expected[][3] = {{0, 0, 500}, {0, kCrowns, 30}, {2, 0, 100}};
  for (const auto& e : expected)
    for (int32_t v : e) EXPECT_EQ(rewards.ReadBuff32(), v);
  // Still no read error after the count and nine numbers, so the values compared above were really
  // in the message.
  EXPECT_FALSE(rewards.EndIsErr());

  // The same purchase again credits nothing; another player cannot use its id.
  Buy(c, 2, "order-7");
  auto again = c.WaitFor(C::kNoticeGreen);
  ASSERT_TRUE(again);
  EXPECT_EQ(NoticeText(*again), "That purchase was credited before.");
  // A repeat by the buyer gets a green notice, but the same id from another player gets a red one:
  // an id stays with the player who first used it.
  Buy(other, 2, "order-7");
  EXPECT_TRUE(other.WaitFor(C::kNoticeRed));

  // Items or ids that cannot be credited are refused, and credit nothing.
  const struct {
    int32_t item;
    std::string purchaseId;
  } refused[] = {{3, "order-8"}, {4, "order-9"}, {99, "order-10"}, {1, ""}, {1, "two words"}, {1, std::string(65, 'x')}};
  // In turn: a content that is not credited, an overflowing amount, an item the shop lacks, then
  // an empty id, one with a space and one of 65 characters, all three with the valid item 1.
  // Frames before each red notice are searched, since a credit would show there as a money
  // message.
  for (const auto& r : refused) {
    SCOPED_TRACE(r.item);
    Buy(c, r.item, r.purchaseId);
    std::vector<Frame> before;
    ASSERT_TRUE(c.WaitFor(C::kNoticeRed, 10000, &before));
    for (const Frame& f : before) EXPECT_NE(TypeOf(f), C::kMoney);
  }
  // The overflowing item left the id free and the money as it was.
  Buy(c, 1, "order-9");
  auto money = c.WaitFor(C::kMoney);
  ASSERT_TRUE(money);
  // 100 at the start, 30 from order-7 and 60 from this purchase make 190; anything credited by a
  // repeat or a refused request would show in this sum.
  EXPECT_EQ(MoneyOf(*money)[kCrowns], kStartCrowns + 30 + 60);

  // A cut request closes only that connection.
  auto cut = Request(S::kSandboxPurchase);
  c.SendWrapped(net::kRouteWorld, *cut);
  EXPECT_TRUE(c.WaitClosed());
  std::string error;
  auto db = mfserver::Database::Open(server.DbPath(), error);
  ASSERT_TRUE(db) << error;
  // Item 2 carries 100 of kind 2 and was credited once; a second credit of order-7 would make 200.
  EXPECT_EQ(db->VipPoints(id), 100);
}

// Both servers get the same database file, and the first is destroyed at the end of its block
// before the second opens it. What the second knows of the purchase can therefore only come from
// the file.
TEST(SandboxShop, ACreditSurvivesARestartAndIsNotRepeatedAfterIt) {
  const std::string db = TempDb("mf-sandbox-");
  int32_t id = 0;
  {
    RunningServer server(SandboxOn(), db, ShopContent());
    TestClient c;
    id = c.Enter(server, "shopper3", "shop-pass");
    ASSERT_NE(id, 0);
    Buy(c, 1, "receipt-42");
    ASSERT_TRUE(c.WaitFor(C::kPurchaseResult));
  }
  {
    RunningServer again(SandboxOn(), db, ShopContent());
    TestClient c;
    std::vector<Frame> data;
    ASSERT_EQ(c.Enter(again, "shopper3", "shop-pass", &data), id);
    // The login data holds the money message, so the credit is checked before anything is bought
    // from the second server: 100 + 60 = 160.
    auto money = std::find_if(data.begin(), data.end(), [](const Frame& f) { return TypeOf(f) == C::kMoney; });
    ASSERT_NE(money, data.end());
    EXPECT_EQ(MoneyOf(*money)[kCrowns], kStartCrowns + 60);
    Buy(c, 1, "receipt-42");
    std::vector<Frame> seen;
    // Green is the answer to a repeated purchase, so the purchase id was stored along with the
    // money.
    ASSERT_TRUE(c.WaitFor(C::kNoticeGreen, 10000, &seen));
    for (const Frame& f : seen) EXPECT_NE(TypeOf(f), C::kMoney);
    // Stopped before RemoveDb deletes the files under it.
    again.Stop();
  }
  RemoveDb(db);
}

TEST(Chat, TheHegemonyChannelOfAPlayerInNoHegemonyIsRefusedWithANotice) {
  RunningServer server;
  TestClient a, b;
  ASSERT_NE(a.Enter(server, "hallA", "hall-pass"), 0);
  ASSERT_NE(b.Enter(server, "hallB", "hall-pass"), 0);
  // The 3 picks the hegemony channel, and the text follows as a string. Neither the sender, before
  // his notice, nor the other player may see the line.
  auto line = Request(S::kChatLine, {3});
  line->WriteString("for the hall");
  a.SendWrapped(net::kRouteWorld, *line);
  std::vector<Frame> seen;
  ASSERT_TRUE(a.WaitFor(C::kNoticeRed, 10000, &seen));
  for (const Frame& f : seen) EXPECT_NE(TypeOf(f), C::kChatLine);
  EXPECT_FALSE(b.WaitFor(C::kChatLine, 300));
}

TEST(SandboxShop, TakesTheShopItemsFromTheShippedData) {
  const char* root = std::getenv("MARCHFOLD_SOURCE_DIR");
  // Building a std::string from a null pointer is undefined, so the test ends here when the
  // variable is not set.
  ASSERT_NE(root, nullptr);
  mfserver::GameContent content;
  std::string problem;
  ASSERT_TRUE(mfserver::GameContent::Load(std::string(root) + "/res", content, problem)) << problem;
  // Tied to the shipped data: adding or removing a shop item there means changing this count, and
  // item 1 must stay 60 crowns.
  ASSERT_EQ(content.shopItems.size(), 6u);
  const mfserver::ShopItem* pouch = content.GetShopItem(1);
  ASSERT_NE(pouch, nullptr);
  ASSERT_EQ(pouch->contents.size(), 1u);
  EXPECT_EQ(pouch->contents[0].kind, 0);
  EXPECT_EQ(pouch->contents[0].id, kCrowns);
  EXPECT_EQ(pouch->contents[0].amount, 60);
}
