// The limits of the running server at their edges, over loopback: chat,
// database-backed requests and invitations per player; failed logins per
// address and per account, checks waiting per address and connections not
// logged in per address (other loopback addresses play other machines);
// zero bytes in names, passwords and tickets; master names that copy or
// impersonate. Every refusal is a red notice and the connection stays.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ServerHarness.h"
#include "net/MessageNumber.h"
#include "net/Sm_r.h"

using namespace mftest;
namespace C = net::ToClient;
namespace S = net::ToServer;

namespace {

// Text of a notice frame.
std::string NoticeText(const Frame& f) {
  // The body holds a 32-bit number ahead of the text, so that number has to be read off before
  // ReadString can find the text.
  Sm_r r = BodyOf(f);
  r.ReadBuff32();
  return r.ReadString();
}

// What arrives within the time: the count of frames of the type, and the red notices.
struct Arrivals {
  int ofType = 0;
  std::vector<std::string> refusals;
};
// The time is given to every Read anew, so it bounds the silence between frames and not the whole
// collection. The loop ends at the first Read that yields nothing. Frames of other types are taken
// off the connection and dropped, so a later wait cannot find them.
Arrivals Collect(TestClient& c, uint16_t type, int ms) {
  Arrivals a;
  while (auto f = c.Read(ms)) {
    if (TypeOf(*f) == type) ++a.ofType;
    if (TypeOf(*f) == C::kNoticeRed) a.refusals.push_back(NoticeText(*f));
  }
  return a;
}

// The leading 0 selects the world channel, whose lines also come back to their sender; that echo
// is what the tests count.
std::unique_ptr<Sm_w> ChatLine(const std::string& text) {
  auto w = Request(S::kChatLine, {0});
  w->WriteString(text);
  return w;
}

// Whether the connection still answers a request.
bool StillServed(TestClient& c) {
  c.SendWrapped(1, *Request(S::kOnlineListRequest, {0}));
  return c.WaitFor(C::kOnlineList, 3000).has_value();
}

// Status of an account check from the address (-1: no answer), and the red
// notices that came with it.
int Check(int accountPort, const std::string& from, const std::string& name, const std::string& password,
          std::vector<std::string>* notices = nullptr) {
  // Each check uses a fresh connection, so no state of an earlier one can influence the result,
  // and only the address and the account link them. The version exchange has to be finished before
  // the account check is sent. The tests meet four statuses: 0 for accepted, 1 for a wrong
  // password, 2 for refused by a limit, 3 for a name or password with a zero byte.
  TestClient c;
  c.ComeFrom(from);
  if (!c.Connect(accountPort)) return -1;
  c.SendVersionCheck(30);
  if (!c.WaitFor(C::kVersionResult)) return -1;
  c.SendAccountCheck(name, password);
  // Gathers the frames that come ahead of the reply, so a notice is found only if the server sends
  // it before the status.
  std::vector<Frame> seen;
  auto reply = c.WaitFor(C::kAccountResult, 5000, &seen);
  if (notices)
    for (const Frame& f : seen)
      if (TypeOf(f) == C::kNoticeRed) notices->push_back(NoticeText(f));
  return reply ? BodyOf(*reply).ReadBuff32() : -1;
}

bool Mentions(const std::vector<std::string>& texts, const std::string& part) {
  for (const std::string& t : texts)
    if (t.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST(Limits, ChatLinesOverTheLimitAreRefusedWithOneNoticeAndTheConnectionStays) {
  auto settings = TestSettings();
  // Three lines in 600 ms. Of the ten lines sent at once below, three are echoed and seven
  // refused.
  settings.chatLines = {3, 600};
  RunningServer server(settings);
  TestClient c;
  ASSERT_NE(c.Enter(server, "chatty", "chatty-pass"), 0);
  for (int i = 0; i < 10; ++i) c.SendWrapped(1, *ChatLine("line " + std::to_string(i)));
  Arrivals a = Collect(c, C::kChatLine, 300);
  EXPECT_EQ(a.ofType, 3);
  ASSERT_EQ(a.refusals.size(), 1u);  // seven refused, one notice
  EXPECT_TRUE(Mentions(a.refusals, "too fast"));
  EXPECT_TRUE(StillServed(c));
  // 700 ms is longer than the 600 ms window, so the window has passed whatever time the steps
  // before took.
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  c.SendWrapped(1, *ChatLine("after the window"));
  EXPECT_EQ(Collect(c, C::kChatLine, 300).ofType, 1);
}

TEST(Limits, DatabaseRequestsOverTheLimitAreRefusedAndAnsweredAgainLater) {
  auto settings = TestSettings();
  settings.databaseRequests = {5, 600};
  RunningServer server(settings);
  TestClient c;
  ASSERT_NE(c.Enter(server, "ranker", "ranker-pass"), 0);
  // The rankings dialog asks for all five lists at once: that fits.
  for (int k = 0; k < 5; ++k) c.SendWrapped(1, *Request(static_cast<uint16_t>(S::kRankingRequest0 + k)));
  // Only the fifth list's answer is counted, which is why one is expected although five requests
  // were sent.
  Arrivals first = Collect(c, C::kRankingFirst + 4, 300);
  EXPECT_EQ(first.ofType, 1);
  EXPECT_TRUE(first.refusals.empty());
  // The sixth and seventh requests within the window are of different kinds, a ranking and a name,
  // yet both run into the same count. One notice stands for both refusals, and the name must not
  // be saved.
  c.SendWrapped(1, *Request(S::kRankingRequest0));
  auto name = Request(S::kSetMasterName);
  name->WriteString("Ranker");
  c.SendWrapped(1, *name);
  Arrivals over = Collect(c, C::kPlayerName, 300);
  EXPECT_EQ(over.ofType, 0);
  ASSERT_EQ(over.refusals.size(), 1u);
  EXPECT_TRUE(StillServed(c));
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  c.SendWrapped(1, *name);
  EXPECT_TRUE(c.WaitFor(C::kPlayerName, 2000));
}

TEST(Limits, InvitationsAreLimitedForTheSenderAndForTheInvited) {
  auto settings = TestSettings();
  // The windows last 10 s so that neither can run out while the test is still going.
  settings.invitationsSent = {2, 10'000};
  settings.invitationsReceived = {1, 10'000};
  RunningServer server(settings);
  TestClient host, guest, other;
  ASSERT_NE(host.Enter(server, "host", "host-pass"), 0);
  const int32_t guestId = guest.Enter(server, "guest", "guest-pass");
  const int32_t otherId = other.Enter(server, "other", "other-pass");
  ASSERT_TRUE(guestId && otherId);
  host.SendWrapped(1, *Request(S::kCreateRoom, {2}));
  ASSERT_NE(EnteredRoom(host), 0);
  // The first invitation uses up the guest's limit of one. The second is refused for the guest's
  // sake but still counts for the sender, who is now at two. The third therefore fails on the
  // sender's limit, although the other player has received none.
  host.SendWrapped(1, *Request(S::kInvitePlayer, {guestId}));
  host.SendWrapped(1, *Request(S::kInvitePlayer, {guestId}));  // the guest was just invited
  host.SendWrapped(1, *Request(S::kInvitePlayer, {otherId}));  // the sender's third
  EXPECT_EQ(Collect(guest, C::kNoticeGreen, 300).ofType, 1);
  EXPECT_EQ(Collect(other, C::kNoticeGreen, 300).ofType, 0);
  Arrivals told = Collect(host, C::kNoticeGreen, 300);
  EXPECT_EQ(told.ofType, 1);  // "Invitation sent." once
  EXPECT_TRUE(Mentions(told.refusals, "invited too often"));
  EXPECT_TRUE(Mentions(told.refusals, "too fast"));
}

TEST(Logins, AnAddressThatFailsTooOftenWaitsAndOtherAddressesGoOn) {
  auto settings = TestSettings();
  settings.failedChecksPerAddress = {2, 60'000};
  RunningServer server(settings);
  ASSERT_EQ(Check(server.AccountPort(), "127.0.0.1", "dora", "dora-pass"), 0);  // creates the account
  EXPECT_EQ(Check(server.AccountPort(), "127.0.0.2", "dora", "wrong-one"), 1);
  EXPECT_EQ(Check(server.AccountPort(), "127.0.0.2", "dora", "wrong-two"), 1);
  std::vector<std::string> notices;
  // The password is right this time: the refusal must come from the address's failures alone.
  EXPECT_EQ(Check(server.AccountPort(), "127.0.0.2", "dora", "dora-pass", &notices), 2);
  EXPECT_TRUE(Mentions(notices, "Try again in 60 s"));
  // An account name not used before is refused too, which shows that the block belongs to the
  // address and not to the account.
  EXPECT_EQ(Check(server.AccountPort(), "127.0.0.2", "someone-new", "new-pass"), 2);
  EXPECT_EQ(Check(server.AccountPort(), "127.0.0.3", "dora", "dora-pass"), 0);
}

TEST(Logins, AnAccountUnderAttackStillLetsItsPlayerIn) {
  auto settings = TestSettings();
  settings.failedChecksPerAccount = {2, 60'000};
  RunningServer server(settings);
  ASSERT_EQ(Check(server.AccountPort(), "127.0.0.1", "erik", "erik-pass"), 0);
  // The two failures come from different addresses, so only the count kept for the account reaches
  // two.
  EXPECT_EQ(Check(server.AccountPort(), "127.0.0.2", "erik", "guess-one"), 1);
  EXPECT_EQ(Check(server.AccountPort(), "127.0.0.3", "erik", "guess-two"), 1);
  std::vector<std::string> notices;
  EXPECT_EQ(Check(server.AccountPort(), "127.0.0.4", "erik", "erik-pass", &notices), 2);
  EXPECT_TRUE(Mentions(notices, "Try again in"));
  // The same password was just refused from 127.0.0.4. What sets this address apart is its earlier
  // successful check, so a blocked account still opens from there.
  EXPECT_EQ(Check(server.AccountPort(), "127.0.0.1", "erik", "erik-pass"), 0);
}

TEST(Logins, ChecksWaitingFromOneAddressAreLimited) {
  auto settings = TestSettings();
  settings.checksPerAddress = 1;
  // One thread and a costly hash keep the first check in progress while the second arrives. With a
  // quick hash the first could be finished by then, and nothing would be refused.
  settings.hashThreads = 1;
  settings.pwhashOps = 4;  // each new account's hash takes a while
  settings.pwhashMem = 32u << 20;
  RunningServer server(settings);
  TestClient first, second;
  for (TestClient* c : {&first, &second}) {
    // Both clients complete the version exchange beforehand, so the two account checks can go out
    // back to back.
    c->ComeFrom("127.0.0.2");
    ASSERT_TRUE(c->Connect(server.AccountPort()));
    c->SendVersionCheck(30);
    ASSERT_TRUE(c->WaitFor(C::kVersionResult));
  }
  first.SendAccountCheck("slow-one", "slow-pass");
  second.SendAccountCheck("slow-two", "slow-pass");
  // Whichever the server took first is hashed; the other is refused.
  int accepted = 0, refused = 0;
  for (TestClient* c : {&first, &second}) {
    std::vector<Frame> seen;
    auto reply = c->WaitFor(C::kAccountResult, 10000, &seen);
    ASSERT_TRUE(reply);
    const int32_t status = BodyOf(*reply).ReadBuff32();
    // Adds 1 when the status is 0; the totals below require exactly one client accepted and one
    // refused.
    accepted += status == 0;
    if (status == 2) {
      ++refused;
      ASSERT_FALSE(seen.empty());
      // The last frame ahead of the status has to be the notice that explains it.
      EXPECT_NE(NoticeText(seen.back()).find("at once"), std::string::npos);
    }
  }
  EXPECT_EQ(accepted, 1);
  EXPECT_EQ(refused, 1);
}

TEST(Logins, ConnectionsNotLoggedInAreLimitedPerAddress) {
  auto settings = TestSettings();
  settings.preLoginPerAddress = 2;
  RunningServer server(settings);
  auto open = [&](TestClient& t) {
    t.ComeFrom("127.0.0.2");
    if (!t.Connect(server.AccountPort())) return false;
    t.SendVersionCheck(30);
    return t.WaitFor(C::kVersionResult, 3000).has_value();
  };
  TestClient a, b, c, local;
  ASSERT_TRUE(open(a));
  ASSERT_TRUE(open(b));
  c.ComeFrom("127.0.0.2");
  // The connection itself succeeds even over the limit; the server then sends its notice and
  // closes. With a and b on the account port, this third one on the game port exceeds the limit of
  // two.
  ASSERT_TRUE(c.Connect(server.GamePort()));  // both ports count together
  auto notice = c.WaitFor(C::kNoticeRed, 3000);
  ASSERT_TRUE(notice);
  EXPECT_NE(NoticeText(*notice).find("Too many connections"), std::string::npos);
  EXPECT_TRUE(c.WaitClosed(3000));
  ASSERT_NE(local.Enter(server, "local", "local-pass"), 0);  // another address is not affected
  // A connection that closes frees its place; one that logs in no longer counts.
  b.Close();
  // Gives the server time to notice that b has closed; until then its place would still be taken.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  TestClient player, d, e;
  player.ComeFrom("127.0.0.2");
  ASSERT_NE(player.Enter(server, "remote", "remote-pass"), 0);
  // At this point a holds one place and the logged-in player none. So d takes the second place,
  // and e, the third, must fail.
  EXPECT_TRUE(open(d));
  EXPECT_FALSE(open(e));
}

TEST(Logins, AZeroByteInANamePasswordOrTicketIsRefusedRatherThanCut) {
  RunningServer server;
  ASSERT_EQ(Check(server.AccountPort(), "127.0.0.1", "fern", "fern-pass"), 0);
  // The explicit length 6 keeps the zero byte and the x, since a plain literal would end at the
  // zero. If the server cut the name there, it would read "fern" with the right password and
  // answer 0 instead of 3.
  EXPECT_EQ(Check(server.AccountPort(), "127.0.0.1", std::string("fern\0x", 6), "fern-pass"), 3);
  EXPECT_EQ(Check(server.AccountPort(), "127.0.0.1", "fern", std::string("fern-pass\0", 10)), 3);
  // No such account exists, so this covers the path on which a new account would be created.
  EXPECT_EQ(Check(server.AccountPort(), "127.0.0.1", std::string("new\0name", 8), "new-pass"), 3);
  TestClient t;
  auto ticket = t.GetTicket(server.AccountPort(), "fern", "fern-pass");
  ASSERT_TRUE(ticket);
  ASSERT_TRUE(t.Connect(server.GamePort()));
  Sm_w login(256);
  login.CreateCommand(S::kLogin);
  // The ticket is genuine and is followed by a zero byte and "junk". Cut at the zero it would be
  // valid, so result 1 shows that the whole string is compared.
  login.WriteString(*ticket + std::string("\0junk", 5));
  t.Send(login);
  auto reply = t.WaitFor(C::kLoginResult);
  ASSERT_TRUE(reply);
  EXPECT_EQ(BodyOf(*reply).ReadBuff32(), 1);
}

TEST(MasterNames, AreUniqueByLookAndCannotImpersonate) {
  RunningServer server;
  TestClient a, b;
  ASSERT_NE(a.Enter(server, "anna-account", "anna-pass"), 0);
  const int32_t idB = b.Enter(server, "bert-account", "bert-pass");
  ASSERT_NE(idB, 0);
  // Passes over unrelated frames until the name comes back or a red notice arrives. Three seconds
  // of silence give "no answer", which matches no expectation below.
  auto setName = [](TestClient& c, const std::string& name) -> std::string {
    auto w = Request(S::kSetMasterName);
    w->WriteString(name);
    c.SendWrapped(1, *w);
    for (;;) {
      auto f = c.Read(3000);
      if (!f) return "no answer";
      if (TypeOf(*f) == C::kPlayerName) return "saved";
      if (TypeOf(*f) == C::kNoticeRed) return NoticeText(*f);
    }
  };
  EXPECT_EQ(setName(a, "Anna"), "saved");
  // The refusal is a part of the expected notice. The letter \xd0\x90 only looks like a Latin A,
  // so a comparison of bytes would miss it. "Player" with a number is the form shown for players
  // without a master name, here with an id that is not Bert's.
  struct Case {
    std::string name;
    const char* refusal;
  } cases[] = {
      {"ANNA", "taken"},
      {"\xd0\x90nna", "taken"},                     // Cyrillic A
      {"Player " + std::to_string(idB + 1), "Player"},
      {"Anna\xe2\x80\xae", "characters"},           // right-to-left override
      {std::string("Anna\0B", 6), "characters"},
  };
  for (const Case& c : cases) EXPECT_NE(setName(b, c.name).find(c.refusal), std::string::npos) << c.name;
  EXPECT_EQ(setName(a, "anna"), "saved");  // her own name in another case
  // The refused attempts must not keep the second player from taking an acceptable name.
  EXPECT_EQ(setName(b, "Bert"), "saved");
}
