// The server's building blocks on their own: the frame splitter, the text
// checks, the login tickets, password hashing, the database and the player
// data messages too large for one frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "Database.h"
#include "GameContent.h"
#include "FrameSplitter.h"
#include "LoginTickets.h"
#include "NameRules.h"
#include "Outgoing.h"
#include "Settings.h"
#include "PasswordHasher.h"
#include "PlayerMessages.h"
#include "account/AccountWire.h"
#include "net/PlainText.h"
#include "net/Sm_r.h"

using namespace mfserver;

namespace {
// Every frame the splitter gives until it needs more bytes; the last result.
FrameSplitter::Result TakeAll(FrameSplitter& s, std::vector<std::vector<uint8_t>>& frames) {
  // f and n are set by Next for each frame. The loop copies those bytes into a vector of its own,
  // so the collected frames don't depend on the splitter's memory once more is appended.
  const uint8_t* f = nullptr;
  size_t n = 0;
  FrameSplitter::Result r;
  while ((r = s.Next(f, n)) == FrameSplitter::Result::kFrame) frames.emplace_back(f, f + n);
  // The loop ends on the first result other than kFrame, so the caller can tell a splitter that
  // waits for bytes from one that met a malformed length.
  return r;
}
}  // namespace

TEST(FrameSplitter, CutsFramesDropsKeepAlivesAndKeepsPartialOnes) {
  FrameSplitter s;
  std::vector<std::vector<uint8_t>> frames;
  // A length is two bytes, low byte first, and counts itself. The 13 bytes are a frame of 5, the
  // keep-alive "2, 0", a frame of 4 and the first two bytes of a frame of 6.
  const uint8_t bytes[] = {5, 0, 1, 0, 9, 2, 0, 4, 0, 7, 0, 6, 0};
  s.Append(bytes, sizeof bytes);
  EXPECT_EQ(s.Room(), 0u);  // a whole frame waits: nothing more is read
  EXPECT_EQ(TakeAll(s, frames), FrameSplitter::Result::kNeedMore);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0], (std::vector<uint8_t>{5, 0, 1, 0, 9}));
  EXPECT_EQ(frames[1], (std::vector<uint8_t>{4, 0, 7, 0}));
  EXPECT_TRUE(s.HasPartial());  // "6, 0" announces a frame of six bytes
  EXPECT_FALSE(s.HasFrame());
  // Joined to the kept "6, 0" these four bytes complete the third frame: 6, 0, 8, 0, 1, 2. Had the
  // partial been lost, "8, 0" would be read as a new length and the splitter would still wait for
  // four bytes.
  const uint8_t rest[] = {8, 0, 1, 2};
  s.Append(rest, sizeof rest);
  EXPECT_EQ(TakeAll(s, frames), FrameSplitter::Result::kNeedMore);
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_FALSE(s.HasPartial());
}

TEST(FrameSplitter, HoldsAtMostOneLargestFrame) {
  FrameSplitter s;
  // 65535 is the largest length two bytes can announce, so no frame can be longer.
  std::vector<uint8_t> big(65535, 7);
  big[0] = 0xFF;
  big[1] = 0xFF;
  EXPECT_EQ(s.Room(), kConnectionInputLimit);
  s.Append(big.data(), 100);
  // While the frame is incomplete, Room() shrinks by exactly what is held; it drops to 0 once the
  // last byte is in.
  EXPECT_EQ(s.Room(), kConnectionInputLimit - 100);
  s.Append(big.data() + 100, big.size() - 100);
  EXPECT_EQ(s.Room(), 0u);
  std::vector<std::vector<uint8_t>> frames;
  EXPECT_EQ(TakeAll(s, frames), FrameSplitter::Result::kNeedMore);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].size(), 65535u);
  // Taking the frame gives the whole room back, so a connection can go on reading.
  EXPECT_EQ(s.Room(), kConnectionInputLimit);
}

