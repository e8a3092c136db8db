// The account goods on the reference server: the money ledger, mail and its
// rewards (124, the administrator's command, the welcome mail, war spoils),
// VIP days (139) and class treasures (125, 130). Every refusal must leave the
// stored data as it was.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <set>

#include "ClassTreasury.h"
#include "Ledger.h"
#include "MailBox.h"
#include "MailCommand.h"
#include "Options.h"
#include "ServerHarness.h"
#include "net/MessageNumber.h"
#include "net/Sm_r.h"

using namespace mftest;
using namespace mfserver;
namespace C = net::ToClient;
namespace S = net::ToServer;

namespace {

// EXPECT, because ASSERT cannot be used in a function that returns a value. A failed open is
// recorded with its reason and null comes back, so a test that must stop there checks the pointer
// itself.
std::unique_ptr<Database> OpenDb(const std::string& path) {
  std::string error;
  auto db = Database::Open(path, error);
  EXPECT_TRUE(db) << error;
  return db;
}

int32_t Now() { return static_cast<int32_t>(time(nullptr)); }

// count x {key; value} of a 112 or 114 body.
std::map<int32_t, int32_t> Pairs(const Frame& f) {
  Sm_r r = BodyOf(f);
  std::map<int32_t, int32_t> out;
  // The loop also ends on the reader's error state, so a count larger than the body cannot keep it
  // running.
  for (int32_t n = r.ReadBuff32(), i = 0; i < n && !r.EndIsErr(); ++i) {
    // The key is read in a statement of its own: in out[read] = read the right side is evaluated
    // first, which would swap key and value.
    const int32_t key = r.ReadBuff32();
    out[key] = r.ReadBuff32();
  }
  return out;
}

struct ClassTreasureSeen {
  int32_t id, code, skill, creator, grade;
  std::string name;
  std::vector<int32_t> territories;
};

// Reads the fields in the order of the body, where the name stands between the creator and the
// grade, and each entry ends with a counted list of its own. One field read out of turn would
// shift everything after it.
std::vector<ClassTreasureSeen> ClassTreasuresOf(const Frame& f) {
  Sm_r r = BodyOf(f);
  std::vector<ClassTreasureSeen> out;
  for (int32_t n = r.ReadBuff32(), i = 0; i < n && !r.EndIsErr(); ++i) {
    ClassTreasureSeen t{};
    t.id = r.ReadBuff32();
    t.code = r.ReadBuff32();
    t.skill = r.ReadBuff32();
    t.creator = r.ReadBuff32();
    t.name = r.ReadString();
    t.grade = r.ReadBuff32();
    for (int32_t k = r.ReadBuff32(), j = 0; j < k && !r.EndIsErr(); ++j) t.territories.push_back(r.ReadBuff32());
    out.push_back(t);
  }
  // A body shorter than its counts promise fails here, even if the entries read before the end
  // look right.
  EXPECT_FALSE(r.EndIsErr());
  return out;
}

// The types of the frames up to and including the first of `last`, green
// notices left out.
std::vector<uint16_t> TypesUntil(TestClient& c, uint16_t last) {
  // `seen` receives the frames that came before the awaited one, which is why `last` is added by
  // hand at the end. On a timeout the list stays empty, so a comparison with the expected types
  // fails.
  std::vector<Frame> seen;
  std::vector<uint16_t> types;
  if (!c.WaitFor(last, 5000, &seen)) return types;
  for (const Frame& f : seen)
    if (TypeOf(f) != C::kNoticeGreen) types.push_back(TypeOf(f));
  types.push_back(last);
  return types;
}

// A red notice arrives and nothing else that changes the account.
void ExpectRefused(TestClient& c) {
  // ASSERT leaves only this helper, not the test that called it. The frames checked are those
  // ahead of the notice; what was stored is compared by the tests themselves.
  std::vector<Frame> seen;
  ASSERT_TRUE(c.WaitFor(C::kNoticeRed, 5000, &seen));
  for (const Frame& f : seen) EXPECT_NE(TypeOf(f), C::kMoney);
}

// Each test gets a fresh fixture and so a server of its own. The tests work on it from two sides:
// as clients over the connection, and directly on its database file, to prepare a state or to read
// what was really saved.
class GoodsTest : public ::testing::Test {
 protected:
  // A player logged in; the frames of his login are kept in `data`.
  int32_t Enter(TestClient& c, const std::string& name) {
    // Cleared first, so after two logins it holds the frames of the second.
    data.clear();
    const int32_t id = c.Enter(server, name, "secret-pass", &data);
    EXPECT_NE(id, 0);
    return id;
  }
  // Opens the file anew on each call, so the answer is what has been committed there and not what
  // the server holds in memory.
  std::optional<PlayerRecord> Stored(int32_t id) { return OpenDb(server.DbPath())->LoadPlayer(id); }
  // Goes through the administrator's command with all its checks, beside the running server.
  // Rewards the command refuses have to be put in with mailbox::Send instead.
  void Mail(const std::string& account, const std::string& rewards, const std::string& text = "For you") {
    auto db = OpenDb(server.DbPath());
    std::string message;
    MailCommand command{account, rewards, text};
    ASSERT_TRUE(SendMailCommand(*db, settings, TestContent(), command, Now(), message)) << message;
  }
  static ServerSettings Settings() {
    ServerSettings s = TestSettings();
    // Pairs of kind and amount. The sums in the tests below rest on them: VIP days are paid from
    // the 300 of kind 2, class treasures from the 2000 of kind 3.
    s.startMoney = {{0, 1000}, {1, 500}, {2, 300}, {3, 2000}};
    // Small enough for a test to reach the limit with a few treasures.
    s.maxTreasures = 3;
    return s;
  }

