// The game server's requests on corps, treasures and samsara skills, each in
// one transaction; a refused request changes nothing and gets a red notice.
//   126 a treasure to a hero (the hero's old one back to the store), 129 the
//       hero's treasure back to the store, 128 every treasure back: 120;
//   127 sell a treasure for (g + 1)^2 x 100 of money kind 0, g its grade for
//       the player (nothing for one of unknown kind): 120 and 112;
//   131 a skill to a corps (the corps's old one unbound), 134 the corps's
//       skill unbound, 133 every skill unbound: 121;
//   132 a skill into the samsara shop for samsaraOfferSeconds: 121, and 109
//       to everyone online (offers that ended go back to their sellers at
//       their login, and before any offer is made or bought);
//   135 and 136 new samsara candidates (at most 27 heroes of the hero
//       index): 122, with notice 307 for 135;
//   137 a skill of the candidates (at most 27 of them, costing at most 2150,
//       and fewer than 16 skills held, offers included): 121 and 122;
//   138 buy an offer (not the buyer's own, not ended; priced by the server's
//       clock; fewer than 16 skills held): the buyer pays, the seller is paid,
//       the skill moves and the offer goes, together; 109 to everyone online,
//       121 and 112 to the buyer, 112 to the seller;
//   145 one step of a corps's funds worked by a hero of the corps at work:
//       300 of money kind 0; direction 0 raises the funds level by a tenth of
//       the hero's attribute 2 (at least 1), direction 1 lowers it by a tenth
//       of attribute 0, within 0 to 200: 117 and 112.
// What a corps brings into a room (its heroes' treasures, its samsara skill,
// its funds) does not change while its owner is in a room or a war.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "Database.h"
#include "GameContent.h"
#include "Sessions.h"
#include "Settings.h"

class Sm_r;

namespace mfserver {

class CorpsRequests {
 public:
  CorpsRequests(const ServerSettings& settings, const GameContent& content, Database& db, Sessions& sessions)
      : settings_(settings), content_(content), db_(db), sessions_(sessions) {}

  // Whether the request is one of those above.
  static bool Handles(uint16_t type);
  // One of the requests above; false when its body was malformed.
  bool OnRequest(Session& s, uint16_t type, Sm_r& r, int32_t now);
  // The offers that ended go back to their sellers; those online hear of it.
  void ReturnEndedOffers(int32_t now);

 private:
  enum Changed : unsigned { kMoney = 1, kCorps = 2, kTreasures = 4, kSamsara = 8, kCandidates = 16 };

  bool GiveTreasure(Session& s, Sm_r& r);
  bool TakeOffTreasure(Session& s, Sm_r& r);
  bool CleanTreasures(Session& s);
  bool SellTreasure(Session& s, Sm_r& r);
  bool BindSamsara(Session& s, Sm_r& r);
  bool UnbindSamsara(Session& s, Sm_r& r);
  bool CleanSamsara(Session& s);
  bool OfferSamsara(Session& s, Sm_r& r, int32_t now);
  bool DrawCandidates(Session& s, bool notice);
  bool CreateSamsara(Session& s, Sm_r& r);
  bool BuySamsara(Session& s, Sm_r& r, int32_t now);
  bool WorkFunds(Session& s, Sm_r& r);

  // Refuses with a notice while the player is in a room or a war.
  bool CorpsMayChange(const Session& s);
  // Says why the work refuses, and returns false for it to return.
  using Refuse = std::function<bool(std::string why)>;
  // Runs the work in one transaction; on refusal the notice says why (a
  // failure the work did not explain is reported as a failed save).
  bool Run(const Session& s, const std::function<bool(Transaction&, const Refuse&)>& work);
  // The player's changed data, from the stored record.
  void Send(const Session& s, unsigned changed);
  void SendShopToAll(int32_t now);

  const ServerSettings& settings_;
  const GameContent& content_;
  Database& db_;
  Sessions& sessions_;
};

}  // namespace mfserver
