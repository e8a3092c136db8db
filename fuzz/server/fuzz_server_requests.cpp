// Feeds arbitrary byte streams to the server's request handling, as three
// logged-in game connections, one fresh game connection and one account
// server connection would send them, with the clock moving on in between.
//
// The wars it starts are simulated on the shipped data (digests, reports,
// departures and the grace all reach the server's copy of the war).
//
// Input: records of {selector byte; 16-bit count n; n bytes}. Selector % 8:
// 0 to 2 send the bytes on a logged-in game connection, 3 on a game
// connection that has not logged in, 4 on an account server connection;
// 5 and 6 advance the clock by 100 ms or 10 s; 7 closes the connection that
// the first byte picks. The bytes go through the same frame splitter as the
// event loop's.
//
// The players hold money, mail, treasures, samsara skills and candidates, and
// one of them has offers in the samsara shop, so that the goods and corps
// requests reach their checks. No stream may leave a negative balance, more
// treasures or samsara skills than allowed, a hero with two treasures, a
// corps with two skills or funds out of range.
//
// What the server sends each connection must be a run of whole frames (a
// war's messages go out several at once, a catch-up in pieces); a length
// field below 2 aborts, as does anything above.
//
// The players also hold territories to contest and to hold, so that the
// monarch campaign's requests reach their rows.
#include <algorithm>
#include <ctime>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "ClassTreasury.h"
#include "CorpsStore.h"
#include "Database.h"
#include "FrameSplitter.h"
#include "GameContent.h"
#include "ServerCore.h"
#include "account/CorpsRules.h"
#include "WarWorld.h"
#include "data/XmlManager.h"
#include "net/MessageNumber.h"
#include "net/Sm_w.h"

using namespace mfserver;

namespace {

class MemoryTransport : public Transport {
 public:
  void Send(ConnId id, const void* data, size_t size) override {
    if (closed_.count(id)) return;
    std::vector<uint8_t>& out = output_[id];
    const auto* p = static_cast<const uint8_t*>(data);
    out.insert(out.end(), p, p + size);
    size_t at = 0;
    while (out.size() - at >= 2) {
      const size_t length = static_cast<size_t>(out[at] | (out[at + 1] << 8));
      if (length < 2) std::abort();
      if (length > out.size() - at) break;
      at += length;
    }
    out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(at));
  }
  size_t Unsent(ConnId) const override { return 0; }
  void Close(ConnId id) override {
    if (closed_.insert(id).second) pending_.push_back(id);
  }
  bool IsClosed(ConnId id) const { return closed_.count(id) != 0; }
  std::vector<ConnId> TakeClosed() {
    std::vector<ConnId> out;
    out.swap(pending_);
    return out;
  }

 private:
  std::set<ConnId> closed_;
  std::vector<ConnId> pending_;
  std::map<ConnId, std::vector<uint8_t>> output_;  // the part of a frame not sent yet
};

// The wars are simulated on the shipped data, loaded once for every input.
std::shared_ptr<const WarWorld> SharedWarWorld() {
  static const std::shared_ptr<const WarWorld> world = [] {
    XmlManager::Instance()->SetReportSink([](const std::string&) {});
    if (!XmlManager::Instance()->LoadFromFolder(MARCHFOLD_RES_DIR)) std::abort();
    return std::make_shared<const WarWorld>(*XmlManager::Instance());
  }();
  return world;
}

struct Fixture {
  ServerSettings settings;
  GameContent content;
  std::unique_ptr<Database> db;
  MemoryTransport transport;
  std::unique_ptr<ServerCore> core;
  std::map<ConnId, FrameSplitter> splitters;
  int64_t now = 0;