  // Must stay ahead of `server`: members are initialised in the order of their declaration, and
  // the server is built from these settings.
  ServerSettings settings = Settings();
  RunningServer server{settings};
  std::vector<Frame> data;
};

}  // namespace

// The cases run in order on one balance, each starting from what the one before left: 100 - 30 =
// 70, 71 is refused, 70 - 70 = 0, then up to 2147483600. From there 48 would give 2147483648, one
// more than 32 signed bits hold, while 47 lands exactly on the limit. Moving or removing a row
// changes the expected balances after it.
TEST(Ledger, DebitsOnlyWhatTheBalanceCoversAndCreditsNeverPassTheLargestAmount) {
  auto db = OpenDb(":memory:");
  PlayerStart start;
  start.money = {{0, 100}};
  const int32_t id = db->CreateAccount("lena", "hash", start);
  ASSERT_GT(id, 0);
  const struct {
    const char* what;
    bool debit;
    int64_t amount;
    bool ok;
    int32_t after;
  } cases[] = {
      {"a debit the balance covers", true, 30, true, 70},
      {"a debit of more than the balance", true, 71, false, 70},
      {"a debit of exactly the balance", true, 70, true, 0},
      {"a debit from nothing", true, 1, false, 0},
      {"a negative debit (a disguised credit)", true, -5, false, 0},
      {"nothing to take", true, 0, true, 0},
      {"a credit", false, 2147483600, true, 2147483600},
      {"a credit past the largest amount", false, 48, false, 2147483600},
      {"a credit up to the largest amount", false, 47, true, 2147483647},
      {"a negative credit (a disguised debit)", false, -1, false, 2147483647},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The result of the function passed in decides the transaction: true commits it, false undoes
    // it, and Atomically hands the outcome back.
    EXPECT_EQ(db->Atomically([&](Transaction& tx) {
      return c.debit ? ledger::Debit(tx, id, 0, c.amount) : ledger::Credit(tx, id, 0, c.amount);
    }), c.ok);
    // Checked after refusals too, so a case that reports false but still moves money is caught.
    EXPECT_EQ(db->LoadPlayer(id)->money.at(0), c.after);
  }
  // A kind the player never had: nothing to debit, a credit creates it.
  EXPECT_FALSE(db->Atomically([&](Transaction& tx) { return ledger::Debit(tx, id, 3, 1); }));
  EXPECT_TRUE(db->Atomically([&](Transaction& tx) { return ledger::Credit(tx, id, 3, 5); }));
  EXPECT_EQ(db->LoadPlayer(id)->money.at(3), 5);
  // An unknown player cannot be credited.
  EXPECT_FALSE(db->Atomically([&](Transaction& tx) { return ledger::Credit(tx, id + 1, 0, 5); }));
  // The refused credit must not have brought the player into being either.
  EXPECT_FALSE(db->LoadPlayer(id + 1));
}

