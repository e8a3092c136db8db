/*
 * Carries out the players' requests on corps, treasures and samsara skills. OnRequest picks a
 * handler, which reads the whole body, checks whether the corps may change where that matters, and
 * does its checks and writes in one transaction through Run. Only after Run succeeds does Send
 * reload the player and send the parts named by the Changed bits. Handlers return false for a
 * malformed body alone; a refusal is answered with a notice and returns true. Changes to the shop
 * also go to everyone online.
 */
#include "CorpsRequests.h"

#include <sodium.h>

#include <algorithm>
#include <functional>

#include "ClassTreasury.h"
#include "CorpsMessages.h"
#include "CorpsStore.h"
#include "CorpsStrength.h"
#include "Ledger.h"
#include "PlayerMessages.h"
#include "SamsaraDraw.h"
#include "account/CorpsRules.h"
#include "account/HeroAttributeFormula.h"
#include "account/UserManager.h"
#include "net/MessageNumber.h"
#include "net/Sm_r.h"

namespace mfserver {

using namespace net;
namespace store = corps_store;

namespace {

// The notice code of new samsara candidates: the samsara screen opens its
// creation dialog on it.
constexpr int32_t kNoticeCandidates = 307;
// The quality colours of a samsara skill's grade, as its "r,g,b" text.
const char* const kQualityText[] = {"255,255,255", "100,100,255", "255,0,203", "255,127,0"};

const char* const kFailed = "That could not be saved.";
const char* const kNoSuchHero = "Choose one of your heroes.";
const char* const kNoSuchTreasure = "That treasure is not in your store.";
const char* const kNoSuchCorps = "You have no such corps.";
const char* const kNoSuchSamsara = "You have no such samsara skill.";
std::string SkillsFull() {
  return "You hold " + std::to_string(corps_rules::kMaxSamsaraSkills) +
         " samsara skills already, counting those you offer in the shop.";
}

// Gives libsodium's generator the shape the draw takes as its source of chance: an unbiased number
// from 0 to n - 1.
uint32_t SodiumUniform(uint32_t n) { return randombytes_uniform(n); }

}  // namespace

// Keep this list equal to the cases of OnRequest: a type named only here would fall to the default
// there and be accepted without any effect or notice.
bool CorpsRequests::Handles(uint16_t type) {
  switch (type) {
    case ToServer::kGiveTreasureToHero:
    case ToServer::kSellCorpsTreasure:
    case ToServer::kCleanCorpsTreasures:
    case ToServer::kTakeTreasureFromHero:
    case ToServer::kBindSamsaraToCorps:
    case ToServer::kSellSamsara:
    case ToServer::kCleanSamsara:
    case ToServer::kUnbindCorpsSamsara:
    case ToServer::kNewSamsaraCandidates:
    case ToServer::kRefreshSamsaraCreation:
    case ToServer::kCreateSamsara:
    case ToServer::kBuySamsaraOffer:
    case ToServer::kCorpsFundsAction:
      return true;
    default:
      return false;
  }
}

// The time is handed on only to the requests that make or buy offers, since these compare it with
// end times.
bool CorpsRequests::OnRequest(Session& s, uint16_t type, Sm_r& r, int32_t now) {
  switch (type) {
    case ToServer::kGiveTreasureToHero:
      return GiveTreasure(s, r);
    case ToServer::kTakeTreasureFromHero:
      return TakeOffTreasure(s, r);
    case ToServer::kCleanCorpsTreasures:
      return CleanTreasures(s);
    case ToServer::kSellCorpsTreasure:
      return SellTreasure(s, r);
    case ToServer::kBindSamsaraToCorps:
      return BindSamsara(s, r);
    case ToServer::kUnbindCorpsSamsara:
      return UnbindSamsara(s, r);
    case ToServer::kCleanSamsara:
      return CleanSamsara(s);
    case ToServer::kSellSamsara:
      return OfferSamsara(s, r, now);
    case ToServer::kNewSamsaraCandidates:
      return DrawCandidates(s, true);
    case ToServer::kRefreshSamsaraCreation:
      return DrawCandidates(s, false);
    case ToServer::kCreateSamsara:
      return CreateSamsara(s, r);
    case ToServer::kBuySamsaraOffer:
      return BuySamsara(s, r, now);
    case ToServer::kCorpsFundsAction:
      return WorkFunds(s, r);
    default:
      return true;
  }
}

// Sends the notice itself, so a caller that gets false has only to stop. Handlers with a body call
// it after reading, so that a malformed body is still reported as such during a war.
bool CorpsRequests::CorpsMayChange(const Session& s) {
  if (!s.roomId && !s.warId) return true;
  sessions_.Notice(s, false, "Your corps cannot change while you are in a room or a war.");
  return false;
}

// The work can write "return refuse(why)": this keeps the reason and yields the false that makes
// the transaction fail. A plain false, as from a failed store call, leaves the reason empty and
// gives the general notice.
bool CorpsRequests::Run(const Session& s, const std::function<bool(Transaction&, const Refuse& refuse)>& work) {
  std::string reason;
  const Refuse refuse = [&](std::string why) {
    reason = std::move(why);
    return false;
  };
  // The notice waits until the transaction is over, which is why the reason is kept outside the
  // work.
  if (db_.Atomically([&](Transaction& tx) { return work(tx, refuse); })) return true;
  sessions_.Notice(s, false, reason.empty() ? kFailed : reason);
  return false;
}

// Call it after the transaction has succeeded, since it sends what is stored, not what the handler
// computed. The bits combine: kSamsara | kMoney is 9 and sends two messages. If the player cannot
// be loaded, nothing is sent.
void CorpsRequests::Send(const Session& s, unsigned changed) {
  auto p = db_.LoadPlayer(s.account);
  if (!p) return;
  if (changed & kMoney) sessions_.SendTo(s, MoneyMessage(*p));
  if (changed & kCorps) sessions_.SendTo(s, CorpsMessage(*p));
  if (changed & kTreasures) sessions_.SendTo(s, TreasuresMessage(*p));
  if (changed & kSamsara) sessions_.SendTo(s, SamsaraMessage(*p));
  if (changed & kCandidates) sessions_.SendTo(s, SamsaraCandidatesMessage(p->samsaraCandidates));
}

void CorpsRequests::SendShopToAll(int32_t now) {
  // Built once and sent unchanged to each connection, as the list does not depend on who receives
  // it.
  const Out shop = SamsaraShopMessage(db_.LoadSamsaraShop(now));
  for (const auto& [account, conn] : sessions_.Online()) sessions_.Net().Send(conn, shop.Data(), shop.Size());
}

void CorpsRequests::ReturnEndedOffers(int32_t now) {
  std::vector<int32_t> sellers;
  // An empty optional from the store means failure and undoes the transaction; an empty list is a
  // success with nothing to return. The sellers are copied out so that messages are sent only for
  // returns that were kept.
  if (!db_.Atomically([&](Transaction& tx) {
        auto returned = store::ReturnEndedOffers(tx, now);
        if (returned) sellers = *returned;
        return returned.has_value();
      }))
    return;
  for (int32_t seller : sellers)
    if (Session* s = sessions_.ByAccount(seller)) Send(*s, kSamsara);
  // Without a returned offer the shop is not sent again, so calling this before each offer or
  // purchase does not message everyone each time.
  if (!sellers.empty()) SendShopToAll(now);
}

// ---------------------------------------------------------------- treasures

bool CorpsRequests::GiveTreasure(Session& s, Sm_r& r) {
  // The reads follow the order of the fields in the body, and the end is checked after the last
  // one, before any value is used.
  const int32_t treasureId = r.ReadBuff32();
  const int32_t heroId = r.ReadBuff32();
  if (r.EndIsErr()) return false;
  if (!CorpsMayChange(s)) return true;
  if (Run(s, [&](Transaction& tx, const Refuse& refuse) {
        // Hero 0 is refused without a look-up, because 0 in a treasure's row means that no hero
        // carries it.
        if (heroId == 0 || !store::FindHero(tx, s.account, heroId)) return refuse(kNoSuchHero);
        if (!store::FindTreasure(tx, s.account, treasureId)) return refuse(kNoSuchTreasure);
        return store::GiveTreasure(tx, s.account, treasureId, heroId);
      }))
    Send(s, kTreasures);
  return true;
}

bool CorpsRequests::TakeOffTreasure(Session& s, Sm_r& r) {
  const int32_t heroId = r.ReadBuff32();
  if (r.EndIsErr()) return false;
  if (!CorpsMayChange(s)) return true;
  // A hero who carries nothing is not tested for here; what happens then is up to the store's
  // result.
  if (Run(s, [&](Transaction& tx, const Refuse& refuse) {
        if (heroId == 0 || !store::FindHero(tx, s.account, heroId)) return refuse(kNoSuchHero);
        return store::TakeOffHero(tx, s.account, heroId);
      }))
    Send(s, kTreasures);
  return true;
}

bool CorpsRequests::CleanTreasures(Session& s) {
  // This request has no body to read, so it cannot be malformed. During a room or a war the store
  // is not reached.
  if (CorpsMayChange(s) && Run(s, [&](Transaction& tx, const Refuse&) { return store::TakeOffAll(tx, s.account); }))
    Send(s, kTreasures);
  return true;
}

bool CorpsRequests::SellTreasure(Session& s, Sm_r& r) {
  const int32_t treasureId = r.ReadBuff32();
  if (r.EndIsErr()) return false;
  // CorpsMayChange is not asked here: a treasure lying in the store may be sold even during a war,
  // and only one carried by a hero is held back below.
  if (Run(s, [&](Transaction& tx, const Refuse& refuse) {
        const auto treasure = store::FindTreasure(tx, s.account, treasureId);
        if (!treasure) return refuse(kNoSuchTreasure);
        if (treasure->heroId != 0 && (s.roomId || s.warId)) return refuse("A hero of yours carries that treasure into a room or a war.");
        const auto classTreasure = treasury::Find(tx, treasure->classTreasureId);
        // The creator sees his treasure one grade higher. By the price formula in the header, a
        // treasure of grade 2 brings 900, but 1600 to its creator. A copy whose class treasure is
        // not found is still removed, for a price of 0.
        const int32_t price =
            classTreasure ? corps_rules::TreasureSellPrice(classTreasure->grade + (classTreasure->creator == s.account ? 1 : 0))
                          : 0;
        // The treasure goes before the money comes. If the purse cannot take the price, the
        // refusal undoes the deletion too.
        if (!store::DeleteTreasure(tx, s.account, treasureId)) return false;
        if (!ledger::Credit(tx, s.account, corps_rules::kTradeMoneyKind, price)) return refuse("Your purse cannot hold the price.");
        return true;
      }))
    Send(s, kTreasures | kMoney);
  return true;
}

// ---------------------------------------------------------------- samsara skills

bool CorpsRequests::BindSamsara(Session& s, Sm_r& r) {
  const int32_t samsaraId = r.ReadBuff32();
  const int32_t corpsId = r.ReadBuff32();
  if (r.EndIsErr()) return false;
  if (!CorpsMayChange(s)) return true;
  // Both ids come from the request, so each is looked up under the player's own account before the
  // skill is bound.
  if (Run(s, [&](Transaction& tx, const Refuse& refuse) {
        if (!store::HasCorps(tx, s.account, corpsId)) return refuse(kNoSuchCorps);
        if (!store::FindSamsara(tx, s.account, samsaraId)) return refuse(kNoSuchSamsara);
        return store::BindSamsara(tx, s.account, samsaraId, corpsId);
      }))
    Send(s, kSamsara);
  return true;
}

bool CorpsRequests::UnbindSamsara(Session& s, Sm_r& r) {
  const int32_t corpsId = r.ReadBuff32();
  if (r.EndIsErr()) return false;
  // The corps is not looked up first, so if the store fails for it the player gets the general
  // notice rather than the one about a missing corps.
  if (CorpsMayChange(s) &&
      Run(s, [&](Transaction& tx, const Refuse&) { return store::UnbindCorps(tx, s.account, corpsId); }))
    Send(s, kSamsara);
  return true;
}

bool CorpsRequests::CleanSamsara(Session& s) {
  if (CorpsMayChange(s) && Run(s, [&](Transaction& tx, const Refuse&) { return store::UnbindAll(tx, s.account); }))
    Send(s, kSamsara);
  return true;
}

bool CorpsRequests::OfferSamsara(Session& s, Sm_r& r, int32_t now) {
  const int32_t samsaraId = r.ReadBuff32();
  if (r.EndIsErr()) return false;
  // Runs in a transaction of its own, before the offer's. Offers it returned stay returned even if
  // this request is then refused.
  ReturnEndedOffers(now);
  if (Run(s, [&](Transaction& tx, const Refuse& refuse) {
        const auto skill = store::FindSamsara(tx, s.account, samsaraId);
        if (!skill) return refuse(kNoSuchSamsara);
        // As with treasures, only a skill bound to a corps is held back during a room or a war; an
        // unbound one may be offered.
        if (skill->corpsId != 0 && (s.roomId || s.warId)) return refuse("A corps of yours brings that skill into a room or a war.");
        // The sum is taken in 64 bits and then capped, so that it cannot wrap to a moment in the
        // past. From 2147483000, an offer of 3600 seconds ends at 2147483647 instead of
        // 2147486600. A setting below 1 counts as one second.
        const int64_t end = static_cast<int64_t>(now) + std::max(1, settings_.samsaraOfferSeconds);
        // The skill moves from the player to the shop: both writes must succeed, or it would exist
        // twice or be lost.
        return store::AddOffer(tx, s.account, *skill, static_cast<int32_t>(std::min<int64_t>(end, INT32_MAX))) != 0 &&
               store::DeleteSamsara(tx, s.account, samsaraId);
      })) {
    Send(s, kSamsara);
    SendShopToAll(now);
  }
  return true;
}

// Both requests for candidates come here and differ only in the notice. The draw is made before
// the transaction, which only stores its result for CreateSamsara to use later.
bool CorpsRequests::DrawCandidates(Session& s, bool notice) {
  const std::vector<int32_t> drawn = DrawSamsaraCandidates(content_.IndexedHeroes(), SodiumUniform);
  if (drawn.empty()) {
    sessions_.Notice(s, false, "There are no heroes to draw samsara candidates from.");
    return true;
  }
  if (!Run(s, [&](Transaction& tx, const Refuse&) { return store::SetCandidates(tx, s.account, drawn); })) return true;
  Send(s, kCandidates);
  // Sent after the candidates, so that the new list is already on its way when the notice opens
  // the dialog.
  if (notice) sessions_.SendTo(s, NoticeMessage(true, "New samsara candidates were drawn for you.", kNoticeCandidates));
  return true;
}

bool CorpsRequests::CreateSamsara(Session& s, Sm_r& r) {
  const int32_t skillId = r.ReadBuff32();
  if (r.EndIsErr()) return false;
  if (Run(s, [&](Transaction& tx, const Refuse& refuse) {
        if (!content_.HasSamsaraSkill(skillId)) return refuse("There is no such samsara skill.");
        SamsaraRow skill;
        skill.skillId = skillId;
        // The request names only the skill; its heroes are the candidates stored by the last draw.
        skill.heroes = store::Candidates(tx, s.account);
        const int n = static_cast<int>(skill.heroes.size());
        if (n == 0) return refuse("Draw samsara candidates first.");
        if (n > corps_rules::kMaxSamsaraCandidates) return refuse("A samsara skill takes at most " + std::to_string(corps_rules::kMaxSamsaraCandidates) + " heroes.");
        if (content_.GroupCost(skill.heroes) > corps_rules::kGroupCostLimit) return refuse("These candidates cost more than " + std::to_string(corps_rules::kGroupCostLimit) + ".");
        // Counted inside the transaction that adds the skill, so the count and the addition belong
        // together.
        if (store::SamsaraHeld(tx, s.account) >= corps_rules::kMaxSamsaraSkills) return refuse(SkillsFull());
        // The count is at least 1 and within the limit by now. The quality is used as an index
        // into a table of four texts, so a change to the limit or to GetSamsaraQuality must keep
        // it from 0 to 3.
        skill.quality = kQualityText[UserManager::GetSamsaraQuality(n)];
        skill.level = UserManager::GetSamsaraEffect(n);
        // Emptying the candidates in the same transaction makes a draw good for one skill: a
        // repeated request finds none and is told to draw first.
        return store::AddSamsara(tx, s.account, skill) != 0 && store::SetCandidates(tx, s.account, {});
      }))
    Send(s, kSamsara | kCandidates);
  return true;
}

bool CorpsRequests::BuySamsara(Session& s, Sm_r& r, int32_t now) {
  const int32_t offerId = r.ReadBuff32();
  if (r.EndIsErr()) return false;
  ReturnEndedOffers(now);
  // Set by the work and read after it, because the offer is deleted by the time the seller must be
  // told.
  int32_t seller = 0;
  if (!Run(s, [&](Transaction& tx, const Refuse& refuse) {
        const auto offer = store::FindOffer(tx, offerId);
        if (!offer) return refuse("That offer is gone.");
        // Needed although ended offers were just returned: that step gives no sign when it fails,
        // and an ended offer may then still be stored. An offer ending exactly now has ended.
        if (offer->endTime <= now) return refuse("That offer has ended.");
        if (offer->seller == s.account) return refuse("That is your own offer.");
        if (store::SamsaraHeld(tx, s.account) >= corps_rules::kMaxSamsaraSkills) return refuse(SkillsFull());
        // The price depends on the end time, the current time and the number of heroes, so it is
        // worked out at the moment of purchase and not taken from the request.
        const int32_t price =
            corps_rules::SamsaraBuyPrice(offer->endTime, now, static_cast<int>(offer->heroes.size()));
        // The buyer pays first. If the seller's purse, the new skill or the removal of the offer
        // then fails, the payment is undone with the rest.
        if (!ledger::Debit(tx, s.account, corps_rules::kTradeMoneyKind, price)) return refuse("You cannot pay " + std::to_string(price) + " of money kind " + std::to_string(corps_rules::kTradeMoneyKind) + ".");
        if (!ledger::Credit(tx, offer->seller, corps_rules::kTradeMoneyKind, price)) return refuse("The seller's purse cannot hold the price.");
        SamsaraRow skill;
        skill.skillId = offer->skillId;
        skill.quality = offer->quality;
        skill.level = offer->level;
        skill.heroes = offer->heroes;
        seller = offer->seller;
        return store::AddSamsara(tx, s.account, skill) != 0 && store::DeleteOffer(tx, offerId);
      }))
    return true;
  SendShopToAll(now);
  Send(s, kSamsara | kMoney);
  // The seller may be offline; his money is stored already, so only the message is skipped.
  if (Session* other = sessions_.ByAccount(seller)) Send(*other, kMoney);
  return true;
}

// ---------------------------------------------------------------- funds

bool CorpsRequests::WorkFunds(Session& s, Sm_r& r) {
  const int32_t corpsId = r.ReadBuff32();
  const int32_t heroId = r.ReadBuff32();
  const int32_t direction = r.ReadBuff32();
  if (r.EndIsErr()) return false;
  if (!CorpsMayChange(s)) return true;
  if (heroId == 0) {
    sessions_.Notice(s, false, "Choose a hero to work the funds.");
    return true;
  }
  // Checked before the cast below, so that the enum holds one of its two known directions.
  if (direction != corps_rules::kFundsUp && direction != corps_rules::kFundsDown) {
    sessions_.Notice(s, false, "There is no such way to work the funds.");
    return true;
  }
  // The hero's attributes as his owner's screens show them.
  const auto owner = db_.LoadPlayer(s.account);
  if (!owner) return true;
  // Measured from the stored player before the transaction. The hero may still prove not to be his
  // or not of this corps; that is checked below, before the step has any effect.
  const std::vector<short> attribute = MeasureHero(content_, *owner, db_.LoadClassTreasures(), heroId);
  const auto way = static_cast<corps_rules::FundsDirection>(direction);
  const auto entry = static_cast<size_t>(corps_rules::FundsAttribute(way));
  // Entries missing from the measured attributes count as 0, which avoids reading past the end.
  const int32_t step = corps_rules::FundsStep(entry < attribute.size() ? attribute[entry] : 0);
  if (Run(s, [&](Transaction& tx, const Refuse& refuse) {
        // The level is read inside the transaction, so the step starts from the level it replaces.
        const auto level = store::FundsLevel(tx, s.account, corpsId);
        const auto hero = store::FindHero(tx, s.account, heroId);
        if (!level) return refuse(kNoSuchCorps);
        if (!hero || !store::IsCorpsHero(tx, s.account, corpsId, heroId) || hero->work == 0) return refuse("Only a hero of the corps at work can work its funds.");
        // An attribute of 50 gives a step of 5 by the header's rule: from 198 upwards the level
        // stops at 200, and from 3 downwards at 0.
        const int32_t next = std::clamp(way == corps_rules::kFundsUp ? *level + step : *level - step, 0, corps_rules::kMaxFundsLevel);
        // Tested before the debit, so a player whose funds are already at the limit is not
        // charged. A shortened step, such as 198 to 200, costs the full price.
        if (next == *level) return refuse("The funds of this corps cannot go further that way.");
        if (!ledger::Debit(tx, s.account, corps_rules::kFundsMoneyKind, corps_rules::kFundsPrice)) return refuse("A step of the funds costs " + std::to_string(corps_rules::kFundsPrice) + " of money kind " + std::to_string(corps_rules::kFundsMoneyKind) + ".");
        return store::SetFundsLevel(tx, s.account, corpsId, next);
      }))
    Send(s, kCorps | kMoney);
  return true;
}

}  // namespace mfserver
