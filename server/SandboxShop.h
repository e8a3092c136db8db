// Purchases without a payment service (request 178: a shop item id and a
// purchase id the player chooses), for tests and for trying the game. When
// the setting is on, the item's contents from the shop data (money and VIP
// points; never amounts from the request) are credited in one transaction,
// exactly once per purchase id, and the player is told with his money (112),
// the rewards (111) and the purchase (174). When it is off, or the item
// cannot be credited, the player gets a red notice and nothing changes.
#pragma once

#include "Database.h"
#include "GameContent.h"
#include "Sessions.h"
#include "Settings.h"

class Sm_r;

namespace mfserver {

class SandboxShop {
 public:
  SandboxShop(const ServerSettings& settings, const GameContent& content, Database& db, Sessions& sessions)
      : settings_(settings), content_(content), db_(db), sessions_(sessions) {}

  // False when the body is shorter than the request (the connection closes).
  bool OnPurchase(Session& s, Sm_r& r);

 private:
  void Credited(const Session& s, const ShopItem& item);

  const ServerSettings& settings_;
  const GameContent& content_;
  Database& db_;
  Sessions& sessions_;
};

}  // namespace mfserver
