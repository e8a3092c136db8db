/*
 * Ties the room hall, the war relay, the territory desk and the hegemony council together. A war's
 * purpose is stored in campaign_war when the room hall's hook reports its start; when the relay
 * gives the verdict, WarOver reads that row, passes the result to the desk or the council by the
 * war's kind, and sees that the row is forgotten. The timer drives the council's clock, whose
 * deadline callback starts the hegemony wars through the room hall.
 */
#include "Campaign.h"

#include <ctime>
#include <optional>

#include "CampaignStore.h"
#include "Statement.h"

#include "monarch/MonarchWire.h"
#include "net/MessageNumber.h"

namespace mfserver {

using namespace net;

namespace {
// The desk and the council take these wall-clock seconds, while the room hall takes the
// milliseconds kept from OnTimer; the two must not be mixed.
int32_t UnixNow() { return static_cast<int32_t>(time(nullptr)); }
constexpr int32_t kTeamOfThePlayers = 0;
}  // namespace

Campaign::Campaign(const ServerSettings& settings, const GameContent& content, Database& db, Sessions& sessions,
                   RoomHall& rooms, WarRelay& wars)
    : db_(db), desk_(settings, content, db, sessions), council_(settings, db, sessions), rooms_(rooms) {
  // The hooks and callbacks below capture this, so the object must stay at its address for as long
  // as the hall, the council or the relay may call them.
  CampaignHooks hooks;
  hooks.contestLevel = [this](int32_t player, int32_t territory) { return desk_.ContestLevel(player, territory); };
  hooks.hegemonyOf = [this](int32_t player) { return council_.HegemonyOf(player); };
  hooks.enlisting = [this] { return council_.Moment(UnixNow()).stage == 0; };
  // The hook returns 32 bits, so a later deadline is capped: 3,000,000,000 becomes 2,147,483,647.
  hooks.deadline = [this] {
    return static_cast<int32_t>(std::min<int64_t>(council_.Moment(UnixNow()).deadline, INT32_MAX));
  };
  hooks.warStarted = [this](int32_t warId, const CampaignWar& war) { Remember(warId, war); };
  rooms_.SetCampaignHooks(std::move(hooks));
  council_.OnDeadline([this] { rooms_.StartHegemonyWars(nowMs_); });
  wars.OnVerdict([this](const WarVerdict& verdict) { WarOver(verdict); });
}

void Campaign::Remember(int32_t warId, const CampaignWar& war) {
  db_.Atomically([&](Transaction& tx) {
    // OR REPLACE lets a war id that comes again overwrite its old row instead of failing.
    return tx.Sql("INSERT OR REPLACE INTO campaign_war(war, kind, master, territory, hegemony) VALUES(?, ?, ?, ?, ?)")
        .Bind(warId)
        .Bind(war.kind)
        .Bind(war.master)
        .Bind(war.territory)
        .Bind(war.hegemony)
        .Run();
  });
}

// A negative value count marks a type that is no monarch request. Administrative types are left
// out because they enter through Administrative.
bool Campaign::Handles(uint16_t type) {
  return MonarchRequest::ValueCount(type) >= 0 && !MonarchRequest::IsAdministrative(type);
}

// Whatever is not one of the four desk types goes to the council, so the caller must ask Handles
// first.
bool Campaign::OnRequest(Session& s, uint16_t type, Sm_r& r) {
  switch (type) {
    case ToServer::kSettlementRequest:
    case ToServer::kStationCorps:
    case ToServer::kTerritoryTreasureHero:
    case ToServer::kTerritoryHero:
      return desk_.OnRequest(s, type, r, UnixNow());
    default:
      return council_.OnRequest(s, type, r, UnixNow());
  }
}

void Campaign::Administrative(Session& s, uint16_t type) { council_.Administrative(s, type, UnixNow()); }

void Campaign::OnTimer(int64_t nowMs) {
  // Stored before the council's clock runs, because the deadline callback reads nowMs_ during that
  // call.
  nowMs_ = nowMs;
  council_.OnClock(UnixNow());
}

std::vector<int32_t> Campaign::HegemonyMembers(int32_t player) {
  const int32_t hegemony = council_.HegemonyOf(player);
  return hegemony ? council_.Members(hegemony) : std::vector<int32_t>{};
}

// The verdict is the relay's (its own copy of the war decides). A monarch
// war's territory goes to the room's master when his team won and he was
// still in the war; a hegemony war counts for the hegemony's players who
// were. What the war was for is forgotten in the transaction that writes
// its result, or on its own when there is none to write.
void Campaign::WarOver(const WarVerdict& verdict) {
  std::optional<CampaignWar> war;
  db_.Atomically([&](Transaction& tx) {
    Statement& s = tx.Sql("SELECT kind, master, territory, hegemony FROM campaign_war WHERE war = ?").Bind(verdict.warId);
    if (s.Step() == SQLITE_ROW) war = CampaignWar{s.Int(0), s.Int(1), s.Int(2), s.Int(3)};
    s.Start();
    return true;
  });
  // A war without a row was not a campaign war, and its verdict is ignored here.
  if (!war) return;
  std::vector<int32_t> players;
  bool masterWon = false;
  for (const auto& [account, won] : verdict.humans) {
    players.push_back(account);
    // The master must be among the verdict's humans and marked as a winner. If he is not listed,
    // masterWon stays false even when his team won.
    masterWon = masterWon || (account == war->master && won);
  }
  // A negative winning team writes no result and only forgets the war. Team 0 is a win for the
  // players; a higher number is a loss, which is still passed on.
  const bool decided = verdict.winningTeam >= 0;
  const bool won = verdict.winningTeam == kTeamOfThePlayers;
  bool written = false;
  if (decided && war->kind == static_cast<int32_t>(_FightType::Monarch))
    written = desk_.CampaignWarOver(verdict.warId, war->master, war->territory, won && masterWon, UnixNow());
  if (decided && war->kind == static_cast<int32_t>(_FightType::Hegemony))
    written = council_.ContestWarOver(verdict.warId, war->hegemony, players, won, UnixNow());
  if (!written) db_.Atomically([&](Transaction& tx) { return campaign_store::ForgetWar(tx, verdict.warId); });
}

}  // namespace mfserver
