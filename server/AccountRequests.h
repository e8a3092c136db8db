// The game server's requests that spend or receive account goods, each in
// one transaction whose charge is a conditional debit of the ledger:
//   124 take a mail's rewards (the mail must be the player's; the rewards are
//       credited and the mail deleted together; replies 112, 120, 114 as
//       changed, then 123 and 111),
//   125 create a class treasure (the price from the server's rows, money of
//       kind 3; the server draws grade, code and territories; 108 to everyone
//       online, 112 to the buyer),
//   130 buy a copy of a class treasure (the buy price, never below 0; at most
//       maxTreasures copies held; 112 and 120),
//   139 buy days of a VIP grade (the grade and choice checked against the
//       VIP table; the expiry moves to the later of now and the old expiry,
//       plus the days; 114 and 112).
// A refused request changes nothing and gets a red notice.
#pragma once

#include <cstdint>

#include "Database.h"
#include "GameContent.h"
#include "RewardGrant.h"
#include "Sessions.h"
#include "Settings.h"

class Sm_r;

namespace mfserver {

class AccountRequests {
 public:
  AccountRequests(const ServerSettings& settings, const GameContent& content, Database& db, Sessions& sessions)
      : settings_(settings), content_(content), db_(db), sessions_(sessions), rewards_(settings, content) {}

  // One of the requests above; false when its body was malformed.
  bool OnRequest(Session& s, uint16_t type, Sm_r& r, int32_t now);

 private:
  bool TakeMail(Session& s, Sm_r& r, int32_t now);
  bool CreateClassTreasure(Session& s, Sm_r& r);
  bool BuyClassTreasure(Session& s, Sm_r& r);
  bool BuyVip(Session& s, Sm_r& r, int32_t now);
  // The player's money and what else changed, from the stored record.
  void SendChanged(const Session& s, bool money, bool treasures, bool vip);
  ClassTreasureRow DrawClassTreasure(int32_t skillId, int32_t creator, const std::string& name) const;

  const ServerSettings& settings_;
  const GameContent& content_;
  Database& db_;
  Sessions& sessions_;
  RewardGrant rewards_;
};

}  // namespace mfserver
