// Granting the rewards of a mail (account/MailRewards.h), inside the
// transaction that takes the mail: money through the ledger, copies of class
// treasures, days of a VIP grade. An item the server cannot grant any more
// (a class treasure or VIP grade that no longer exists, a money kind that
// does not) is passed over; an item that would break a limit fails the whole
// grant, so the mail stays.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Database.h"
#include "GameContent.h"
#include "Settings.h"
#include "account/MailRewards.h"

namespace mfserver {

enum class GrantResult { kGranted, kTooManyTreasures, kFailed };

// What a grant changed, for the replies.
struct Granted {
  bool money = false, treasures = false, vip = false;
  std::vector<MailReward> items;  // the items granted, in order
};

class RewardGrant {
 public:
  RewardGrant(const ServerSettings& settings, const GameContent& content) : settings_(settings), content_(content) {}

  GrantResult Grant(Transaction& tx, int32_t player, const std::vector<MailReward>& items, int32_t now,
                    Granted& out) const;
  // Why a rewards text cannot go into a new mail: an item that is not three
  // numbers, an unknown kind, money kind, class treasure or VIP grade, an
  // amount below 1, more treasures than a player may hold or more than ten
  // years of VIP days. Empty when it can.
  std::string Problem(Transaction& tx, const std::string& rewards) const;

 private:
  const ServerSettings& settings_;
  const GameContent& content_;
};

}  // namespace mfserver
