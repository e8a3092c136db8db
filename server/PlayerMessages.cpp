#include "PlayerMessages.h"

#include "CorpsMessages.h"
#include "account/HeroSetWire.h"

#include <iterator>

namespace mfserver {

using namespace net::ToClient;

Out PlayerInfoMessage(const PlayerRecord& p, int32_t serverTime, int32_t nextRefresh) {
  Out o(kPlayerInfo, Fit(14 + p.name.size()));
  o.w.WriteString(p.name);
  o.w.WriteBuff32(p.grade);
  o.w.WriteBuff32(serverTime);
  o.w.WriteBuff32(nextRefresh);
  return o;
}

namespace {
// Money (112) and VIP expiry (114): a count, then {key; value} pairs.
Out PairsMessage(net::MessageNumber type, const std::map<int32_t, int32_t>& pairs) {
  Out o(type, Fit(4 + 8 * pairs.size()));
  o.w.WriteBuff32(static_cast<int>(pairs.size()));
  for (const auto& [key, value] : pairs) {
    o.w.WriteBuff32(key);
    o.w.WriteBuff32(value);
  }
  return o;
}
}  // namespace

Out MoneyMessage(const PlayerRecord& p) { return PairsMessage(kMoney, p.money); }

Out PlayerNameMessage(const PlayerRecord& p) {
  Out o(kPlayerName, Fit(2 + p.name.size()));
  o.w.WriteString(p.name);
  return o;
}

Out VipMessage(const PlayerRecord& p) { return PairsMessage(kVipExpiry, p.vipExpiry); }

Out HeroesMessage(const PlayerRecord& p) {
  Out o(kHeroes, Fit(4 + 16 * p.heroes.size()));
  o.w.WriteBuff32(static_cast<int>(p.heroes.size()));
  for (const HeroRow& h : p.heroes) {
    o.w.WriteBuff32(h.heroId);
    o.w.WriteBuff32(h.state);
    o.w.WriteBuff32(h.corps);
    o.w.WriteBuff32(h.work);
  }
  return o;
}

Out CorpsMessage(const PlayerRecord& p) {
  size_t bytes = 4;
  for (const CorpsRow& c : p.corps) bytes += 8 + hero_set_wire::WireSize(c.heroes.size());
  Out o(kCorps, Fit(bytes));
  o.w.WriteBuff32(static_cast<int>(p.corps.size()));
  for (const CorpsRow& c : p.corps) {
    o.w.WriteBuff32(c.corpsId);
    hero_set_wire::Write(o.w, c.heroes);
    o.w.WriteBuff32(c.fundsLevel);
  }
  return o;
}

Out TerritoriesMessage(const PlayerRecord& p) {
  Out o(kTerritories, Fit(4 + 12 * p.territories.size()));
  o.w.WriteBuff32(static_cast<int>(p.territories.size()));
  for (const TerritoryRow& t : p.territories) {
    o.w.WriteBuff32(t.id);
    o.w.WriteBuff32(t.value);
    o.w.WriteBuff32(t.corpsId);
  }
  return o;
}

Out TreasuresMessage(const PlayerRecord& p) {
  Out o(kTreasures, Fit(4 + 12 * p.treasures.size()));
  o.w.WriteBuff32(static_cast<int>(p.treasures.size()));
  for (const TreasureRow& t : p.treasures) {
    o.w.WriteBuff32(t.id);
    o.w.WriteBuff32(t.classTreasureId);
    o.w.WriteBuff32(t.heroId);
  }
  return o;
}

Out SamsaraMessage(const PlayerRecord& p) {
  size_t bytes = 4;
  for (const SamsaraRow& r : p.samsara) bytes += 22 + r.quality.size() + hero_set_wire::WireSize(r.heroes.size());
  Out o(kSamsaraSkills, Fit(bytes));
  o.w.WriteBuff32(static_cast<int>(p.samsara.size()));
  for (const SamsaraRow& s : p.samsara) {
    o.w.WriteBuff32(s.id);
    o.w.WriteBuff32(s.skillId);
    o.w.WriteString(s.quality);
    o.w.WriteBuff32(s.level);
    hero_set_wire::Write(o.w, s.heroes);
    o.w.WriteBuff32(s.corpsId);
  }
  return o;
}

// The whole box when it fits one message, else the oldest mail that does:
// the rest shows once those are taken.
Out MailMessage(const PlayerRecord& p) {
  size_t bytes = 4, count = 0;
  for (const MailRow& m : p.mail) {
    const size_t more =
        14 + m.rewards.size() + m.title.size() + m.text.size() + m.extra.size() + m.deleteTime.size();
    if (Fit(bytes + more) >= kMessageCapacity) break;
    bytes += more;
    ++count;
  }
  Out o(kMail, Fit(bytes));
  o.w.WriteBuff32(static_cast<int>(count));
  for (size_t i = 0; i < count; ++i) {
    const MailRow& m = p.mail[i];
    o.w.WriteBuff32(m.id);
    o.w.WriteString(m.rewards);
    o.w.WriteString(m.title);
    o.w.WriteString(m.text);
    o.w.WriteString(m.extra);
    o.w.WriteString(m.deleteTime);
  }
  return o;
}

// Every class treasure when they fit one message, else the newest that do.
Out ClassTreasuresMessage(const std::map<int32_t, ClassTreasureRow>& rows) {
  size_t bytes = 4;
  auto first = rows.end();
  while (first != rows.begin()) {
    const ClassTreasureRow& row = std::prev(first)->second;
    const size_t more = 30 + row.name.size() + 4 * row.territories.size();
    if (Fit(bytes + more) >= kMessageCapacity) break;
    bytes += more;
    --first;
  }
  Out o(kClassTreasures, Fit(bytes));
  o.w.WriteBuff32(static_cast<int>(std::distance(first, rows.end())));
  for (auto it = first; it != rows.end(); ++it) {
    const ClassTreasureRow& row = it->second;
    o.w.WriteBuff32(row.id);
    o.w.WriteBuff32(row.code);
    o.w.WriteBuff32(row.skillId);
    o.w.WriteBuff32(row.creator);
    o.w.WriteString(row.name);
    o.w.WriteBuff32(row.grade);
    o.w.WriteBuff32(static_cast<int>(row.territories.size()));
    for (int32_t territory : row.territories) o.w.WriteBuff32(territory);
  }
  return o;
}

Out RewardsMessage(const std::vector<MailReward>& items) {
  Out o(kRewards, Fit(4 + 12 * items.size()));
  o.w.WriteBuff32(static_cast<int>(items.size()));
  for (const MailReward& item : items) {
    o.w.WriteBuff32(item.kind);
    o.w.WriteBuff32(item.id);
    o.w.WriteBuff32(item.amount);
  }
  return o;
}

void SendPlayerData(Transport& t, ConnId id, const PlayerRecord& p,
                    const std::map<int32_t, ClassTreasureRow>& classTreasures,
                    const std::vector<SamsaraOfferRow>& samsaraShop, int32_t serverTime) {
  // The next daily refresh: the coming midnight, UTC.
  const int32_t nextRefresh = serverTime - serverTime % 86400 + 86400;
  Out(kPlayerReset).SendTo(t, id);
  PlayerInfoMessage(p, serverTime, nextRefresh).SendTo(t, id);
  MoneyMessage(p).SendTo(t, id);
  VipMessage(p).SendTo(t, id);
  DailyMessage(p.daily).SendTo(t, id);
  Out flag(kAccountFlag);
  flag.w.WriteBuff32(p.flag);
  flag.SendTo(t, id);
  HeroesMessage(p).SendTo(t, id);
  CorpsMessage(p).SendTo(t, id);
  TerritoriesMessage(p).SendTo(t, id);
  ClassTreasuresMessage(classTreasures).SendTo(t, id);
  TreasuresMessage(p).SendTo(t, id);
  SamsaraMessage(p).SendTo(t, id);
  SamsaraCandidatesMessage(p.samsaraCandidates).SendTo(t, id);
  SamsaraShopMessage(samsaraShop).SendTo(t, id);
  MailMessage(p).SendTo(t, id);
}

}  // namespace mfserver