TEST(FrameSplitter, LengthsThatCannotBeFramesAreMalformed) {
  // The length covers its own two bytes and the two of the message type. 0 and 1 are shorter than
  // the length itself and 3 cuts the type in half; 2 is left out because it is the keep-alive, and
  // 4 is the smallest real frame.
  for (uint8_t length : {0, 1, 3}) {
    FrameSplitter s;
    const uint8_t bytes[] = {length, 0, 0, 0};
    s.Append(bytes, sizeof bytes);
    std::vector<std::vector<uint8_t>> frames;
    EXPECT_EQ(TakeAll(s, frames), FrameSplitter::Result::kMalformed) << int(length);
  }
}

TEST(Text, PlainTextAndCutting) {
  // The refused texts are, in order, a tab, the delete character, a lead byte without its second
  // byte, an overlong form of "/", a surrogate (U+D800), a control character above ASCII (U+0085)
  // and a code point past U+10FFFF.
  struct Case {
    std::string text;
    bool plain;
  } cases[] = {
      {"Lord Hank", true},     {"K\xc3\xb6nig", true},     {"\xe7\x8e\x8b", true},
      {"tab\there", false},    {"\x7f", false},            {"\xc3", false},
      {"\xc0\xaf", false},     {"\xed\xa0\x80", false},    {"\xc2\x85", false},
      {"\xf4\x90\x80\x80", false},
  };
  for (const Case& c : cases) EXPECT_EQ(net::IsPlainText(c.text), c.plain) << c.text;
  EXPECT_EQ(net::CutUtf8("abc", 5), "abc");
  // The limit counts bytes. The last letter takes two, so a cut at 3 would split it and the letter
  // is dropped whole; at 4 it fits.
  EXPECT_EQ(net::CutUtf8("ab\xc3\xb6", 3), "ab");
  EXPECT_EQ(net::CutUtf8("ab\xc3\xb6", 4), "ab\xc3\xb6");
}

TEST(LoginTickets, SingleUseAndExpiring) {
  LoginTickets t(1000);
  std::string a = t.Issue(7, 0), b = t.Issue(8, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(t.Redeem(a, 10), 7);
  EXPECT_EQ(t.Redeem(a, 10), 0);
  // A ticket issued at 0 with a lifetime of 1000 is already dead at exactly 1000.
  EXPECT_EQ(t.Redeem(b, 1000), 0);
  std::string c = t.Issue(9, 0);
  t.DropExpired(2000);
  EXPECT_EQ(t.Count(), 0u);
  // Time 10 lies within the ticket's lifetime, so the 0 shows that DropExpired erased it, not that
  // the clock refused it.
  EXPECT_EQ(t.Redeem(c, 10), 0);
}

TEST(PasswordHasher, HashesAreSaltedAndVerify) {
  std::string h1, h2;
  ASSERT_TRUE(PasswordHasher::Hash("correct horse", 1, 8192, h1));
  ASSERT_TRUE(PasswordHasher::Hash("correct horse", 1, 8192, h2));
  // The same password and costs give different hashes, yet Verify takes nothing but the password
  // and the hash: the salt travels inside the hash.
  EXPECT_NE(h1, h2);
  EXPECT_EQ(h1.find("correct"), std::string::npos);
  EXPECT_TRUE(PasswordHasher::Verify("correct horse", h1));
  EXPECT_FALSE(PasswordHasher::Verify("wrong horse", h1));
  // Text that is no hash counts as a failed check.
  EXPECT_FALSE(PasswordHasher::Verify("correct horse", "not a hash"));
}

TEST(PasswordHasher, WorkerThreadsReportThroughTheQueue) {
  PasswordHasher hasher(1, 8192, 1);
  HashJob job;
  job.kind = HashJob::kCreate;
  job.token = 42;
  job.password = "some password";
  hasher.Submit(std::move(job));
  std::vector<HashJob> done;
  // Polls for up to 500 times 5 ms, about 2.5 seconds, and stops as soon as the job is back. done
  // has no lock, so the callback has to run on the thread that calls Drain.
  for (int i = 0; i < 500 && done.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    hasher.Drain([&](HashJob& j) { done.push_back(std::move(j)); });
  }
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].token, 42u);
  EXPECT_TRUE(done[0].ok);
  // The job comes back without its plain password; the token is what ties the answer to the
  // request.
  EXPECT_TRUE(done[0].password.empty());
  EXPECT_TRUE(PasswordHasher::Verify("some password", done[0].newHash));
}

