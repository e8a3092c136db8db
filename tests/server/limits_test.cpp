// The pieces that keep the server fair, on their own: rate windows, failed
// login records, pre-login connection counts, the fair hashing queue, the
// memory budget, the limit options, master name rules and the rankings cache.
#include <gtest/gtest.h>

#include <poll.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <numeric>

#include "Database.h"
#include "GameContent.h"
#include "HashQueue.h"
#include "LoginGuard.h"
#include "NameRules.h"
#include "Options.h"
#include "PasswordHasher.h"
#include "PreLoginConnections.h"
#include "RankingCache.h"
#include "RateLimit.h"
#include "Settings.h"

using namespace mfserver;

// The times are passed in as plain milliseconds, so the limits can be tested to the millisecond
// without waiting.
TEST(RateWindow, AcceptsNEventsInAnyWindowAndSaysHowLongToWait) {
  const RateLimit five{5, 5000};
  RateWindow w;
  for (int64_t t = 0; t < 5; ++t) EXPECT_TRUE(w.Take(five, 1000 + t)) << t;
  EXPECT_FALSE(w.Take(five, 5999));        // the first of the five is 4,999 ms old
  // The first event at 1000 leaves the window at 1000 + 5000 = 6000, one millisecond later.
  EXPECT_EQ(w.WaitMs(five, 5999), 1);
  // The refused event at 5999 must not have been recorded: with 1001 to 1004 it would make five
  // again, and this one would be refused.
  EXPECT_TRUE(w.Take(five, 6000));         // exactly one window after the first
  EXPECT_FALSE(w.Take(five, 6000));        // the second is not a window old yet
  EXPECT_EQ(w.WaitMs(five, 6000), 1);
  EXPECT_FALSE(w.Forgotten(five, 10'999));
  EXPECT_TRUE(w.Forgotten(five, 11'000));  // the newest is a window old

  RateWindow free;
  // A default RateLimit sets no limit.
  for (int i = 0; i < 1000; ++i) EXPECT_TRUE(free.Take(RateLimit{}, 0));
  EXPECT_EQ(SecondsToWait(1), 1);
  // Rounded up, so that a player who waits the seconds he is told does not come back too early.
  EXPECT_EQ(SecondsToWait(4001), 5);
}

TEST(LoginGuard, AnAddressThatFailsTooOftenWaitsAndOthersDoNot) {
  ServerSettings s;
  s.failedChecksPerAddress = {3, 60'000};
  // Set far out of reach, so that only the limit per address can cause a wait here.
  s.failedChecksPerAccount = {100, 60'000};
  LoginGuard g(s);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(g.WaitMs("10.0.0.1", 7, 1000 + i), 0) << i;
    g.Failed("10.0.0.1", 7, 1000 + i);
  }
  // The first failure was at 1000 and counts until 61,000, which is 59,997 ms after 1003. Asking
  // for the wait does not count as a failure; only Failed does.
  EXPECT_EQ(g.WaitMs("10.0.0.1", 7, 1003), 60'000 - 3);
  EXPECT_GT(g.WaitMs("10.0.0.1", 0, 1003), 0);  // a new account too: it is the address that waits
  EXPECT_EQ(g.WaitMs("10.0.0.2", 7, 1003), 0);
  EXPECT_EQ(g.WaitMs("10.0.0.1", 7, 61'000), 0);
  // By now the last failure, at 1002, is a full window old, so nothing about this address needs to
  // be kept.
  g.Forget(61'003);
  EXPECT_EQ(g.WaitMs("10.0.0.1", 7, 61'003), 0);
}

TEST(LoginGuard, AnAccountUnderAttackStillLetsItsPlayersAddressIn) {
  ServerSettings s;
  // The other way round: the limit per address is out of reach, and two failures on the account
  // decide.
  s.failedChecksPerAddress = {100, 60'000};
  s.failedChecksPerAccount = {2, 60'000};
  LoginGuard g(s);
  // A successful login makes this address trusted for account 7. It has to come first, or the
  // failure below would count against the account.
  g.Succeeded("10.0.0.9", 7, 0);  // the player's own machine
  g.Failed("10.0.0.9", 7, 10);    // a typing error: only the address counts it
  g.Failed("10.0.0.1", 7, 20);
  // Only the failure at 20 counts so far. Had the trusted address's typing error counted too, the
  // limit of two would be reached already.
  EXPECT_EQ(g.WaitMs("10.0.0.2", 7, 30), 0);
  g.Failed("10.0.0.2", 7, 30);
  EXPECT_GT(g.WaitMs("10.0.0.3", 7, 40), 0);  // any untrusted address waits now
  EXPECT_EQ(g.WaitMs("10.0.0.3", 8, 40), 0);  // for this account only
  EXPECT_EQ(g.WaitMs("10.0.0.9", 7, 40), 0);  // the trusted one does not
  // Trust lasts trustedAddressMs.
  const int64_t later = s.trustedAddressMs;
  g.Failed("10.0.0.1", 7, later);
  g.Failed("10.0.0.2", 7, later);
  EXPECT_GT(g.WaitMs("10.0.0.9", 7, later), 0);
}

TEST(PreLoginConnections, OneAddressHoldsItsShareAndNoMore) {
  PreLoginConnections p(2);
  EXPECT_TRUE(p.Admit(1, "10.0.0.1"));
  EXPECT_TRUE(p.Admit(2, "10.0.0.1"));
  EXPECT_FALSE(p.Admit(3, "10.0.0.1"));
  // A refused connection takes no place, so nothing has to be released for it.
  EXPECT_FALSE(p.Counts(3));
  EXPECT_TRUE(p.Admit(4, "10.0.0.2"));
  p.Release(1);  // logged in, or closed
  // A second release of the same connection must change nothing; otherwise the count would fall to
  // 0 and the address could hold more than its share.
  p.Release(1);
  EXPECT_EQ(p.HeldBy("10.0.0.1"), 1);
  EXPECT_TRUE(p.Admit(5, "10.0.0.1"));
  // A limit of 0 means none.
  PreLoginConnections unlimited(0);
  for (ConnId id = 1; id <= 100; ++id) EXPECT_TRUE(unlimited.Admit(id, "10.0.0.1"));
}

TEST(HashQueue, TakesTheWaitingSourcesInTurn) {
  struct Case {
    const char* what;
    std::vector<std::pair<uint64_t, std::string>> pushed;  // token, source
    std::vector<uint64_t> taken;
  } cases[] = {
      {"a flood delays a player by one job",
       {{1, "flood"}, {2, "flood"}, {3, "flood"}, {4, "flood"}, {100, "player"}},
       {1, 100, 2, 3, 4}},
      {"three sources alternate, each in its own order",
       {{1, "a"}, {2, "a"}, {3, "b"}, {4, "c"}, {5, "b"}, {6, "a"}},
       {1, 3, 4, 2, 5, 6}},
      {"one source keeps its order", {{7, "a"}, {8, "a"}, {9, "a"}}, {7, 8, 9}},
  };
  // Each source has its own line, and the lines take turns. In the second case a, b and c give 1,
  // 3 and 4, then a gives 2 and b gives 5; c has run out, so 6 follows.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HashQueue q;
    for (const auto& [token, source] : c.pushed) {
      HashJob j;
      j.token = token;
      j.source = source;
      q.Push(std::move(j));
    }
    std::vector<uint64_t> taken;
    while (!q.Empty()) taken.push_back(q.TakeNext().token);
    EXPECT_EQ(taken, c.taken);
  }
  // A source that comes back after its queue emptied waits behind the others.
  HashQueue q;
  for (auto [token, source] : {std::pair<uint64_t, const char*>{1, "a"}, {2, "b"}}) {
    HashJob j;
    j.token = token;
    j.source = source;
    q.Push(std::move(j));
  }
  EXPECT_EQ(q.TakeNext().token, 1u);
  HashJob again;
  again.token = 3;
  again.source = "a";
  // Taking job 1 left source a with nothing waiting. It joins again at the end of the turn, so b's
  // job 2 goes first.
  q.Push(std::move(again));
  EXPECT_EQ(q.TakeNext().token, 2u);
  EXPECT_EQ(q.TakeNext().token, 3u);
}

TEST(PasswordHasher, HashesEveryJobOnceOnItsWorkers) {
  PasswordHasher hasher(1, 8192, 2);
  for (uint64_t t = 1; t <= 13; ++t) {
    HashJob j;
    j.kind = HashJob::kCreate;
    j.token = t;
    // Twelve jobs from one source and one from another; all thirteen must come back.
    j.source = t == 13 ? "player" : "flood";
    j.password = "password";
    hasher.Submit(std::move(j));
  }
  std::vector<uint64_t> done;
  // However loaded the machine, the jobs finish: wait for them, not for a
  // time they should take.
  pollfd ready{hasher.NotifyFd(), POLLIN, 0};
  // Drain may hand over several jobs at a wake-up, so the loop counts jobs and not wake-ups. If a
  // minute passes without a signal it stops, and the comparison at the end fails.
  while (done.size() < 13 && poll(&ready, 1, 60'000) == 1)
    hasher.Drain([&](HashJob& j) {
      EXPECT_TRUE(j.ok);
      EXPECT_TRUE(j.password.empty());  // wiped
      EXPECT_TRUE(PasswordHasher::Verify("password", j.newHash));
      done.push_back(j.token);
    });
  // The jobs may finish in any order. Sorted and compared with 1 to 13, the list shows a lost job
  // as well as one delivered twice.
  std::sort(done.begin(), done.end());
  std::vector<uint64_t> all(13);
  std::iota(all.begin(), all.end(), 1);
  EXPECT_EQ(done, all);
}

TEST(Settings, TheOutputQueueLimitKeepsAllConnectionsWithinTheBudget) {
  struct Case {
    size_t budget;
    int connections;
    int limit;
    size_t queue;
  } cases[] = {
      {512u << 20, 4096, 4096, 64u << 10},   // the defaults: 128 KiB a connection, 64 KiB of it output
      {1024u << 20, 4096, 4096, 192u << 10},
      {64u << 20, 4096, 512, 64u << 10},     // too small a budget: fewer connections
      {512u << 20, 16, 16, (32u << 20) - (64u << 10)},
  };
  for (const Case& c : cases) {
    ServerSettings s;
    s.memoryBudget = c.budget;
    s.maxConnections = c.connections;
    // In the third case 64 MiB over 4096 connections would be 16 KiB each, less than the input
    // alone may take. The number of connections is cut until each has 128 KiB: 64 MiB / 128 KiB =
    // 512.
    EXPECT_EQ(s.ConnectionLimit(), c.limit) << c.budget;
    // What is left of a connection's share after its input: 1024 MiB / 4096 = 256 KiB, less 64
    // KiB, gives 192 KiB.
    EXPECT_EQ(s.OutputQueueLimit(), c.queue) << c.budget;
    // The rule behind the numbers: with every connection's input and output full at once, the
    // total still stays within the budget.
    EXPECT_LE(static_cast<size_t>(s.ConnectionLimit()) * (s.OutputQueueLimit() + kConnectionInputLimit), c.budget);
  }
}

TEST(Options, LimitsAreSetFromTheCommandLine) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
  } cases[] = {
      {{"--chat-lines", "3/10"}, true},   {{"--chat-lines", "0"}, true},     {{"--chat-lines", "3"}, false},
      {{"--chat-lines", "x/5"}, false},   {{"--chat-lines", "5/0"}, false},  {{"--hash-threads", "0"}, false},
      {{"--hash-threads", "4"}, true},    {{"--memory-budget-mib", "256"}, true},
  };
  for (const Case& c : cases) {
    std::vector<std::string> all = {"marchfold-server", "--db", "x.sqlite"};
    all.insert(all.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    // The pointers are taken once `all` is complete, since a growing vector would move its strings
    // and leave them dangling.
    for (std::string& a : all) argv.push_back(a.data());
    Options o;
    std::string message;
    EXPECT_EQ(ParseOptions(static_cast<int>(argv.size()), argv.data(), o, message), c.ok) << c.args[0] << c.args[1];
  }
  std::vector<std::string> all = {"marchfold-server", "--db", "x", "--chat-lines", "3/10", "--database-requests", "0",
                                  "--memory-budget-mib", "256", "--hash-threads", "4"};
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  Options o;
  std::string message;
  ASSERT_TRUE(ParseOptions(static_cast<int>(argv.size()), argv.data(), o, message)) << message;
  EXPECT_EQ(o.settings.chatLines.count, 3);
  // The option gives a count and a number of seconds; the window is kept in milliseconds.
  EXPECT_EQ(o.settings.chatLines.windowMs, 10'000);
  EXPECT_TRUE(o.settings.databaseRequests.Unlimited());
  EXPECT_EQ(o.settings.memoryBudget, 256u << 20);
  EXPECT_EQ(o.settings.hashThreads, 4);
}

TEST(NameRules, WhatAMasterNameMayHold) {
  struct Case {
    const char* name;
    NameProblem problem;
  } cases[] = {
      {"Lord Hank", NameProblem::kNone},
      {"K\xc3\xb6nig", NameProblem::kNone},             // König
      {"\xe7\x8e\x8b\xe5\xb0\x86", NameProblem::kNone},  // 王将
      {"Player", NameProblem::kNone},
      {"Players 5", NameProblem::kNone},
      {"Player 5", NameProblem::kReserved},
      {"player12", NameProblem::kReserved},
      {"PLAYER  307", NameProblem::kReserved},
      {"\xef\xbc\xb0layer 5", NameProblem::kReserved},   // fullwidth P
      {"P1ayer 5", NameProblem::kReserved},              // a one for the l
      {"Player \xef\xbc\x95", NameProblem::kReserved},   // fullwidth 5
      {"", NameProblem::kLength},
      {"abcdefghijklmnopqrstuvwxy", NameProblem::kLength},
      {" Hank", NameProblem::kCharacters},
      {"Hank\xe2\x80\xae", NameProblem::kCharacters},    // right-to-left override
      {"Ha\xe2\x81\xa6nk", NameProblem::kCharacters},    // left-to-right isolate
      {"Ha\xe2\x80\x8bnk", NameProblem::kCharacters},    // zero width space
      {"Ha\xc2\xa0nk", NameProblem::kCharacters},        // no-break space
      {"Ha\xe3\x85\xa4nk", NameProblem::kCharacters},    // Hangul filler
      {"Ha\xee\x80\x80nk", NameProblem::kCharacters},    // private use
      {"Ha\tnk", NameProblem::kCharacters},
      {"Ha\xc3", NameProblem::kCharacters},              // cut short
  };
  // The length limit is 24, and the long name in the table has 25 letters. A new account is called
  // \"Player\" and its id, so that form and its lookalikes are reserved, while \"Player\" alone or
  // \"Players 5\" may be taken.
  for (const Case& c : cases) EXPECT_EQ(MasterNameProblem(c.name, 24), c.problem) << c.name;
}

TEST(NameRules, NamesThatLookAlikeShareAKey) {
  const std::string anna = NameKey("Anna");
  for (const char* same : {"ANNA", "anna", "\xef\xbc\xa1nna", "\xd0\x90nna"})  // fullwidth A, Cyrillic A
    EXPECT_EQ(NameKey(same), anna) << same;
  // Neither case nor the number of spaces between words makes a name different.
  EXPECT_EQ(NameKey("Lord  Hank"), NameKey("lord hank"));
  // The second name ends in two capital I's, which look like the small l's of the first.
  EXPECT_EQ(NameKey("Bill"), NameKey("BiII"));
  EXPECT_NE(NameKey("Anna"), NameKey("Anne"));
  EXPECT_NE(NameKey("Hank"), NameKey("Frank"));
}

namespace {

std::string TempDb(const char* what) {
  return (std::filesystem::temp_directory_path() / (std::string("mf-") + what + "-" + std::to_string(getpid()) + ".sqlite"))
      .string();
}

// Removing a file that does not exist is no error, so this works whether or not the side files are
// there.
void RemoveDb(const std::string& path) {
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
}

}  // namespace

TEST(Database, AnOlderDatabaseGetsNameKeysAndTheFirstOwnerKeepsAName) {
  const std::string path = TempDb("upgrade");
  {
    std::string error;
    auto db = Database::Open(path, error);
    ASSERT_TRUE(db) << error;
    for (const char* name : {"anna", "bert", "carl"}) ASSERT_GT(db->CreateAccount(name, "h", PlayerStart{}), 0);
  }
  // As an older server left it: no key column, two names alike.
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
  // The index goes first because SQLite refuses to drop a column that an index still uses.
  for (const char* sql : {"DROP INDEX player_name_key", "ALTER TABLE player DROP COLUMN name_key",
                          "UPDATE player SET name = 'Anna' WHERE id = 1", "UPDATE player SET name = 'ANNA' WHERE id = 2"})
    ASSERT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql << sqlite3_errmsg(raw);
  sqlite3_close(raw);
  std::string error;
  auto db = Database::Open(path, error);
  ASSERT_TRUE(db) << error;
  EXPECT_EQ(db->LoadPlayer(2)->name, "ANNA");  // kept, but nobody can take the name again
  // Player 1 holds the key of \"Anna\", so the same name in small letters is refused to player 3.
  EXPECT_EQ(db->SetPlayerName(3, "anna", NameKey("anna")), NameSaved::kTaken);
  // A key held by the player himself is no conflict, or nobody could change the case of his own
  // name.
  EXPECT_EQ(db->SetPlayerName(1, "aNNa", NameKey("aNNa")), NameSaved::kSaved);  // its own name, another case
  EXPECT_EQ(db->SetPlayerName(3, "Carl", NameKey("Carl")), NameSaved::kSaved);
  db.reset();
  RemoveDb(path);
}

TEST(RankingCache, ListsFollowEveryChangeWithoutAScan) {
  std::string error;
  auto db = Database::Open(":memory:", error);
  ASSERT_TRUE(db);
  GameContent content;
  for (int32_t id = 1; id <= 4; ++id) {
    HeroInfo& h = content.heroes[id];
    h.id = id;
    h.indexed = true;
    // Hero 1 costs 100, hero 2 costs 200 and so on, so the totals below show which heroes were
    // counted.
    h.groupCost = id * 100;
  }
  PlayerStart start;
  start.heroIds = {1, 2};
  start.money = {{0, 500}};
  const int32_t a = db->CreateAccount("a", "h", start);
  start.money = {{0, 900}};
  const int32_t b = db->CreateAccount("b", "h", start);
  // Made after a and b exist, so their places come from the stored data; c is created later and
  // has to arrive through a change.
  RankingCache cache(*db, content);
  auto ids = [&](int kind) {
    std::vector<int32_t> out;
    for (const RankEntry& e : cache.Top(kind, 50)) out.push_back(e.id);
    return out;
  };
  EXPECT_EQ(ids(0), (std::vector<int32_t>{b, a}));
  // Nobody has won a war yet, so the two are level.
  EXPECT_EQ(ids(2), (std::vector<int32_t>{a, b}));  // a tie goes to the lower id
  // A kind without a list gives an empty answer, not an error.
  EXPECT_TRUE(cache.Top(4, 50).empty());
  EXPECT_TRUE(cache.Top(7, 50).empty());

  // Changes through the database reach the lists at once.
  ASSERT_TRUE(db->RecordWarResults({{b, true}, {a, false}}));
  EXPECT_EQ(ids(2), (std::vector<int32_t>{b, a}));
  EXPECT_EQ(cache.Top(2, 50)[0].count, 1);  // wars fought
  ASSERT_TRUE(db->AddMoney(a, 0, 1000));
  EXPECT_EQ(ids(0), (std::vector<int32_t>{a, b}));
  // 500 + 1000 = 1500, now ahead of the 900 of b.
  EXPECT_EQ(cache.Top(0, 1)[0].value, 1500);
  // From now on b counts with hero 2 alone, 200, though he also owns hero 1.
  ASSERT_TRUE(db->SaveCorpsHeroes(b, 1, {2}));
  const auto might = cache.Top(1, 50);
  ASSERT_EQ(might.size(), 2u);
  EXPECT_EQ(might[0].id, a);  // heroes 1 and 2: 300
  EXPECT_EQ(might[0].value, 300);
  EXPECT_EQ(might[1].value, 200);
  EXPECT_EQ(might[1].count, 1);
  ASSERT_EQ(db->SetPlayerName(b, "Berta", NameKey("Berta")), NameSaved::kSaved);
  // Index 1, because b is second in money. The new name must reach a list whose order did not
  // change.
  EXPECT_EQ(cache.Top(0, 50)[1].name, "Berta");
  const int32_t c = db->CreateAccount("c", "h", start);
  // `start` still holds 900, so c is level with b and stands behind him for his higher id.
  EXPECT_EQ(ids(0).back(), c);
  // Three players are ranked; the second argument cuts the list to two.
  EXPECT_EQ(cache.Top(0, 2).size(), 2u);
}