TEST(Ledger, AChargeIsUndoneWhenWhatItPaysForFails) {
  auto db = OpenDb(":memory:");
  PlayerStart start;
  start.money = {{3, 900}};
  const int32_t id = db->CreateAccount("otto", "hash", start);
  int heard = 0;
  db->OnPlayerChanged([&](int32_t) { ++heard; });
  // The balance of 900 covers the debit of 800; the false after it stands for a purchase that
  // fails once the money has been taken.
  EXPECT_FALSE(db->Atomically([&](Transaction& tx) { return ledger::Debit(tx, id, 3, 800) && false; }));
  EXPECT_EQ(db->LoadPlayer(id)->money.at(3), 900);
  EXPECT_EQ(heard, 0);  // the rankings hear only of committed changes
  // No transaction inside another.
  EXPECT_FALSE(db->Atomically([&](Transaction&) { return db->Atomically([](Transaction&) { return true; }); }));
  EXPECT_TRUE(db->Atomically([&](Transaction& tx) { return ledger::Debit(tx, id, 3, 800); }));
  EXPECT_EQ(db->LoadPlayer(id)->money.at(3), 100);
  // One call for the one committed debit. Neither the undone charge nor the refused nesting has
  // added to the count.
  EXPECT_EQ(heard, 1);
}

TEST(MailBox, ExpiredMailIsNeitherListedNorTaken) {
  auto db = OpenDb(":memory:");
  const int32_t id = db->CreateAccount("pia", "hash", PlayerStart{});
  int32_t old = 0, kept = 0, other = 0;
  ASSERT_TRUE(db->Atomically([&](Transaction& tx) {
    // The last value of the draft is its life in seconds. Sent 120 seconds ago with a life of 60,
    // this mail ran out a minute ago; the 0 of the next one means that it does not run out.
    old = mailbox::Send(tx, id, MailDraft{"0,1,5", "Old", "gone", 60}, Now() - 120);
    kept = mailbox::Send(tx, id, MailDraft{"0,1,5", "Kept", "here", 0}, Now());
    // Send returns the new mail's id, and 0 would mean that nothing was stored.
    return old && kept;
  }));
  auto p = db->LoadPlayer(id);
  ASSERT_EQ(p->mail.size(), 1u);
  EXPECT_EQ(p->mail[0].id, kept);
  EXPECT_EQ(p->mail[0].deleteTime, "Kept until taken");
  const int32_t pia2 = db->CreateAccount("pia2", "hash", PlayerStart{});
  ASSERT_TRUE(db->Atomically([&](Transaction& tx) {
    other = mailbox::Send(tx, pia2, MailDraft{"", "Hers", "", 86400}, Now());
    return other != 0;
  }));
  // rfind with position 0 tests for a prefix. The rest of the date depends on the day the test
  // runs.
  EXPECT_EQ(db->LoadPlayer(pia2)->mail[0].deleteTime.rfind("Deleted 20", 0), 0u);
  // Two different reasons to refuse: `old` belongs to this player but has expired, `other` is
  // still valid but belongs to pia2.
  for (int32_t mail : {old, other}) {
    EXPECT_FALSE(db->Atomically([&](Transaction& tx) { return mailbox::Take(tx, id, mail, Now()).has_value(); }));
  }
  EXPECT_EQ(db->LoadPlayer(pia2)->mail.size(), 1u);
}