TEST(Database, AccountsArePlayersWithAStart) {
  std::string error;
  auto db = Database::Open(":memory:", error);
  ASSERT_TRUE(db) << error;
  PlayerStart start;
  start.money = {{0, 100}, {2, 5}};
  start.heroIds = {11, 12, 13};
  start.corpsIds = {1};
  const int32_t id = db->CreateAccount("mona", "hash", start);
  ASSERT_GT(id, 0);
  // 0 stands for failure, which is why a real id must be above 0.
  EXPECT_EQ(db->CreateAccount("mona", "hash", start), 0);  // the name is taken
  auto p = db->LoadPlayer(id);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->money.at(0), 100);
  ASSERT_EQ(p->heroes.size(), 3u);
  EXPECT_EQ(p->heroes[0].corps, 1);
  ASSERT_EQ(p->corps.size(), 1u);
  EXPECT_EQ(p->corps[0].heroes, (std::vector<int32_t>{11, 12, 13}));

  // A hero moves to the corps that saves it last; the order is kept.
  ASSERT_TRUE(db->SaveCorpsHeroes(id, 1, {13, 11}));
  // The record is a copy from the time of loading, so each change is checked on a fresh load.
  p = db->LoadPlayer(id);
  EXPECT_EQ(p->corps[0].heroes, (std::vector<int32_t>{13, 11}));
  EXPECT_EQ(p->heroes[1].corps, 0);  // hero 12 left the corps

  // A credit past the largest balance is refused whole, never cut short or wrapped.
  EXPECT_FALSE(db->AddMoney(id, 0, 2147483647));
  // 100 + 2147483647 is past the 32-bit maximum, so the balance stays at 100; the next credit
  // lands exactly on the maximum and is accepted.
  EXPECT_EQ(db->LoadPlayer(id)->money.at(0), 100);
  EXPECT_TRUE(db->AddMoney(id, 0, 2147483647 - 100));
  EXPECT_EQ(db->LoadPlayer(id)->money.at(0), 2147483647);
  EXPECT_FALSE(db->LoadPlayer(id + 1));
  EXPECT_FALSE(db->SetAdministrator(id + 1, true));
}

TEST(Database, NamesAreDataNotSql) {
  std::string error;
  auto db = Database::Open(":memory:", error);
  ASSERT_TRUE(db);
  // Pasted into a statement, the quote would end the string and the rest would run as SQL. The
  // lookups below find the account by this exact text, which needs both the table and the name
  // intact.
  const std::string name = "x'); DROP TABLE account; --";
  const int32_t id = db->CreateAccount(name, "hash", PlayerStart{});
  ASSERT_GT(id, 0);
  ASSERT_EQ(db->SetPlayerName(id, name, NameKey(name)), NameSaved::kSaved);
  EXPECT_EQ(db->FindAccount(name)->id, id);
  EXPECT_EQ(db->LoadPlayer(id)->name, name);
}

TEST(Database, UnopenablePathIsReported) {
  std::string error;
  // SQLite creates a missing file but not missing folders, so this open fails.
  EXPECT_FALSE(Database::Open("/nonexistent-dir/x/y.sqlite", error));
  EXPECT_FALSE(error.empty());
}

