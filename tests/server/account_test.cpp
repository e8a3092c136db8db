// The account server over loopback: registration by first login, the
// password check, the version check, and the single-use, expiring tickets.
#include <gtest/gtest.h>

#include "ServerHarness.h"
#include "net/MessageNumber.h"
#include "net/Sm_r.h"

using namespace mftest;

// The same name logs in three times: unknown, so it is created; with the matching password; and
// with another one, which gives status 1. One client serves for all three because Connect closes
// the previous socket.
TEST(AccountServer, FirstLoginCreatesTheAccountAndLaterLoginsNeedItsPassword) {
  RunningServer server;
  TestClient c;
  int status = -1, gamePort = 0;
  auto ticket = c.GetTicket(server.AccountPort(), "alice", "first-pass", &status, &gamePort);
  ASSERT_TRUE(ticket);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ticket->size(), 64u);
  EXPECT_EQ(gamePort, server.GamePort());

  EXPECT_TRUE(c.GetTicket(server.AccountPort(), "alice", "first-pass", &status));
  EXPECT_EQ(status, 0);

  EXPECT_FALSE(c.GetTicket(server.AccountPort(), "alice", "other-pass", &status));
  EXPECT_EQ(status, 1);
}

TEST(AccountServer, WrongPasswordClosesTheConnection) {
  RunningServer server;
  TestClient c;
  // Bob must exist first, since an unknown name would be registered instead of refused.
  ASSERT_TRUE(c.GetTicket(server.AccountPort(), "bob", "right-pass"));
  ASSERT_TRUE(c.Connect(server.AccountPort()));
  // The steps are taken by hand so that the raw reply and the close after it can both be checked.
  c.SendVersionCheck(30);
  ASSERT_TRUE(c.WaitFor(net::ToClient::kVersionResult));
  c.SendAccountCheck("bob", "wrong-pass");
  auto reply = c.WaitFor(net::ToClient::kAccountResult);
  ASSERT_TRUE(reply);
  EXPECT_EQ(BodyOf(*reply).ReadBuff32(), 1);
  EXPECT_TRUE(c.WaitClosed());
}

TEST(AccountServer, RefusesNewAccountsThatBreakTheRules) {
  RunningServer server;
  // Each case breaks one rule and keeps the other field acceptable, so a failure points to a
  // single check.
  struct Case {
    const char* name;
    const char* password;
  } cases[] = {
      {"ab", "long-enough"},                        // name too short
      {"a-name-that-is-far-too-long-x", "long-enough"},
      {"tab\tname", "long-enough"},                 // control character
      {" spaced", "long-enough"},
      {"carol", "short"},                           // password too short
  };
  for (const Case& k : cases) {
    TestClient c;
    int status = -1;
    EXPECT_FALSE(c.GetTicket(server.AccountPort(), k.name, k.password, &status)) << k.name;
    EXPECT_EQ(status, 3) << k.name;  // a bad format, not "try again later"
  }
}

TEST(AccountServer, VersionCheck) {
  RunningServer server;
  for (int version : {30, 29}) {
    TestClient c;
    ASSERT_TRUE(c.Connect(server.AccountPort()));
    c.SendVersionCheck(version);
    auto reply = c.WaitFor(net::ToClient::kVersionResult);
    ASSERT_TRUE(reply);
    // Compares two truths: version 30 must give 0, and version 29 must give something else.
    EXPECT_EQ(BodyOf(*reply).ReadBuff32() == 0, version == 30);
  }
}

TEST(AccountServer, AccountCheckBeforeTheVersionIsRefused) {
  RunningServer server;
  TestClient c;
  ASSERT_TRUE(c.Connect(server.AccountPort()));
  // No version check comes first, so the reply is status 2, distinct from 1 for a wrong password
  // and 3 for a bad format.
  c.SendAccountCheck("dave", "good-pass");
  auto reply = c.WaitFor(net::ToClient::kAccountResult);
  ASSERT_TRUE(reply);
  EXPECT_EQ(BodyOf(*reply).ReadBuff32(), 2);
}

TEST(LoginTicket, IsSingleUse) {
  RunningServer server;
  TestClient c;
  auto ticket = c.GetTicket(server.AccountPort(), "erin", "erin-pass");
  ASSERT_TRUE(ticket);
  EXPECT_NE(c.Login(server.GamePort(), *ticket), 0);
  TestClient again;
  // The first client is still connected here; its login used up the ticket, so the second gets 0
  // and is disconnected.
  EXPECT_EQ(again.Login(server.GamePort(), *ticket), 0);
  EXPECT_TRUE(again.WaitClosed());
}

TEST(LoginTicket, ExpiresAndUnknownTicketsAreRefused) {
  auto settings = TestSettings();
  // Shortened from the usual 2000 ms so that the 300 ms sleep below is twice the lifetime and the
  // test stays quick.
  settings.ticketLifetimeMs = 150;
  RunningServer server(settings);
  TestClient c;
  auto ticket = c.GetTicket(server.AccountPort(), "frank", "frank-pass");
  ASSERT_TRUE(ticket);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(c.Login(server.GamePort(), *ticket), 0);
  // This string has the 64 characters of an issued ticket, so its length is not what gets it
  // refused; the empty one covers the other extreme.
  EXPECT_EQ(c.Login(server.GamePort(), std::string(64, '0')), 0);
  EXPECT_EQ(c.Login(server.GamePort(), ""), 0);
}
