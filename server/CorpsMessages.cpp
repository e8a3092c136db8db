/*
 * Turns stored rows and records into outgoing messages in two passes: the entries are first copied
 * into their wire form, then measured and written. The candidates skip the first pass, as plain
 * hero ids are written directly.
 */
#include "CorpsMessages.h"

#include "Sessions.h"
#include "account/AccountWire.h"
#include "account/HeroSetWire.h"

namespace mfserver {

using namespace net::ToClient;

Out SamsaraShopMessage(const std::vector<SamsaraOfferRow>& offers) {
  std::vector<account_wire::SamsaraOffer> entries;
  for (const SamsaraOfferRow& o : offers)
    entries.push_back({.id = o.id,
                       .skillId = o.skillId,
                       .quality = o.quality,
                       .endTime = o.endTime,
                       .sellerId = o.seller,
                       .sellerName = DisplayName(o.sellerName, o.seller),
                       .heroes = o.heroes});
  // The message is sized from the same list that is written next, so the list must be complete
  // here and stay unchanged in between.
  Out out(kSamsaraShop, Fit(account_wire::ListSize(entries)));
  account_wire::WriteList(out.w, entries);
  return out;
}

Out DailyMessage(const std::vector<DailyEntry>& entries) {
  std::vector<account_wire::Daily> wire;
  for (const DailyEntry& e : entries)
    wire.push_back({.tag = e.tag, .level = e.level, .force = e.force, .interior = e.interior});
  Out out(kDaily, Fit(account_wire::ListSize(wire)));
  account_wire::WriteList(out.w, wire);
  return out;
}

Out SamsaraCandidatesMessage(const std::vector<int32_t>& heroes) {
  Out out(kSamsaraCandidates, Fit(hero_set_wire::WireSize(heroes.size())));
  hero_set_wire::Write(out.w, heroes);
  return out;
}

}  // namespace mfserver
