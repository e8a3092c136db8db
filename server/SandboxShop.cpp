/*
 * Credits shop purchases that no payment service has confirmed. OnPurchase checks the request in
 * stages, from its shape to the setting, the purchase id and the item, and answers the first
 * failure with a notice. Only then does the database see it, and its result decides whether
 * Credited reports the new state or the player gets another notice.
 */
#include "SandboxShop.h"

#include <algorithm>

#include "PlayerMessages.h"
#include "net/Sm_r.h"

namespace mfserver {

namespace {

constexpr int32_t kContentMoney = 0, kContentVipPoints = 2;

// A purchase id: printable ASCII without blanks, as payment services write them.
bool IsPurchaseId(const std::string& id, size_t maxBytes) {
  // Bytes from 0x80 up fail in either case: as negative values where char is signed, as values
  // above 0x7F where it is not.
  return !id.empty() && id.size() <= maxBytes &&
         std::all_of(id.begin(), id.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

// What the item credits, or nothing when any of its contents cannot be
// credited here (class treasures, unknown kinds, amounts that are not
// positive): an item is credited whole or not at all.
std::optional<std::vector<PurchaseCredit>> Credits(const ShopItem& item) {
  std::vector<PurchaseCredit> out;
  for (const ShopContent& c : item.contents) {
    // Returning here discards what was gathered so far: money 500 followed by a class treasure
    // gives nothing, not 500.
    if (c.amount <= 0) return std::nullopt;
    if (c.kind == kContentMoney) out.push_back({PurchaseCredit::kMoney, c.id, c.amount});
    else if (c.kind == kContentVipPoints) out.push_back({PurchaseCredit::kVipPoints, 0, c.amount});
    else return std::nullopt;
  }
  // An item without contents is refused, so that no purchase id is used up for nothing.
  if (out.empty()) return std::nullopt;
  return out;
}

}  // namespace

bool SandboxShop::OnPurchase(Session& s, Sm_r& r) {
  // Both fields are read before EndIsErr is asked, so one check covers the whole body.
  const int32_t itemId = r.ReadBuff32();
  const std::string purchaseId = r.ReadString();
  if (r.EndIsErr()) return false;
  if (!settings_.sandboxPurchases) {
    sessions_.Notice(s, false, "Purchases are made on the payment page.");
    return true;
  }
  if (!IsPurchaseId(purchaseId, settings_.maxPurchaseIdBytes)) {
    sessions_.Notice(s, false, "That is not a purchase id.");
    return true;
  }
  const ShopItem* item = content_.GetShopItem(itemId);
  // An unknown item and one that cannot be credited both end as nullopt, so past the next check
  // item is not null.
  const auto credits = item ? Credits(*item) : std::nullopt;
  if (!credits) {
    sessions_.Notice(s, false, "That item cannot be bought here.");
    return true;
  }
  switch (db_.CreditPurchase(s.account, purchaseId, itemId, *credits)) {
    case PurchaseResult::kCredited:
      Credited(s, *item);
      break;
    case PurchaseResult::kCreditedBefore:
      sessions_.Notice(s, true, "That purchase was credited before.");
      break;
    case PurchaseResult::kTakenByOther:
      sessions_.Notice(s, false, "That purchase id belongs to another purchase.");
      break;
    case PurchaseResult::kOverflow:
      sessions_.Notice(s, false, "That purchase would pass the largest amount you can hold.");
      break;
    case PurchaseResult::kFailed:
      sessions_.Notice(s, false, "The purchase could not be saved.");
      break;
  }
  return true;
}

// Called only after kCredited, so a repeated purchase id does not show the rewards again.
void SandboxShop::Credited(const Session& s, const ShopItem& item) {
  // Loaded after the credit, so the message carries the new balance. If the load fails, the
  // rewards and the purchase are still reported.
  if (auto p = db_.LoadPlayer(s.account)) sessions_.SendTo(s, MoneyMessage(*p));
  std::vector<MailReward> received;
  for (const ShopContent& c : item.contents) received.push_back(MailReward{c.kind, c.id, c.amount, {}});
  sessions_.SendTo(s, RewardsMessage(received));
  Out purchase(net::ToClient::kPurchaseResult);
  purchase.w.WriteBuff32(s.account);
  purchase.w.WriteBuff32(item.id);
  sessions_.SendTo(s, purchase);
}

}  // namespace mfserver