TEST(MailBox, AnOlderTableGetsIdsThatAreNeverUsedAgain) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("mf-mail-upgrade-" + std::to_string(getpid()) + ".sqlite")).string();
  // A run that was cut short may have left files under the same process id. The -wal and -shm
  // files belong to the database and have to go with it.
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
  int32_t id = 0;
  {
    // The block closes this connection before the table is replaced through a raw one.
    auto fresh = OpenDb(path);
    id = fresh->CreateAccount("uwe", "hash", PlayerStart{});
    ASSERT_GT(id, 0);
  }
  {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    // As an older server made it: ids that come back, no expiry.
    const std::string old = "INSERT INTO mail VALUES(4, " + std::to_string(id) + ", '0,1,5', 'Old', 'kept', '', 'never')";
    for (const char* sql :
         {"DROP TABLE mail",
          "CREATE TABLE mail(id INTEGER PRIMARY KEY, player INTEGER NOT NULL REFERENCES player(id), "
          "rewards TEXT NOT NULL, title TEXT NOT NULL, text TEXT NOT NULL, extra TEXT NOT NULL, "
          "delete_time TEXT NOT NULL)",
          old.c_str()})
      ASSERT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    sqlite3_close(raw);
  }
  // Opening the file is what brings the older table up to date; the mail already in it must
  // survive that with its id and title.
  auto db = OpenDb(path);
  ASSERT_TRUE(db);
  auto p = db->LoadPlayer(id);
  ASSERT_EQ(p->mail.size(), 1u);
  EXPECT_EQ(p->mail[0].title, "Old");
  int32_t taken = 0, next = 0;
  // Mail 4 is the only row, so taking it empties the table. A plain INTEGER PRIMARY KEY would then
  // start again at 1, and a late request for an old id could hit a new mail. The next id must
  // therefore be above 4.
  ASSERT_TRUE(db->Atomically([&](Transaction& tx) {
    taken = mailbox::Take(tx, id, 4, Now()) ? 4 : 0;
    next = mailbox::Send(tx, id, MailDraft{"", "New", "", 0}, Now());
    return taken && next;
  }));
  EXPECT_GT(next, 4);
  // Closes the database before its files are removed.
  db.reset();
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
}

TEST(MailCommand, RefusesWhatCannotBeGranted) {
  auto db = OpenDb(":memory:");
  db->CreateAccount("rita", "hash", PlayerStart{});
  ASSERT_TRUE(db->Atomically([&](Transaction& tx) {
    // The first class treasure gets id 1. The accepted rewards \"1,1,2\" refer to it, and the
    // refused \"1,7,1\" needs 7 to be absent.
    return treasury::Create(tx, ClassTreasureRow{0, 1, 1, 1, 0, "Rita", {}}) == 1;
  }));
  const ServerSettings settings = TestSettings();
  const GameContent content = TestContent();
  const struct {
    const char* account;
    const char* rewards;
    std::string text;
    const char* problem;  // a part of the reason, or empty when it is sent
  } cases[] = {
      {"rita", "0,1,500;2,1,30", "Hello", ""},
      {"rita", "", "Only words", ""},
      {"rita", "1,1,2;;0,3,1;", "Empty items are skipped", ""},
      {"nobody", "0,1,5", "x", "no account"},
      {"rita", "0,1", "x", "three numbers"},
      {"rita", "0,1,5,6", "x", "three numbers"},
      {"rita", "0,x,5", "x", "three numbers"},
      {"rita", "0,9,5", "x", "no money of kind 9"},
      {"rita", "1,7,1", "x", "no class treasure 7"},
      {"rita", "2,9,30", "x", "no VIP grade 9"},
      {"rita", "2,1,99999", "x", "VIP days"},
      {"rita", "3,1,1", "x", "kind 0"},
      {"rita", "0,1,0", "x", "at least 1"},
      {"rita", "0,1,5", std::string(1001, 'a'), "longer than"},
      {"rita", "0,1,5", "line\nbreak", "plain"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.rewards) + " " + c.account);
    std::string message;
    const bool sent = SendMailCommand(*db, settings, content, MailCommand{c.account, c.rewards, c.text}, Now(), message);
    // An empty problem marks a case that must be sent; for the others the message must contain the
    // given words, so a refusal for a different reason fails too.
    EXPECT_EQ(sent, std::string(c.problem).empty()) << message;
    if (!sent) {
      EXPECT_NE(message.find(c.problem), std::string::npos) << message;
    }
  }
  // Three rows of the table are accepted, all for rita, who is player 1. A refused command that
  // stored something would raise the number.
  EXPECT_EQ(db->LoadPlayer(1)->mail.size(), 3u);
}

