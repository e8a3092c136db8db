// The territories of the monarch campaign on the game server, each request
// in one transaction, charges as conditional debits of the ledger:
//
//   110 the settlement. Once per period (CampaignSettings) the territories
//       the player holds yield silver (their income) and provisions (their
//       supplies) for every period since the last settlement, at most
//       maxSettledPeriods; a territory won in the current period is pending
//       until the next. The credits and the period are written together, so
//       a reconnect or a restart cannot pay a period twice. The class
//       treasures tied to a territory take their shares of its yield (by
//       weight; the territory keeps 600), paid to their creators by mail.
//       The answer's first value is 1 when this request settled, else 0 (the
//       period's settlement again).
//   146 stations one of the player's corps (0: withdraws) on a territory he
//       holds (value 0); a corps sits on one territory at a time, so it
//       leaves the one it sat on, and its heroes at work there stop.
//   147 a treasure hunt for 300 of money kind 1 by a hero of the territory's
//       corps who is at work in it: the draw by the treasure weights finds
//       nothing (the territory's 600) or one of the class treasures tied to
//       the territory, of which the player gets a copy.
//   148 for 300 of money kind 1, a hero of the territory's corps who is at
//       work in it works the territory until its next settlement: his
//       stewardship adds ten times its value in silver to each period's yield.
//       Hero 0, a hero elsewhere or at work already is refused.
//
// New accounts get the territories of the first tier to contest, each at its
// tier's level (a power level: the computer powers of its monarch room fight
// at that level's enemy levels). A campaign war won holds the territory
// (value 0) and opens its neighbours to contest.
#pragma once

#include <cstdint>
#include <vector>

#include "Database.h"
#include "GameContent.h"
#include "Sessions.h"
#include "Settings.h"

class Sm_r;

namespace mfserver {

// The level a territory of the campaign is contested at.
int32_t TerritoryLevel(const CampaignSettings& settings, const CampaignContent& content, const xmlTerritory& territory);
// The territories a new account contests: the first tier's, at its level.
std::vector<TerritoryRow> StartTerritories(const CampaignSettings& settings, const CampaignContent& content);

class CampaignDesk {
 public:
  CampaignDesk(const ServerSettings& settings, const GameContent& content, Database& db, Sessions& sessions)
      : settings_(settings), content_(content), db_(db), sessions_(sessions) {}

  // Requests 110 and 146 to 148; false when a body was malformed.
  bool OnRequest(Session& s, uint16_t type, Sm_r& r, int32_t now);
  // The level the player contests the territory at; 0 when it is not his to
  // contest (unknown, or held already).
  int32_t ContestLevel(int32_t player, int32_t territory);
  // The monarch war `war` of the player for the territory is over: won, he
  // holds it, and the war is forgotten in the same transaction. False when
  // nothing was written (a war lost, an unknown territory or player).
  bool CampaignWarOver(int32_t war, int32_t player, int32_t territory, bool won, int32_t now);

 private:
  bool Settle(Session& s, int32_t now);
  bool StationCorps(Session& s, int32_t territory, int32_t corps);
  bool SendHero(Session& s, uint16_t type, int32_t territory, int32_t hero, int32_t now);
  // The level a territory is contested at.
  int32_t LevelOf(const xmlTerritory& territory) const;

  const ServerSettings& settings_;
  const GameContent& content_;
  Database& db_;
  Sessions& sessions_;
};

}  // namespace mfserver
