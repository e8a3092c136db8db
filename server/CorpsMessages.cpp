#include "CorpsMessages.h"

#include "Sessions.h"
#include "account/HeroSetWire.h"

namespace mfserver {

using namespace net::ToClient;

Out SamsaraShopMessage(const std::vector<SamsaraOfferRow>& offers) {
  std::vector<std::string> sellers;
  size_t bytes = 4;
  for (const SamsaraOfferRow& o : offers) {
    sellers.push_back(DisplayName(o.sellerName, o.seller));
    bytes += 20 + o.quality.size() + sellers.back().size() + hero_set_wire::WireSize(o.heroes.size());
  }
  Out out(kSamsaraShop, Fit(bytes));
  out.w.WriteBuff32(static_cast<int>(offers.size()));
  for (size_t i = 0; i < offers.size(); ++i) {
    const SamsaraOfferRow& o = offers[i];
    out.w.WriteBuff32(o.id);
    out.w.WriteBuff32(o.skillId);
    out.w.WriteString(o.quality);
    out.w.WriteBuff32(o.endTime);
    out.w.WriteBuff32(o.seller);
    out.w.WriteString(sellers[i]);
    hero_set_wire::Write(out.w, o.heroes);
  }
  return out;
}

Out DailyMessage(const std::vector<DailyEntry>& entries) {
  Out out(kDaily, Fit(4 + 16 * entries.size()));
  out.w.WriteBuff32(static_cast<int>(entries.size()));
  for (const DailyEntry& e : entries) {
    out.w.WriteBuff32(e.tag);
    out.w.WriteBuff32(e.level);
    out.w.WriteBuff32(e.force);
    out.w.WriteBuff32(e.interior);
  }
  return out;
}

Out SamsaraCandidatesMessage(const std::vector<int32_t>& heroes) {
  Out out(kSamsaraCandidates, Fit(hero_set_wire::WireSize(heroes.size())));
  hero_set_wire::Write(out.w, heroes);
  return out;
}

}  // namespace mfserver