TEST(Options, ReadTheMailCommandAndTheStartMoney) {
  const char* argv[] = {"marchfold-server", "--db", "x.sqlite", "--send-mail", "anna", "0,1,500", "Hello there",
                        "--mail-title", "A gift", "--start-money", "0=10,3=2000"};
  Options o;
  std::string message;
  ASSERT_TRUE(ParseOptions(static_cast<int>(std::size(argv)), const_cast<char**>(argv), o, message)) << message;
  ASSERT_TRUE(o.sendMail);
  EXPECT_EQ(o.sendMail->account, "anna");
  EXPECT_EQ(o.sendMail->rewards, "0,1,500");
  EXPECT_EQ(o.sendMail->text, "Hello there");
  EXPECT_EQ(o.sendMail->title, "A gift");
  // The pairs keep the order of the command line, so index 1 is the \"3=2000\".
  ASSERT_EQ(o.settings.startMoney.size(), 2u);
  EXPECT_EQ(o.settings.startMoney[1].kind, 3);
  EXPECT_EQ(o.settings.startMoney[1].amount, 2000);
  // In turn: a mail without its text, a colon in place of the equals sign, a negative amount, and
  // a title with no mail to carry it.
  for (std::vector<const char*> bad : {std::vector<const char*>{"s", "--db", "x", "--send-mail", "anna", "0,1,5"},
                                       {"s", "--db", "x", "--start-money", "3:2000"},
                                       {"s", "--db", "x", "--start-money", "3=-1"},
                                       {"s", "--db", "x", "--mail-title", "only a title"}}) {
    Options b;
    EXPECT_FALSE(ParseOptions(static_cast<int>(bad.size()), const_cast<char**>(bad.data()), b, message)) << bad[3];
  }
}

TEST_F(GoodsTest, ANewAccountHasAWelcomeMailAndMoneyForClassTreasures) {
  TestClient c;
  const int32_t id = Enter(c, "wendy");
  auto p = Stored(id);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->money.at(3), 2000);
  ASSERT_EQ(p->mail.size(), 1u);
  EXPECT_EQ(p->mail[0].title, settings.welcomeMail.title);
  EXPECT_EQ(p->mail[0].rewards, settings.welcomeMail.rewards);
}

TEST_F(GoodsTest, TakingAMailCreditsItOnceAndAForgedOrRepeatedTakeChangesNothing) {
  TestClient c, other;
  const int32_t id = Enter(c, "mara");
  const int32_t otherId = Enter(other, "nils");
  Mail("mara", "0,1,500;2,1,30");
  auto before = Stored(id);
  ASSERT_EQ(before->mail.size(), 2u);  // the welcome mail and this one
  // The welcome mail was stored at the creation of the account and comes first, so index 1 is the
  // mail just sent.
  const int32_t mail = before->mail[1].id;
  const int32_t othersMail = Stored(otherId)->mail[0].id;

  // Someone else's mail, a mail that does not exist: refused, nothing moves.
  for (int32_t forged : {othersMail, mail + 100, -1}) {
    c.SendWrapped(1, *Request(S::kMailAction, {forged}));
    ExpectRefused(c);
  }
  EXPECT_EQ(Stored(otherId)->mail.size(), 1u);
  // The whole money map is compared, so a credit to the wrong kind would show as well.
  EXPECT_EQ(Stored(id)->money, before->money);

  c.SendWrapped(1, *Request(S::kMailAction, {mail}));
  std::vector<Frame> seen;
  // The rewards frame closes a successful take, so waiting for it collects every frame the take
  // sent before it.
  ASSERT_TRUE(c.WaitFor(C::kRewards, 5000, &seen));
  std::vector<uint16_t> types;
  std::map<int32_t, int32_t> money, vip;
  for (const Frame& f : seen) {
    types.push_back(TypeOf(f));
    if (TypeOf(f) == C::kMoney) money = Pairs(f);
    if (TypeOf(f) == C::kVipExpiry) vip = Pairs(f);
  }
  std::erase(types, C::kNoticeGreen);
  EXPECT_EQ(types, (std::vector<uint16_t>{C::kMoney, C::kVipExpiry, C::kMail}));
  // The money frame carries the new balance, not the difference: 500 + 500 = 1000.
  EXPECT_EQ(money.at(1), before->money.at(1) + 500);
  // The server and the test read the clock at different moments, hence the five seconds of
  // tolerance.
  EXPECT_NEAR(vip.at(1), Now() + 30 * 86400, 5);
  auto after = Stored(id);
  EXPECT_EQ(after->money.at(1), before->money.at(1) + 500);
  ASSERT_EQ(after->mail.size(), 1u);
  EXPECT_NE(after->mail[0].id, mail);

  // The same id once more, now that the mail is gone: neither the 500 nor the thirty days may be
  // granted again.
  c.SendWrapped(1, *Request(S::kMailAction, {mail}));
  ExpectRefused(c);
  EXPECT_EQ(Stored(id)->money, after->money);
  EXPECT_EQ(Stored(id)->vipExpiry, after->vipExpiry);
}

