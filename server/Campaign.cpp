#include "Campaign.h"

#include <ctime>

#include "monarch/MonarchWire.h"
#include "net/MessageNumber.h"

namespace mfserver {

using namespace net;

namespace {
int32_t UnixNow() { return static_cast<int32_t>(time(nullptr)); }
constexpr int32_t kTeamOfThePlayers = 0;
}  // namespace

Campaign::Campaign(const ServerSettings& settings, const GameContent& content, Database& db, Sessions& sessions,
                   RoomHall& rooms, WarRelay& wars)
    : desk_(settings, content, db, sessions), council_(settings, db, sessions), rooms_(rooms) {
  CampaignHooks hooks;
  hooks.contestLevel = [this](int32_t player, int32_t territory) { return desk_.ContestLevel(player, territory); };
  hooks.hegemonyOf = [this](int32_t player) { return council_.HegemonyOf(player); };
  hooks.enlisting = [this] { return council_.Moment(UnixNow()).stage == 0; };
  hooks.deadline = [this] {
    return static_cast<int32_t>(std::min<int64_t>(council_.Moment(UnixNow()).deadline, INT32_MAX));
  };
  hooks.warStarted = [this](int32_t warId, const CampaignWar& war) { wars_[warId] = war; };
  rooms_.SetCampaignHooks(std::move(hooks));
  council_.OnDeadline([this] { rooms_.StartHegemonyWars(nowMs_); });
  wars.OnWarOver([this](int32_t warId, int32_t winningTeam) { WarOver(warId, winningTeam); });
}

bool Campaign::Handles(uint16_t type) {
  return MonarchRequest::ValueCount(type) >= 0 && !MonarchRequest::IsAdministrative(type);
}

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
  nowMs_ = nowMs;
  council_.OnClock(UnixNow());
}

std::vector<int32_t> Campaign::HegemonyMembers(int32_t player) {
  const int32_t hegemony = council_.HegemonyOf(player);
  return hegemony ? council_.Members(hegemony) : std::vector<int32_t>{};
}

void Campaign::WarOver(int32_t warId, int32_t winningTeam) {
  auto it = wars_.find(warId);
  if (it == wars_.end()) return;
  const CampaignWar war = it->second;
  wars_.erase(it);
  const bool won = winningTeam == kTeamOfThePlayers;
  if (war.kind == static_cast<int32_t>(_FightType::Monarch)) desk_.CampaignWarOver(war.master, war.territory, won, UnixNow());
  if (war.kind == static_cast<int32_t>(_FightType::Hegemony) && winningTeam >= 0)
    council_.ContestWarOver(war.hegemony, war.players, won, UnixNow());
}

}  // namespace mfserver