  Fixture() {
    settings.hashThreads = 0;
    settings.pwhashOps = 1;
    settings.pwhashMem = 8192;
    settings.maxTreasures = 5;
    settings.sandboxPurchases = true;
    content = GameContent::Minimal();
    content.shopItems[1] = ShopItem{1, {{0, 2, 60}}};
    content.shopItems[2] = ShopItem{2, {{0, 0, 2147483647}, {2, 0, 100}}};
    content.patterns[2] = PatternInfo{2, 1, 1};
    content.war = SharedWarWorld();
    for (int32_t id = 1; id <= 12; ++id) content.heroes[id] = HeroInfo{id, true, {10, 20, 30, 40}, 100};
    for (int32_t id = 1; id <= 3; ++id) content.treasureSkills[id] = TreasureSkillInfo{id, 20};
    content.vips[1] = VipInfo{2, 10};
    content.vips[2] = VipInfo{3, 2147483647};
    content.territoryIds = {1, 2, 3, 4};
    for (int32_t id = 1; id <= 3; ++id) content.samsaraSkills[id] = true;
    for (int32_t id = 13; id <= 40; ++id) content.heroes[id] = HeroInfo{id, false, {5, 5, 5, 5}, 50};
    std::string error;
    db = Database::Open(":memory:", error);
    if (!db) std::abort();
    core = std::make_unique<ServerCore>(settings, content, *db, transport, 2001);
    PlayerStart start;
    start.heroIds = content.StartHeroes(12);
    start.corpsIds = {1, 2, 3, 4, 5, 6};
    start.money = {{0, 1000}, {1, 10}, {2, 500}, {3, 3000}};
    start.mail = {MailDraft{"0,1,500;1,1,2;2,1,30;2,9,1;0,7,5", "Welcome", "", 0}};
    // Territory 1 to contest, territory 2 held: the campaign requests reach rows.
    start.territories = {TerritoryRow{1, 2, 0}, TerritoryRow{2, 0, 0}};
    for (ConnId id = 1; id <= 3; ++id) {
      const int32_t account = db->CreateAccount("fuzz" + std::to_string(id), "hash", start);
      if (id == 1) db->SetAdministrator(account, true);
      core->OnOpen(id, PortKind::kGame, "127.0.0.1");
      Sm_w login(256);
      login.CreateCommand(net::ToServer::kLogin);
      login.WriteString(core->Tickets().Issue(account, SteadyNowMs()));
      core->OnFrame(id, reinterpret_cast<const uint8_t*>(login.GetBuff()), login.GetLen());
    }
    db->Atomically([](Transaction& tx) {
      return treasury::Create(tx, ClassTreasureRow{0, 1, 1, 1, 3, "fuzz1", {1, 2}}) &&
             treasury::Create(tx, ClassTreasureRow{0, 900, 2, 2, 0, "fuzz2", {}});
    });
    // Treasures, samsara skills, candidates and offers to reach: each player
    // holds two treasures and a skill (ids 1 to 3), players 1 and 2 have
    // candidates (28 for player 2, more than a skill may take), and player 2
    // offers a skill ending soon and one ending in a day.
    db->Atomically([](Transaction& tx) {
      bool ok = true;
      for (int32_t player = 1; player <= 3; ++player) {
        ok = ok && treasury::GiveCopy(tx, player, 1) && treasury::GiveCopy(tx, player, 2);
        ok = ok && corps_store::AddSamsara(tx, player, SamsaraRow{0, 2, 0, 0, "255,0,203", {1, 2, 3}});
      }
      std::vector<int32_t> many;
      for (int32_t id = 13; id <= 40; ++id) many.push_back(id);
      ok = ok && corps_store::SetCandidates(tx, 1, {1, 2, 3, 4, 5}) && corps_store::SetCandidates(tx, 2, many);
      ok = ok && corps_store::AddOffer(tx, 2, SamsaraRow{0, 1, 0, 0, "100,100,255", {4, 5}}, static_cast<int32_t>(time(nullptr)) + 5);
      ok = ok && corps_store::AddOffer(tx, 2, SamsaraRow{0, 3, 0, 0, "100,100,255", {6}}, static_cast<int32_t>(time(nullptr)) + 86400);
      return ok;
    });
    core->OnOpen(4, PortKind::kGame, "127.0.0.2");
    core->OnOpen(5, PortKind::kAccount, "127.0.0.2");
  }

  void Reap() {
    for (ConnId id : transport.TakeClosed()) core->OnClosed(id);
  }

  void Feed(ConnId id, const uint8_t* data, size_t size) {
    FrameSplitter& splitter = splitters[id];
    while (size > 0 && !transport.IsClosed(id)) {
      const size_t n = std::min(size, splitter.Room());
      splitter.Append(data, n);
      data += n;
      size -= n;
      const uint8_t* frame = nullptr;
      size_t length = 0;
      FrameSplitter::Result r = FrameSplitter::Result::kNeedMore;
      while (!transport.IsClosed(id) && (r = splitter.Next(frame, length)) == FrameSplitter::Result::kFrame)
        core->OnFrame(id, frame, length);
      if (r == FrameSplitter::Result::kMalformed) transport.Close(id);
    }
    Reap();
  }

  // What no stream of requests may bring about.
  void CheckAccounts() {
    const std::vector<SamsaraOfferRow> shop = db->LoadSamsaraShop(0);
    for (int32_t id = 1; id <= 3; ++id) {
      auto p = db->LoadPlayer(id);
      if (!p) std::abort();
      for (const auto& [kind, amount] : p->money)
        if (amount < 0) std::abort();
      if (static_cast<int32_t>(p->treasures.size()) > settings.maxTreasures) std::abort();
      // A hero carries one treasure, a corps holds one samsara skill, funds
      // stay within their range, and no player passes the skill count.
      std::set<int32_t> carriers, boundCorps;
      for (const TreasureRow& t : p->treasures)
        if (t.heroId != 0 && !carriers.insert(t.heroId).second) std::abort();
      for (const SamsaraRow& r : p->samsara)
        if (r.corpsId != 0 && !boundCorps.insert(r.corpsId).second) std::abort();
      for (const CorpsRow& c : p->corps)
        if (c.fundsLevel < 0 || c.fundsLevel > corps_rules::kMaxFundsLevel || c.corpsId < corps_rules::kFirstCorps ||
            c.corpsId > corps_rules::kLastCorps)
          std::abort();
      const auto offered = std::count_if(shop.begin(), shop.end(), [&](const SamsaraOfferRow& o) { return o.seller == id; });
      if (static_cast<int64_t>(p->samsara.size()) + offered > corps_rules::kMaxSamsaraSkills) std::abort();
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fixture f;
  size_t pos = 0;
  while (pos + 3 <= size) {
    const uint8_t selector = data[pos] % 8;
    size_t n = static_cast<size_t>(data[pos + 1] | (data[pos + 2] << 8));
    pos += 3;
    if (n > size - pos) n = size - pos;
    if (selector <= 4) {
      f.Feed(selector + 1, data + pos, n);
    } else if (selector <= 6) {
      f.now += selector == 5 ? 100 : 10'000;
      f.core->OnTimer(SteadyNowMs() + f.now);
      f.Reap();
    } else if (n > 0) {
      f.transport.Close(data[pos] % 5 + 1);
      f.Reap();
    }
    pos += n;
  }
  f.CheckAccounts();
  return 0;
}