TEST_F(GoodsTest, AMailOfMoreTreasuresThanMayBeHeldStaysInTheBox) {
  TestClient c;
  const int32_t id = Enter(c, "olga");
  {
    auto db = OpenDb(server.DbPath());
    ASSERT_TRUE(db->Atomically([&](Transaction& tx) {
      return treasury::Create(tx, ClassTreasureRow{0, 1, 2, id, 1, "Olga", {2}}) != 0;
    }));
  }
  {
    // Written by the server itself: an empty item and one of two numbers are passed over.
    auto db = OpenDb(server.DbPath());
    ASSERT_TRUE(db->Atomically([&](Transaction& tx) {
      // Two of class treasure 1 and 50 of money kind 0 remain once the empty item and \"0,1\" are
      // skipped. It is sent through the mailbox directly because the command refuses an item of
      // two numbers.
      return mailbox::Send(tx, id, MailDraft{"1,1,2;;0,0,50;0,1", "Gift", "", 0}, Now()) != 0;
    }));
  }
  Mail("olga", "1,1,2");
  const auto box = Stored(id)->mail;
  ASSERT_EQ(box.size(), 3u);
  // Index 0 is the welcome mail, 1 the gift above, 2 the one sent by the command.
  c.SendWrapped(1, *Request(S::kMailAction, {box[1].id}));
  EXPECT_EQ(TypesUntil(c, C::kRewards), (std::vector<uint16_t>{C::kMoney, C::kTreasures, C::kMail, C::kRewards}));
  // Two held, at most three: two more do not fit.
  c.SendWrapped(1, *Request(S::kMailAction, {box[2].id}));
  ExpectRefused(c);
  auto p = Stored(id);
  // 2 + 2 = 4 is over the limit of three. The mail is refused as a whole: not even the one
  // treasure that would fit is handed out, and the mail stays beside the welcome mail.
  EXPECT_EQ(p->treasures.size(), 2u);
  EXPECT_EQ(p->mail.size(), 2u);
  // 1000 at the start and 50 from the gift.
  EXPECT_EQ(p->money.at(0), 1050);
}

TEST_F(GoodsTest, VipDaysAreChargedAtTheTablePriceAndAddedToTheLaterOfNowAndTheOldExpiry) {
  TestClient c;
  const int32_t id = Enter(c, "vera");
  // Grade 1 costs 10 of kind 2 a day; thirty days cost int(300 x 0.7f) = 210.
  c.SendWrapped(1, *Request(S::kBuyVip, {1, 1}));
  std::vector<Frame> seen;
  auto vip = c.WaitFor(C::kVipExpiry, 5000, &seen);
  ASSERT_TRUE(vip);
  EXPECT_NEAR(Pairs(*vip).at(1), Now() + 30 * 86400, 5);
  ASSERT_FALSE(seen.empty());
  // The money frame comes directly before the expiry, so it is the last one in `seen`.
  EXPECT_EQ(Pairs(seen.back()).at(2), 300 - 210);
  const int32_t month = Stored(id)->vipExpiry.at(1);
  c.SendWrapped(1, *Request(S::kBuyVip, {1, 0}));
  vip = c.WaitFor(C::kVipExpiry);
  ASSERT_TRUE(vip);
  // Compared exactly, unlike the first purchase: the day is added to the stored expiry, and the
  // clock plays no part while that lies in the future.
  EXPECT_EQ(Pairs(*vip).at(1), month + 86400);
  // One day at the full price: 90 - 10 = 80.
  EXPECT_EQ(Stored(id)->money.at(2), 80);

  // Unknown grades or choices, and too little money: nothing changes.
  for (auto values : {std::vector<int32_t>{9, 0}, {1, 2}, {1, -1}, {2, 1}}) {
    auto request = Request(S::kBuyVip);
    for (int32_t v : values) request->WriteBuff32(v);
    c.SendWrapped(1, *request);
    ExpectRefused(c);
  }
  auto p = Stored(id);
  EXPECT_EQ(p->money.at(2), 80);
  // A refused grade must not leave an entry behind, not even an expired one.
  EXPECT_EQ(p->vipExpiry.size(), 1u);
  EXPECT_EQ(p->vipExpiry.at(1), month + 86400);
}

