/*
 * Applies a mail's rewards one after another inside the caller's transaction, and checks a rewards
 * text before it goes into a mail. Grant passes over items that no longer exist, while Problem
 * names the first such item as an error. Nothing here undoes the writes made before a failure, so
 * a caller that gets anything but kGranted must not commit.
 */
#include "RewardGrant.h"

#include "ClassTreasury.h"
#include "Ledger.h"
#include "VipGrades.h"
#include "app/ExternSplit.h"

namespace mfserver {

namespace {
constexpr int64_t kDaySeconds = 86400;
// VIP days one mail may give: far below the end of the 32-bit clock.
constexpr int32_t kMaxVipDays = 3650;
}  // namespace

GrantResult RewardGrant::Grant(Transaction& tx, int32_t player, const std::vector<MailReward>& items, int32_t now,
                               Granted& out) const {
  int32_t held = -1;  // treasures held, read when the first one arrives
  for (const MailReward& item : items) {
    if (item.amount < 1) continue;
    switch (item.kind) {
      case kRewardMoney:
        if (item.id < 0 || item.id >= settings_.moneyKinds) continue;
        if (!ledger::Credit(tx, player, item.id, item.amount)) return GrantResult::kFailed;
        out.money = true;
        break;
      case kRewardClassTreasure:
        if (!treasury::Find(tx, item.id)) continue;
        if (held < 0) held = treasury::CopiesHeld(tx, player);
        // Compares with the room left: with a maximum of 10 and 8 held, an amount of 3 exceeds 2
        // and is refused. Adding the amount to `held` below makes several treasure items in one
        // mail count together.
        if (item.amount > settings_.maxTreasures - held) return GrantResult::kTooManyTreasures;
        for (int i = 0; i < item.amount; ++i)
          if (!treasury::GiveCopy(tx, player, item.id)) return GrantResult::kFailed;
        held += item.amount;
        out.treasures = true;
        break;
      case kRewardVip:
        if (!content_.vips.count(item.id)) continue;
        // kDaySeconds is 64 bits wide, so the product is too: 30 days give 2592000 seconds.
        if (!vip::Extend(tx, player, item.id, item.amount * kDaySeconds, now)) return GrantResult::kFailed;
        out.vip = true;
        break;
      default:
        continue;
    }
    // Reached only through a `break` above; `continue` skips the item, so it is missing from the
    // replies as well.
    out.items.push_back(item);
  }
  return GrantResult::kGranted;
}

std::string RewardGrant::Problem(Transaction& tx, const std::string& rewards) const {
  std::vector<std::vector<std::string>> pieces;
  externStringToSplit2(rewards.c_str(), pieces, ";", ",");
  const std::vector<MailReward> items = ParseMailRewards(rewards);
  // Equal counts let items[i] and pieces[i] be read as the same reward in the loop below.
  if (items.size() != pieces.size()) return "each reward is three numbers: kind,id,amount";
  for (size_t i = 0; i < items.size(); ++i) {
    const MailReward& item = items[i];
    const std::string which = "reward " + std::to_string(i + 1) + ": ";
    if (pieces[i].size() != 3) return which + "three numbers: kind,id,amount";
    if (item.amount < 1) return which + "the amount must be at least 1";
    switch (item.kind) {
      case kRewardMoney:
        if (item.id < 0 || item.id >= settings_.moneyKinds) return which + "no money of kind " + std::to_string(item.id);
        break;
      case kRewardClassTreasure:
        if (!treasury::Find(tx, item.id)) return which + "no class treasure " + std::to_string(item.id);
        // No player is known here, so each item is held against the full maximum; what he already
        // has is counted in Grant.
        if (item.amount > settings_.maxTreasures)
          return which + "at most " + std::to_string(settings_.maxTreasures) + " treasures";
        break;
      case kRewardVip:
        if (!content_.vips.count(item.id)) return which + "no VIP grade " + std::to_string(item.id);
        if (item.amount > kMaxVipDays) return which + "at most " + std::to_string(kMaxVipDays) + " VIP days";
        break;
      default:
        return which + "kind 0 (money), 1 (class treasure) or 2 (VIP days)";
    }
  }
  return "";
}

}  // namespace mfserver
