/*
 * Serves the requests that spend or bring in a player's goods. Each handler reads its fields
 * first, then does its paid or granted work inside one Atomically call, whose lambda returns false
 * to abandon everything done so far. The reason for a refusal leaves the lambda through captured
 * locals, so the notice is chosen only after the transaction has ended. On success the player is
 * loaded again and the client is sent the stored state, not figures worked out along the way.
 */
#include "AccountRequests.h"

#include <sodium.h>

#include <numeric>

#include "ClassTreasury.h"
#include "Ledger.h"
#include "MailBox.h"
#include "PlayerMessages.h"
#include "VipGrades.h"
#include "account/AccountPrices.h"
#include "net/MessageNumber.h"
#include "net/Sm_r.h"

namespace mfserver {

using namespace net;

namespace {

// Being 64-bit, it makes the product with a day count 64-bit too: 30 days give 2,592,000 seconds.
constexpr int64_t kDaySeconds = 86400;

std::string CostText(int64_t price, int32_t kind) {
  return std::to_string(price) + " of money kind " + std::to_string(kind);
}

// A uniform draw below n (n > 0).
uint32_t Draw(uint32_t n) { return randombytes_uniform(n); }

}  // namespace

// False is kept for a body that could not be read. A refusal still returns true, and so does a
// type that has no case here.
bool AccountRequests::OnRequest(Session& s, uint16_t type, Sm_r& r, int32_t now) {
  switch (type) {
    case ToServer::kMailAction:
      return TakeMail(s, r, now);
    case ToServer::kCreateClassTreasure:
      return CreateClassTreasure(s, r);
    case ToServer::kBuyClassTreasure:
      return BuyClassTreasure(s, r);
    case ToServer::kBuyVip:
      return BuyVip(s, r, now);
    default:
      return true;
  }
}

// Call this after the transaction has ended, since it reads the record back. If the player cannot
// be loaded, nothing is sent.
void AccountRequests::SendChanged(const Session& s, bool money, bool treasures, bool vip) {
  auto p = db_.LoadPlayer(s.account);
  if (!p) return;
  if (money) sessions_.SendTo(s, MoneyMessage(*p));
  if (treasures) sessions_.SendTo(s, TreasuresMessage(*p));
  if (vip) sessions_.SendTo(s, VipMessage(*p));
}

bool AccountRequests::TakeMail(Session& s, Sm_r& r, int32_t now) {
  const int32_t mailId = r.ReadBuff32();
  if (r.EndIsErr()) return false;
  bool found = false;
  GrantResult result = GrantResult::kFailed;
  Granted granted;
  // Taking the mail and granting its rewards share one transaction, so a grant refused for too
  // many treasures also puts the mail back in the box.
  const bool done = db_.Atomically([&](Transaction& tx) {
    const auto rewards = mailbox::Take(tx, s.account, mailId, now);
    // Kept outside the lambda to tell a missing mail from a failed grant; in both cases done is
    // false.
    found = rewards.has_value();
    if (!found) return false;
    result = rewards_.Grant(tx, s.account, ParseMailRewards(*rewards), now, granted);
    return result == GrantResult::kGranted;
  });
  if (!done) {
    if (!found) sessions_.Notice(s, false, "That mail is no longer in your box.");
    else if (result == GrantResult::kTooManyTreasures)
      sessions_.Notice(s, false, "You hold too many treasures to take this mail (at most " +
                                     std::to_string(settings_.maxTreasures) + ").");
    else sessions_.Notice(s, false, "The mail could not be taken.");
    return true;
  }
  auto p = db_.LoadPlayer(s.account);
  if (!p) return true;
  // Money, treasures and VIP go out only if the grant touched them; the mail list goes out
  // regardless, because a mail has left it.
  if (granted.money) sessions_.SendTo(s, MoneyMessage(*p));
  if (granted.treasures) sessions_.SendTo(s, TreasuresMessage(*p));
  if (granted.vip) sessions_.SendTo(s, VipMessage(*p));
  sessions_.SendTo(s, MailMessage(*p));
  sessions_.SendTo(s, RewardsMessage(granted.items));
  return true;
}

// Only draws and writes nothing. The row's code stays unset here, because CreateClassTreasure
// takes it inside its transaction.
ClassTreasureRow AccountRequests::DrawClassTreasure(int32_t skillId, int32_t creator, const std::string& name) const {
  ClassTreasureRow row;
  row.skillId = skillId;
  row.creator = creator;
  row.name = name;
  const auto& weights = settings_.classTreasureGradeWeights;
  // Summed in 64 bits so that large weights do not wrap. The range check then makes the cast for
  // Draw exact; a total outside it leaves the row's default grade.
  const int64_t total = std::accumulate(weights.begin(), weights.end(), int64_t{0});
  if (total > 0 && total <= UINT32_MAX) {
    int64_t pick = Draw(static_cast<uint32_t>(total));
    // Each weight is a stretch of the range. With weights 70, 25 and 5, a pick of 80 passes the
    // first (80 - 70 = 10) and falls in the second (10 < 25), giving grade 1. A weight of 0 can
    // never be picked.
    for (size_t grade = 0; grade < weights.size(); ++grade) {
      if (pick < weights[grade]) {
        row.grade = static_cast<int32_t>(grade);
        break;
      }
      pick -= weights[grade];
    }
  }
  // Distinct territories: the first picks of a shuffle.
  std::vector<int32_t> territories = content_.territoryIds;
  // A negative setting counts as 0 instead of turning into a huge size_t, and the list's size caps
  // the count, so Draw below gets at least 1.
  const size_t wanted = std::min(territories.size(), static_cast<size_t>(std::max(0, settings_.classTreasureTerritories)));
  for (size_t i = 0; i < wanted; ++i) {
    // Slots before i are already taken, so j starts at i. From 10, 20, 30 with two wanted, a draw
    // of 2 swaps 30 to the front, then a draw of 0 keeps 20: the result is 30, 20.
    const size_t j = i + Draw(static_cast<uint32_t>(territories.size() - i));
    std::swap(territories[i], territories[j]);
    row.territories.push_back(territories[i]);
  }
  return row;
}

bool AccountRequests::CreateClassTreasure(Session& s, Sm_r& r) {
  const int32_t skillId = r.ReadBuff32();
  if (r.EndIsErr()) return false;
  if (!content_.treasureSkills.count(skillId)) {
    sessions_.Notice(s, false, "There is no such treasure skill.");
    return true;
  }
  ClassTreasureRow row = DrawClassTreasure(skillId, s.account, s.name);
  int64_t price = 0;
  bool afforded = true;
  const bool done = db_.Atomically([&](Transaction& tx) {
    // Price and code are read in the same transaction as the debit and the insert, so no other
    // creation can come between them.
    price = treasury::CreationPrice(tx, skillId);
    row.code = treasury::NextCode(tx, skillId);
    afforded = ledger::Debit(tx, s.account, kClassTreasureMoneyKind, price);
    // A failed debit skips the insert, and a failed insert takes the debit back. The afforded flag
    // tells the two apart for the notice.
    return afforded && treasury::Create(tx, row) != 0;
  });
  if (!done) {
    sessions_.Notice(s, false, afforded ? "The class treasure could not be created."
                                        : "Not enough money: a new class treasure of this skill costs " +
                                              CostText(price, kClassTreasureMoneyKind) + ".");
    return true;
  }
  // The list is built once and the same bytes go to each connection online; only the creator's
  // money has changed, so that goes to him alone.
  const Out list = ClassTreasuresMessage(db_.LoadClassTreasures());
  for (const auto& [account, conn] : sessions_.Online()) sessions_.Net().Send(conn, list.Data(), list.Size());
  SendChanged(s, true, false, false);
  sessions_.Notice(s, true, "Class treasure created.");
  return true;
}

bool AccountRequests::BuyClassTreasure(Session& s, Sm_r& r) {
  const int32_t id = r.ReadBuff32();
  if (r.EndIsErr()) return false;
  enum class Refusal { kNone, kUnknown, kTooMany, kMoney, kFailed } refusal = Refusal::kNone;
  int64_t price = 0;
  const bool done = db_.Atomically([&](Transaction& tx) {
    const auto row = treasury::Find(tx, id);
    // The comma expression records the reason and yields false, which ends the transaction.
    if (!row) return (refusal = Refusal::kUnknown, false);
    // Copies are counted before the charge and in the same transaction. With a limit of 50, a
    // player holding 49 may buy one more and a player holding 50 may not.
    if (treasury::CopiesHeld(tx, s.account) >= settings_.maxTreasures) return (refusal = Refusal::kTooMany, false);
    price = treasury::CopyPrice(*row, s.account);
    if (!ledger::Debit(tx, s.account, kClassTreasureMoneyKind, price)) return (refusal = Refusal::kMoney, false);
    if (!treasury::GiveCopy(tx, s.account, id)) return (refusal = Refusal::kFailed, false);
    return true;
  });
  switch (done ? Refusal::kNone : refusal) {
    case Refusal::kNone:
      SendChanged(s, true, true, false);
      sessions_.Notice(s, true, "Treasure acquired.");
      break;
    case Refusal::kUnknown:
      sessions_.Notice(s, false, "There is no such class treasure.");
      break;
    case Refusal::kTooMany:
      sessions_.Notice(s, false, "You hold the most treasures allowed (" + std::to_string(settings_.maxTreasures) + ").");
      break;
    case Refusal::kMoney:
      sessions_.Notice(s, false, "Not enough money: this treasure costs " + CostText(price, kClassTreasureMoneyKind) + ".");
      break;
    case Refusal::kFailed:
      sessions_.Notice(s, false, "The treasure could not be acquired.");
      break;
  }
  return true;
}

bool AccountRequests::BuyVip(Session& s, Sm_r& r, int32_t now) {
  const int32_t grade = r.ReadBuff32();
  const int32_t choice = r.ReadBuff32();
  if (r.EndIsErr()) return false;
  const auto it = content_.vips.find(grade);
  // The choice must lie in 0 to kVipChoices - 1 before VipPrice and VipDays use it, and the grade
  // must exist before the iterator is read.
  if (it == content_.vips.end() || choice < 0 || choice >= kVipChoices) {
    sessions_.Notice(s, false, "There is no such VIP offer.");
    return true;
  }
  const VipInfo& offer = it->second;
  const int64_t price = VipPrice(offer.dailyPrice, choice);
  bool afforded = true;
  const bool done = db_.Atomically([&](Transaction& tx) {
    afforded = ledger::Debit(tx, s.account, offer.moneyKind, price);
    // The extension runs only after the debit succeeded; if it fails, the money comes back with
    // the transaction.
    return afforded && vip::Extend(tx, s.account, grade, VipDays(choice) * kDaySeconds, now);
  });
  if (!done) {
    sessions_.Notice(s, false, afforded ? "The VIP grade could not be extended."
                                        : "Not enough money: this costs " + CostText(price, offer.moneyKind) + ".");
    return true;
  }
  SendChanged(s, true, false, true);
  sessions_.Notice(s, true, "VIP grade extended.");
  return true;
}

}  // namespace mfserver