TEST_F(GoodsTest, ACreatedClassTreasureIsChargedByTheServersPriceAndEveryoneOnlineSeesIt) {
  TestClient maker, watcher;
  const int32_t makerId = Enter(maker, "cato");
  Enter(watcher, "dora");
  maker.SendWrapped(1, *Request(S::kCreateClassTreasure, {1}));
  std::vector<Frame> seen;
  // The list is sent before the money, and the waits follow that order.
  auto list = maker.WaitFor(C::kClassTreasures, 5000, &seen);
  ASSERT_TRUE(list);
  auto money = maker.WaitFor(C::kMoney);
  ASSERT_TRUE(money);
  // The first treasure of a skill costs 800: 2000 - 800 = 1200.
  EXPECT_EQ(Pairs(*money).at(3), 1200);
  const auto made = ClassTreasuresOf(*list);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].skill, 1);
  EXPECT_EQ(made[0].creator, makerId);
  EXPECT_EQ(made[0].code, 1);
  EXPECT_EQ(made[0].name, "Player " + std::to_string(makerId));
  // The server chooses the grade, so the test can check only its range and must work out the next
  // price from what it got.
  EXPECT_GE(made[0].grade, 0);
  EXPECT_LE(made[0].grade, 3);
  ASSERT_EQ(made[0].territories.size(), 3u);
  // A set drops duplicates, so a size of three means three different territories.
  EXPECT_EQ(std::set<int32_t>(made[0].territories.begin(), made[0].territories.end()).size(), 3u);
  auto theirs = watcher.WaitFor(C::kClassTreasures);
  ASSERT_TRUE(theirs);
  EXPECT_EQ(ClassTreasuresOf(*theirs).size(), 1u);

  // The second of the skill costs 800 + 50 (g + 1)^2: more than is left.
  const int32_t step = 50 * (made[0].grade + 1) * (made[0].grade + 1);
  maker.SendWrapped(1, *Request(S::kCreateClassTreasure, {1}));
  // Both outcomes are possible. Grades 0 and 1 give prices of 850 and 1000, which 1200 covers;
  // grades 2 and 3 give 1250 and 1600, which it does not.
  if (800 + step <= 1200) {
    ASSERT_TRUE(maker.WaitFor(C::kClassTreasures));
    ASSERT_TRUE(maker.WaitFor(C::kMoney));
    EXPECT_EQ(Stored(makerId)->money.at(3), 1200 - 800 - step);
  } else {
    ExpectRefused(maker);
    EXPECT_EQ(Stored(makerId)->money.at(3), 1200);
  }
  // Another skill costs 800 again; an unknown one nothing at all.
  maker.SendWrapped(1, *Request(S::kCreateClassTreasure, {77}));
  ExpectRefused(maker);
  auto db = OpenDb(server.DbPath());
  // Skill 2 has no treasure yet, so what was made of skill 1 must not raise its price.
  EXPECT_TRUE(db->Atomically([&](Transaction& tx) { return treasury::CreationPrice(tx, 2) == 800; }));
}

