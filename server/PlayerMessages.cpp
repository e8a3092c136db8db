/*
 * Turns stored rows into message frames. Messages of plain values write their fields directly;
 * list messages copy the rows into account_wire entries, from which both the capacity and the
 * bytes are then derived. Mail and class treasures first go through Fitting, which cuts the list
 * to what one frame can hold. SendPlayerData builds each message and sends it at once, so the
 * order of its calls is the order of sending.
 */
#include "PlayerMessages.h"

#include "CorpsMessages.h"
#include "account/AccountWire.h"

#include <algorithm>

namespace mfserver {

using namespace net::ToClient;

// The 14 is 2 bytes for the length of the name and three 32-bit values; a 5-byte name gives 19,
// which Fit raises to 35.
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
  // Four bytes for the count and eight for each pair: three pairs make 28. The map yields them in
  // ascending key.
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

namespace {
// A message of a count and its entries.
template <class Entry> Out ListMessage(net::MessageNumber type, const std::vector<Entry>& entries) {
  Out o(type, Fit(account_wire::ListSize(entries)));
  account_wire::WriteList(o.w, entries);
  return o;
}

// The entries in order up to the first that would not fit in one message.
template <class Entry> std::vector<Entry> Fitting(std::vector<Entry> entries) {
  // The count at the head of the list takes the first 4 bytes.
  size_t bytes = 4, n = 0;
  for (; n < entries.size(); ++n) {
    const size_t more = account_wire::WireSize(entries[n]);
    // Fit answers kMessageCapacity once the body reaches 65519 bytes, so the largest list kept is
    // 65518 bytes. Stopping here, without trying smaller entries further on, keeps the result an
    // unbroken run from the front.
    if (Fit(bytes + more) >= kMessageCapacity) break;
    bytes += more;
  }
  // A first entry that is too large by itself leaves an empty list.
  entries.resize(n);
  return entries;
}
}  // namespace

Out HeroesMessage(const PlayerRecord& p) {
  std::vector<account_wire::Hero> entries;
  for (const HeroRow& h : p.heroes)
    entries.push_back({.id = h.heroId, .state = h.state, .corps = h.corps, .work = h.work});
  return ListMessage(kHeroes, entries);
}

Out CorpsMessage(const PlayerRecord& p) {
  std::vector<account_wire::Corps> entries;
  for (const CorpsRow& c : p.corps) entries.push_back({.id = c.corpsId, .heroes = c.heroes, .fundsLevel = c.fundsLevel});
  return ListMessage(kCorps, entries);
}

Out TerritoriesMessage(const PlayerRecord& p) {
  std::vector<account_wire::Territory> entries;
  for (const TerritoryRow& t : p.territories) entries.push_back({.id = t.id, .value = t.value, .corpsId = t.corpsId});
  return ListMessage(kTerritories, entries);
}

Out TreasuresMessage(const PlayerRecord& p) {
  std::vector<account_wire::Treasure> entries;
  for (const TreasureRow& t : p.treasures)
    entries.push_back({.id = t.id, .classTreasureId = t.classTreasureId, .heroId = t.heroId});
  return ListMessage(kTreasures, entries);
}

Out SamsaraMessage(const PlayerRecord& p) {
  std::vector<account_wire::Samsara> entries;
  for (const SamsaraRow& s : p.samsara)
    entries.push_back({.id = s.id,
                       .skillId = s.skillId,
                       .quality = s.quality,
                       .level = s.level,
                       .heroes = s.heroes,
                       .corpsId = s.corpsId});
  return ListMessage(kSamsaraSkills, entries);
}

// The whole box when it fits one message, else the oldest mail that does:
// the rest shows once those are taken.
Out MailMessage(const PlayerRecord& p) {
  std::vector<account_wire::Mail> entries;
  for (const MailRow& m : p.mail)
    entries.push_back({.id = m.id,
                       .rewards = m.rewards,
                       .title = m.title,
                       .text = m.text,
                       .fourth = m.extra,
                       .deletionTime = m.deleteTime});
  return ListMessage(kMail, Fitting(std::move(entries)));
}

// Every class treasure when they fit one message, else the newest that do.
Out ClassTreasuresMessage(const std::map<int32_t, ClassTreasureRow>& rows) {
  // Walking the map backwards puts the highest ids in front, where Fitting keeps them. If three of
  // the ids 1 to 5 fit, it keeps 5, 4, 3 and the message holds 3, 4, 5.
  std::vector<account_wire::ClassTreasure> newestFirst;
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    const ClassTreasureRow& row = it->second;
    newestFirst.push_back({.id = row.id,
                           .code = row.code,
                           .skillId = row.skillId,
                           .creator = row.creator,
                           .name = row.name,
                           .grade = row.grade,
                           .territories = row.territories});
  }
  std::vector<account_wire::ClassTreasure> entries = Fitting(std::move(newestFirst));
  // In ascending id, as the map holds them.
  std::reverse(entries.begin(), entries.end());
  return ListMessage(kClassTreasures, entries);
}

Out RewardsMessage(const std::vector<MailReward>& items) {
  // Each reward is three 32-bit values, so two rewards need 4 + 24 = 28 bytes.
  Out o(kRewards, Fit(4 + 12 * items.size()));
  o.w.WriteBuff32(static_cast<int>(items.size()));
  for (const MailReward& item : items) {
    o.w.WriteBuff32(item.kind);
    o.w.WriteBuff32(item.id);
    o.w.WriteBuff32(item.amount);
  }
  return o;
}

// The refresh time comes out later than serverTime even on the boundary: 100000 is 13600 seconds
// into its day and gives 172800; 86400, exactly midnight, also gives 172800, a full day ahead.
void SendPlayerData(Transport& t, ConnId id, const PlayerRecord& p,
                    const std::map<int32_t, ClassTreasureRow>& classTreasures,
                    const std::vector<SamsaraOfferRow>& samsaraShop, int32_t serverTime) {
  // The next daily refresh: the coming midnight, UTC.
  const int32_t nextRefresh = serverTime - serverTime % 86400 + 86400;
  // The reset is the command header alone, with no body.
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
  // Treasures carry a classTreasureId, so the class treasures go out before them.
  ClassTreasuresMessage(classTreasures).SendTo(t, id);
  TreasuresMessage(p).SendTo(t, id);
  SamsaraMessage(p).SendTo(t, id);
  SamsaraCandidatesMessage(p.samsaraCandidates).SendTo(t, id);
  SamsaraShopMessage(samsaraShop).SendTo(t, id);
  MailMessage(p).SendTo(t, id);
}

}  // namespace mfserver