TEST(GameContent, ShippedDataGivesPatternsLevelsAndADozenStartHeroes) {
  const char* root = std::getenv("MARCHFOLD_SOURCE_DIR");
  ASSERT_NE(root, nullptr);
  GameContent content;
  std::string problem;
  ASSERT_TRUE(GameContent::Load(std::string(root) + "/res", content, problem)) << problem;
  ASSERT_FALSE(content.patterns.empty());
  for (const auto& [id, p] : content.patterns) {
    EXPECT_GE(p.team0Slots, 1) << id;
    EXPECT_GE(p.team1Slots, 1) << id;
  }
  EXPECT_TRUE(content.HasLevel(content.DefaultLevel()));
  EXPECT_GE(content.DefaultLevel(), 1);
  const std::vector<int32_t> start = content.StartHeroes(12);
  ASSERT_EQ(start.size(), 12u);
  for (int32_t id : start) EXPECT_TRUE(content.GetHero(id)->indexed) << id;
  // The computer powers of a war of eight (ids 1 to 9, 10 is neutral) have
  // names of the data's list, all different.
  std::set<std::string> names;
  // The set swallows duplicates, so nine entries mean nine different names.
  for (int32_t id = 1; id <= 9; ++id) names.insert(content.ComputerName(id));
  EXPECT_EQ(names.size(), 9u);
  EXPECT_EQ(content.ComputerName(1), "Aldric");
  // Without the shipped name list a computer power is named by its id.
  EXPECT_EQ(GameContent::Minimal().ComputerName(3), "Computer 3");

  std::string missing;
  EXPECT_FALSE(GameContent::Load("/nonexistent-folder", content, missing));
  EXPECT_FALSE(missing.empty());
}

// A mail box or a class treasure list larger than one frame is sent in part:
// the oldest mail (the rest shows once those are taken) and the newest class
// treasures, each list in ascending id and read whole by the client.
TEST(PlayerMessages, ListsLargerThanAFrameSendTheEntriesThatFit) {
  // A hundred entries of 1000 characters need at least 100,000 bytes, while a frame ends at 65535,
  // so neither list can fit whole.
  const std::string text(1000, 'x');
  PlayerRecord p;
  for (int32_t id = 1; id <= 100; ++id) p.mail.push_back(MailRow{id, "0,0,1", "title", text, "", "kept"});
  std::map<int32_t, ClassTreasureRow> treasures;
  for (int32_t id = 1; id <= 100; ++id) treasures[id] = ClassTreasureRow{id, id, 1, 7, 0, text, {1, 2, 3}};
  // entry is passed just for its type, which picks the wire format for ReadList; its value is not
  // used.
  const auto ids = [](const Out& message, auto entry) {
    Sm_r r(static_cast<const uint8_t*>(message.Data()), message.Size());
    // Skips the frame's length and type, two bytes each.
    r.SetReadPosition(4);
    FieldReader in(r);
    std::vector<int32_t> read;
    const bool whole = account_wire::ReadList<decltype(entry)>(in, [&](const auto& e) { read.push_back(e.id); });
    EXPECT_TRUE(whole);
    // Ending exactly at the frame's end shows that the list was shortened between entries and that
    // its count matches what was sent.
    EXPECT_EQ(r.GetPosition(), message.Size());
    return read;
  };
  const std::vector<int32_t> mail = ids(MailMessage(p), account_wire::Mail{});
  ASSERT_FALSE(mail.empty());
  EXPECT_LT(mail.size(), 100u);
  EXPECT_EQ(mail.front(), 1);
  // Ids start at 1 without gaps, so if 60 mails fit, the last one is 60.
  EXPECT_EQ(mail.back(), static_cast<int32_t>(mail.size()));
  const std::vector<int32_t> listed = ids(ClassTreasuresMessage(treasures), account_wire::ClassTreasure{});
  ASSERT_FALSE(listed.empty());
  EXPECT_LT(listed.size(), 100u);
  EXPECT_EQ(listed.back(), 100);
  // Here the low ids are left out: if 60 treasures fit, they run from 101 - 60 = 41 to 100.
  EXPECT_EQ(listed.front(), static_cast<int32_t>(101 - listed.size()));
  EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end()));
}