TEST_F(GoodsTest, ABuyerPaysTheBuyPriceOnceAndNeverLessThanNothing) {
  TestClient buyer;
  const int32_t buyerId = Enter(buyer, "emil");
  int32_t plain = 0, own = 0, free = 0;
  {
    auto db = OpenDb(server.DbPath());
    // Stored directly, so that grades and creators are fixed and the prices can be worked out
    // beforehand.
    ASSERT_TRUE(db->Atomically([&](Transaction& tx) {
      plain = treasury::Create(tx, ClassTreasureRow{0, 5, 1, buyerId + 1, 2, "Someone", {1}});  // 70 - 5
      own = treasury::Create(tx, ClassTreasureRow{0, 4, 1, buyerId, 2, "Emil", {1}});           // seen as 3: 120 - 4
      free = treasury::Create(tx, ClassTreasureRow{0, 500, 2, buyerId + 1, 0, "Someone", {}}); // 63 - 500 < 0
      return plain && own && free;
    }));
  }
  const struct {
    int32_t id;
    int32_t charged;
  } buys[] = {{plain, 65}, {own, 116}, {free, 0}};
  // The start money of kind 3. After the three purchases 2000 - 65 - 116 - 0 = 1819 is left.
  int32_t money = 2000;
  for (const auto& b : buys) {
    SCOPED_TRACE(b.id);
    buyer.SendWrapped(1, *Request(S::kBuyClassTreasure, {b.id}));
    // A purchase at price 0 sends its money frame like the others.
    EXPECT_EQ(TypesUntil(buyer, C::kTreasures), (std::vector<uint16_t>{C::kMoney, C::kTreasures}));
    money -= b.charged;
    EXPECT_EQ(Stored(buyerId)->money.at(3), money);
  }
  auto p = Stored(buyerId);
  ASSERT_EQ(p->treasures.size(), 3u);
  EXPECT_EQ(p->treasures[0].classTreasureId, plain);
  EXPECT_EQ(p->treasures[0].heroId, 0);
  // The most treasures held (three here), an unknown class treasure: refused.
  for (int32_t id : {plain, free + 10}) {
    buyer.SendWrapped(1, *Request(S::kBuyClassTreasure, {id}));
    ExpectRefused(buyer);
  }
  EXPECT_EQ(Stored(buyerId)->treasures.size(), 3u);
  EXPECT_EQ(Stored(buyerId)->money.at(3), money);
}

TEST_F(GoodsTest, TooLittleMoneyBuysNothing) {
  TestClient buyer;
  const int32_t buyerId = Enter(buyer, "finn");
  int32_t id = 0;
  {
    auto db = OpenDb(server.DbPath());
    ASSERT_TRUE(db->Atomically([&](Transaction& tx) {
      id = treasury::Create(tx, ClassTreasureRow{0, 1, 1, buyerId + 1, 3, "Someone", {}});  // 119
      // Leaves 118, one less than the price of 119, so the refusal is tested right at the limit.
      return id && ledger::Debit(tx, buyerId, 3, 2000 - 118);
    }));
  }
  buyer.SendWrapped(1, *Request(S::kBuyClassTreasure, {id}));
  ExpectRefused(buyer);
  buyer.SendWrapped(1, *Request(S::kCreateClassTreasure, {1}));
  ExpectRefused(buyer);
  auto p = Stored(buyerId);
  EXPECT_EQ(p->money.at(3), 118);
  EXPECT_TRUE(p->treasures.empty());
  // Only the treasure stored by the test itself; the refused creation added none.
  EXPECT_EQ(OpenDb(server.DbPath())->LoadClassTreasures().size(), 1u);
}

TEST(WarSpoils, WinnersReceiveTheirMailWithTheResult) {
  auto db = OpenDb(":memory:");
  const int32_t a = db->CreateAccount("ann", "h", PlayerStart{});
  const int32_t b = db->CreateAccount("bob", "h", PlayerStart{});
  const MailDraft spoils{"0,0,300", "Spoils of war", "Well fought.", 86400};
  // The results and the winners' mail are written by one call, so they are saved together or not
  // at all.
  ASSERT_TRUE(db->RecordWarResults({{a, true}, {b, false}}, &spoils, Now()));
  auto pa = db->LoadPlayer(a), pb = db->LoadPlayer(b);
  EXPECT_EQ(pa->wins, 1);
  ASSERT_EQ(pa->mail.size(), 1u);
  EXPECT_EQ(pa->mail[0].rewards, "0,0,300");
  EXPECT_TRUE(pb->mail.empty());
  // A result naming an unknown player records nothing, mail included.
  EXPECT_FALSE(db->RecordWarResults({{a, true}, {b + 7, true}}, &spoils, Now()));
  // The entry for ann was valid by itself, yet the unknown player beside her undoes it, and she
  // gets no second mail.
  EXPECT_EQ(db->LoadPlayer(a)->mail.size(), 1u);
}
