/*
 * Answers a player's territory requests and books the outcome of a campaign war. A request is
 * parsed and dispatched, the player's record is loaded for the checks, the writes run inside one
 * Atomically call, and the record is loaded again for the messages, since the first copy predates
 * the writes. The value of a territory row ties the paths together: 0 means held, a positive
 * number is the level it is contested at. Winning a war sets it to 0 and stamps the moment, which
 * a later settlement compares with its period; that settlement credits the yield and releases the
 * heroes at work.
 */
#include "CampaignDesk.h"

#include <sodium.h>

#include <algorithm>
#include <map>

#include "CampaignStore.h"
#include "ClassTreasury.h"
#include "Ledger.h"
#include "MailBox.h"
#include "PlayerMessages.h"
#include "Statement.h"
#include "account/UserCorps.h"
#include "monarch/MonarchWire.h"
#include "monarch/MonarchRules.h"
#include "net/Sm_r.h"

namespace mfserver {

using namespace net;

namespace {

constexpr int32_t kRewardMoney = 0;  // reward kind: money of the item's kind
constexpr int32_t kSilver = 0, kProvisions = 1;
constexpr int32_t kStewardship = 2;  // the hero attribute that works the land
// A working hero with a stewardship of 80 adds 80 x 10 = 800 silver to each period's yield, before
// the treasures take their shares.
constexpr int32_t kSilverPerStewardship = 10;
constexpr int32_t kStateSettled = 1, kStatePending = 0;
constexpr int32_t kShareMailKeepSeconds = 30 * 86400;

// What one territory gives in one settlement: money kind -> amount.
using Yield = std::map<int32_t, int64_t>;

// The rewards are what is left to the player after the treasures' shares. While the state is
// pending they are a preview of one period and have not been credited.
struct SettledTerritory {
  int32_t state = kStatePending;
  Yield rewards;
};

// A settlement as message 110 shows it.
struct Settlement {
  // Periods the settlement covers, after the cap. A territory won midway is paid for fewer.
  int32_t days = 0;
  // Balances of silver and provisions right after the credits. They are stored, so showing the
  // settlement again repeats these numbers and not the current balances.
  int64_t money0 = 0, money1 = 0;
  Yield totals;
  std::map<int32_t, SettledTerritory> territories;
};

// Amounts are 64-bit here but 32-bit in the message, so they saturate instead of wrapping:
// 3000000000 is sent as 2147483647.
int32_t Clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

Out SettlementMessage(bool fresh, const Settlement& s) {
  // Room for the message: the six single values take 24 of the 32 bytes, a reward takes three
  // values (12 bytes), and a territory takes 12 bytes for id, state and count plus its rewards. A
  // field added below must be added here too.
  size_t bytes = 32 + 12 * s.totals.size();
  for (const auto& [id, t] : s.territories) bytes += 12 + 12 * t.rewards.size();
  Out o(ToClient::kSettlement, Fit(bytes));
  o.w.WriteBuff32(fresh ? 1 : 0);
  o.w.WriteBuff32(s.days);
  o.w.WriteBuff32(static_cast<int>(s.totals.size()));
  for (const auto& [kind, amount] : s.totals) {
    o.w.WriteBuff32(kRewardMoney);
    o.w.WriteBuff32(kind);
    o.w.WriteBuff32(Clamp32(amount));
  }
  o.w.WriteBuff32(Clamp32(s.money0));
  o.w.WriteBuff32(Clamp32(s.money1));
  o.w.WriteBuff32(static_cast<int>(s.territories.size()));
  // Pending territories are listed with their rewards as well, although those amounts are not part
  // of the totals sent above.
  for (const auto& [id, t] : s.territories) {
    o.w.WriteBuff32(id);
    o.w.WriteBuff32(t.state);
    o.w.WriteBuff32(static_cast<int>(t.rewards.size()));
    for (const auto& [kind, amount] : t.rewards) {
      o.w.WriteBuff32(kRewardMoney);
      o.w.WriteBuff32(kind);
      o.w.WriteBuff32(Clamp32(amount));
    }
  }
  return o;
}

// Rebuilds the player's stored settlement, or an empty one if he has none. The totals have no
// table of their own and are summed again from the rewards of settled territories, so the states
// must be read before the reward rows.
Settlement LoadSettlement(Transaction& tx, int32_t player) {
  Settlement out;
  Statement& head = tx.Sql("SELECT days, money0, money1 FROM settlement WHERE player = ?").Bind(player);
  if (head.Step() == SQLITE_ROW) {
    out.days = head.Int(0);
    out.money0 = head.Int64(1);
    out.money1 = head.Int64(2);
  }
  head.Start();
  for (Statement& s = tx.Sql("SELECT territory, state FROM settlement_territory WHERE player = ?").Bind(player);
       s.Step() == SQLITE_ROW;)
    out.territories[s.Int(0)].state = s.Int(1);
  for (Statement& s =
           tx.Sql("SELECT territory, item, amount FROM settlement_reward WHERE player = ? AND kind = ?").Bind(player).Bind(kRewardMoney);
       s.Step() == SQLITE_ROW;) {
    // A reward row without a state row would create a pending entry here and so stay out of the
    // totals.
    SettledTerritory& t = out.territories[s.Int(0)];
    t.rewards[s.Int(1)] = s.Int64(2);
    if (t.state == kStateSettled) out.totals[s.Int(1)] += s.Int64(2);
  }
  return out;
}

// Keeps one settlement per player: the head row is overwritten on conflict, the detail rows are
// replaced. It must run in the transaction that makes the credits, because the period written here
// is what stops a second payment. The first statement that fails turns ok false and skips those
// after it.
bool StoreSettlement(Transaction& tx, int32_t player, int64_t period, const Settlement& s) {
  bool ok = tx.Sql("INSERT INTO settlement(player, period, days, money0, money1) VALUES(?, ?, ?, ?, ?) "
                   "ON CONFLICT(player) DO UPDATE SET period = excluded.period, days = excluded.days, "
                   "money0 = excluded.money0, money1 = excluded.money1")
                .Bind(player)
                .Bind(period)
                .Bind(s.days)
                .Bind(s.money0)
                .Bind(s.money1)
                .Run();
  // The old rows go first; a territory held in both settlements would otherwise collide with the
  // primary key (player, territory).
  ok = ok && tx.Sql("DELETE FROM settlement_territory WHERE player = ?").Bind(player).Run();
  ok = ok && tx.Sql("DELETE FROM settlement_reward WHERE player = ?").Bind(player).Run();
  for (const auto& [id, t] : s.territories) {
    ok = ok && tx.Sql("INSERT INTO settlement_territory(player, territory, state) VALUES(?, ?, ?)")
                   .Bind(player)
                   .Bind(id)
                   .Bind(t.state)
                   .Run();
    for (const auto& [kind, amount] : t.rewards)
      ok = ok && tx.Sql("INSERT INTO settlement_reward(player, territory, kind, item, amount) VALUES(?, ?, ?, ?, ?)")
                     .Bind(player)
                     .Bind(id)
                     .Bind(kRewardMoney)
                     .Bind(kind)
                     .Bind(amount)
                     .Run();
  }
  return ok;
}

// An empty result means the player has never settled, which Settle tells apart from a stored
// period.
std::optional<int64_t> SettledPeriod(Transaction& tx, int32_t player) {
  Statement& s = tx.Sql("SELECT period FROM settlement WHERE player = ?").Bind(player);
  std::optional<int64_t> period;
  if (s.Step() == SQLITE_ROW) period = s.Int64(0);
  s.Start();
  return period;
}

// The moment the player won the territory, or nothing (held from the start).
std::optional<int64_t> WonAt(Transaction& tx, int32_t player, int32_t territory) {
  Statement& s = tx.Sql("SELECT won FROM territory_won WHERE player = ? AND territory = ?").Bind(player).Bind(territory);
  std::optional<int64_t> won;
  if (s.Step() == SQLITE_ROW) won = s.Int64(0);
  s.Start();
  return won;
}

// The heroes at work on the territory.
std::vector<int32_t> WorkingHeroes(Transaction& tx, int32_t player, int32_t territory) {
  std::vector<int32_t> heroes;
  for (Statement& s = tx.Sql("SELECT hero FROM territory_work WHERE player = ? AND territory = ? ORDER BY hero")
                          .Bind(player)
                          .Bind(territory);
       s.Step() == SQLITE_ROW;)
    heroes.push_back(s.Int(0));
  return heroes;
}

// The pointer leads into p's own list, so it must not outlive that record. The list also has
// territories still being contested: a caller that needs a held one must check value == 0 besides
// null.
const TerritoryRow* FindTerritory(const PlayerRecord& p, int32_t id) {
  for (const TerritoryRow& t : p.territories)
    if (t.id == id) return &t;
  return nullptr;
}

// Null when the player has no such hero; the pointer is borrowed from p.
const HeroRow* FindHero(const PlayerRecord& p, int32_t id) {
  for (const HeroRow& h : p.heroes)
    if (h.heroId == id) return &h;
  return nullptr;
}

// The class treasures tied to the territory with their weights.
std::vector<monarch_rules::TreasureShare> Shares(const std::map<int32_t, ClassTreasureRow>& treasures, int32_t territory) {
  std::vector<monarch_rules::TreasureShare> shares;
  for (const auto& [id, t] : treasures)
    if (std::find(t.territories.begin(), t.territories.end(), territory) != t.territories.end())
      shares.push_back({id, monarch_rules::TreasureWeight(t.grade)});
  return shares;
}

}  // namespace

// With levelBase 2 and levelPerTier 6, a territory two tiers above the first gets 2 + 6 x 2 = 14;
// if levels 14 and 13 have no enemies but 12 has, the result is 12. The result is at least 1
// whatever the settings, which matters because a territory row with value 0 counts as held.
int32_t TerritoryLevel(const CampaignSettings& settings, const CampaignContent& content, const xmlTerritory& territory) {
  int32_t level = settings.levelBase + settings.levelPerTier * (territory.value3 - content.FirstTier());
  // A level whose garrison has no enemy would be won by default: take the
  // nearest one below that has.
  while (level > 1 && content.EnemyLevels(level).empty()) --level;
  return std::max(level, 1);
}

// The level goes into the row's value, which marks the territory as open to contest and not yet
// held. The rows start without a corps.
std::vector<TerritoryRow> StartTerritories(const CampaignSettings& settings, const CampaignContent& content) {
  std::vector<TerritoryRow> rows;
  const int32_t tier = content.FirstTier();
  for (const auto& [id, t] : content.territories)
    if (t.value3 == tier) rows.push_back(TerritoryRow{id, TerritoryLevel(settings, content, t), 0});
  return rows;
}

int32_t CampaignDesk::LevelOf(const xmlTerritory& territory) const {
  return TerritoryLevel(settings_.campaign, content_.campaign, territory);
}

// A refused request is answered with a notice and still returns true; only a body that cannot be
// read gives false. The reading comes first because the cases below index request.values directly.
bool CampaignDesk::OnRequest(Session& s, uint16_t type, Sm_r& r, int32_t now) {
  MonarchRequest request;
  if (!MonarchRequest::Read(type, r, request)) return false;
  switch (type) {
    case ToServer::kSettlementRequest:
      return Settle(s, now);
    case ToServer::kStationCorps:
      return StationCorps(s, request.values[0], request.values[1]);
    case ToServer::kTerritoryTreasureHero:
    case ToServer::kTerritoryHero:
      return SendHero(s, type, request.values[0], request.values[1], now);
    default:
      return true;
  }
}

// Pays the periods since the last settlement, or shows the stored one when the current period is
// already settled. The check of the period, the credits, the mails, the release of the heroes and
// the new period share one transaction, so they succeed or fail together.
bool CampaignDesk::Settle(Session& s, int32_t now) {
  const CampaignSettings& rules = settings_.campaign;
  // Whole periods since 1970: with 86400 seconds, a now of 172900 falls in period 2. The lower
  // bound of 1 keeps a setting of 0 from dividing by zero.
  const int64_t period = now / std::max<int64_t>(1, rules.settlementPeriodSeconds);
  auto p = db_.LoadPlayer(s.account);
  if (!p) return true;
  const auto classTreasures = db_.LoadClassTreasures();
  // Gives one of the two bonus values of a VIP grade, or 0 when the player lacks the grade, it has
  // expired or the content has no bonus for it. A grade whose expiry equals now still counts.
  const auto vip = [&](int grade, int which) {
    auto expiry = p->vipExpiry.find(grade);
    auto bonus = content_.campaign.vipBonuses.find(grade);
    if (expiry == p->vipExpiry.end() || expiry->second < now || bonus == content_.campaign.vipBonuses.end()) return 0;
    return which == 0 ? bonus->second.first : bonus->second.second;
  };
  Settlement result;
  bool fresh = false;
  std::vector<int32_t> mailed;  // creators paid a share
  const bool saved = db_.Atomically([&](Transaction& tx) {
    const std::optional<int64_t> last = SettledPeriod(tx, s.account);
    // Also true if the clock has gone back to an earlier period, so nothing is paid again in that
    // case.
    if (last && *last >= period) {
      result = LoadSettlement(tx, s.account);
      return true;
    }
    // A player who never settled is treated as if he had done so one period ago, so his first
    // settlement covers a single period.
    const int64_t from = last ? *last : period - 1;
    result = Settlement{};
    // With a cap of 7, a last settlement in period 100 and a current period of 110 give 7, not 10.
    // The three periods over the cap are lost, since the stored period moves on to 110.
    result.days = static_cast<int32_t>(std::min<int64_t>(period - from, rules.maxSettledPeriods));
    for (const TerritoryRow& t : p->territories) {
      const xmlTerritory* record = content_.campaign.GetTerritory(t.id);
      // A value other than 0 is a territory still being contested, which yields nothing. One
      // missing from the content is passed over too.
      if (t.value != 0 || !record) continue;
      UserCorps corps;
      // The stationed corps influences the values through its funds level alone; without a corps a
      // null pointer is passed.
      const CorpsRow* stationed = t.corpsId ? p->FindCorps(t.corpsId) : nullptr;
      if (stationed) corps.fundsLevel = stationed->fundsLevel;
      const monarch_rules::TerritoryValues values =
          monarch_rules::ComputeTerritoryValues(*record, vip, stationed ? &corps : nullptr);
      int64_t silver = values.Total(1), provisions = values.Total(3);
      const std::vector<int32_t> workers = WorkingHeroes(tx, s.account, t.id);
      for (int32_t hero : workers)
        if (const HeroInfo* info = content_.GetHero(hero)) silver += int64_t{info->base[kStewardship]} * kSilverPerStewardship;
      const std::optional<int64_t> won = WonAt(tx, s.account, t.id);
      // Payment starts at the later of the last settlement and the period of the conquest. With a
      // last settlement in period 100, a conquest in 102 and a current period of 103, the
      // territory gets 1 period while one held all along gets 3.
      const int64_t since = std::max(from, won ? *won / std::max<int64_t>(1, rules.settlementPeriodSeconds) : from);
      const int64_t days = std::min<int64_t>(period - since, rules.maxSettledPeriods);
      SettledTerritory& settled = result.territories[t.id];
      settled.state = days > 0 ? kStateSettled : kStatePending;
      // A pending territory has 0 periods but is shown with the yield of one, as a preview.
      const int64_t times = std::max<int64_t>(days, 1);
      const auto shares = Shares(classTreasures, t.id);
      const int64_t total = monarch_rules::TotalWeight(shares);
      const Yield yield{{kSilver, silver * times}, {kProvisions, provisions * times}};
      // Multiplying before dividing keeps the fraction: with a silver yield of 1000, a territory
      // weight of 600 and a total of 800, the player keeps 1000 x 600 / 800 = 750. The division
      // rounds down.
      for (const auto& [kind, amount] : yield) settled.rewards[kind] = amount * monarch_rules::kTerritoryWeight / total;
      // Skips the credits, the shares and the release of the heroes, so those who work a pending
      // territory stay there until it settles.
      if (days <= 0) continue;
      // Set once a territory has really paid. If all are pending the message says 0, although the
      // new settlement is stored.
      fresh = true;
      for (const auto& [kind, amount] : settled.rewards) {
        if (!ledger::Credit(tx, s.account, kind, amount)) return false;
        result.totals[kind] += amount;
      }
      // The treasures' shares go to their creators.
      for (const monarch_rules::TreasureShare& share : shares) {
        const ClassTreasureRow& treasure = classTreasures.at(share.classTreasureId);
        // Taken from the whole silver yield, not from what the player keeps: 1000 silver, a weight
        // of 200 and a total of 800 give 250.
        const int64_t amount = yield.at(kSilver) * share.weight / total;
        // A share that rounds down to 0, or whose creator has no account, is not mailed.
        if (amount <= 0 || !db_.GetAccount(treasure.creator)) continue;
        const MailDraft mail{"0,0," + std::to_string(amount), "Treasure share",
                             treasure.name + " took its share of the yield of " + record->name + ".",
                             kShareMailKeepSeconds};
        if (!mailbox::Send(tx, treasure.creator, mail, now)) return false;
        mailed.push_back(treasure.creator);
      }
      // The heroes who worked it come back.
      if (!tx.Sql("DELETE FROM territory_work WHERE player = ? AND territory = ?").Bind(s.account).Bind(t.id).Run())
        return false;
    }
    // Read after the loop and in the same transaction, so the balances include the credits just
    // made.
    result.money0 = ledger::Balance(tx, s.account, kSilver);
    result.money1 = ledger::Balance(tx, s.account, kProvisions);
    // Stored even when the player holds nothing, so the period counts as settled for him as well.
    return StoreSettlement(tx, s.account, period, result);
  });
  if (!saved) {
    sessions_.Notice(s, false, "The settlement could not be saved.");
    return true;
  }
  if (fresh)
    if (auto after = db_.LoadPlayer(s.account)) {
      sessions_.SendTo(s, MoneyMessage(*after));
      sessions_.SendTo(s, HeroesMessage(*after));
    }
  sessions_.SendTo(s, SettlementMessage(fresh, result));
  // The mails are already saved; this merely refreshes the mailboxes of creators who are online.
  for (int32_t creator : mailed)
    if (Session* c = sessions_.ByAccount(creator))
      if (auto q = db_.LoadPlayer(creator)) sessions_.SendTo(*c, MailMessage(*q));
  return true;
}

// Puts a corps on a held territory, or withdraws the one there when corps is 0. For corps 5 moving
// from territory 3 to 7, the work on both stops, 3 is left without a corps and 7 gets corps 5.
bool CampaignDesk::StationCorps(Session& s, int32_t territory, int32_t corps) {
  auto p = db_.LoadPlayer(s.account);
  if (!p) return true;
  const TerritoryRow* held = FindTerritory(*p, territory);
  if (!held || held->value != 0) {
    sessions_.Notice(s, false, "You do not hold that territory.");
    return true;
  }
  if (corps != 0 && !p->FindCorps(corps)) {
    sessions_.Notice(s, false, "That corps is not yours.");
    return true;
  }
  const bool saved = db_.Atomically([&](Transaction& tx) {
    // The work on the territory, and on the one the corps leaves, stops.
    bool ok = tx.Sql("DELETE FROM territory_work WHERE player = ? AND (territory = ? OR territory IN "
                     "(SELECT territory FROM territory WHERE player = ? AND corps = ? AND ? != 0))")
                  .Bind(s.account)
                  .Bind(territory)
                  .Bind(s.account)
                  .Bind(corps)
                  .Bind(corps)
                  .Run();
    // This must come before the update that follows, since it clears each territory the corps is
    // on and would undo the new posting. Corps 0 is left out because it stands for no corps.
    if (corps != 0)
      ok = ok && tx.Sql("UPDATE territory SET corps = 0 WHERE player = ? AND corps = ?").Bind(s.account).Bind(corps).Run();
    ok = ok && tx.Sql("UPDATE territory SET corps = ? WHERE player = ? AND territory = ?")
                   .Bind(corps)
                   .Bind(s.account)
                   .Bind(territory)
                   .Run();
    tx.Changed(s.account);
    return ok;
  });
  if (!saved) {
    sessions_.Notice(s, false, "The corps could not be stationed.");
    return true;
  }
  if (auto after = db_.LoadPlayer(s.account)) {
    sessions_.SendTo(s, TerritoriesMessage(*after));
    sessions_.SendTo(s, HeroesMessage(*after));
  }
  return true;
}

// Handles both errands of a hero, the treasure hunt and the work on the land. They share the
// checks and the price and differ in what the transaction does after the debit.
bool CampaignDesk::SendHero(Session& s, uint16_t type, int32_t territory, int32_t hero, int32_t now) {
  (void)now;
  auto p = db_.LoadPlayer(s.account);
  if (!p) return true;
  const TerritoryRow* held = FindTerritory(*p, territory);
  // Stays null unless the territory is held and has a corps of the player on it, so the single
  // inCorps test below covers all these refusals.
  const CorpsRow* corps = held && held->value == 0 && held->corpsId ? p->FindCorps(held->corpsId) : nullptr;
  const HeroRow* row = FindHero(*p, hero);
  const bool inCorps = corps && std::find(corps->heroes.begin(), corps->heroes.end(), hero) != corps->heroes.end();
  // A hero at work on a territory shows state 1 with the territory as his corps number.
  if (hero == 0 || !inCorps || !row || row->work == 0 || row->state != 0) {
    sessions_.Notice(s, false, "That hero cannot go: he must be at work in the territory's corps.");
    return true;
  }
  const bool hunt = type == ToServer::kTerritoryTreasureHero;
  const auto classTreasures = db_.LoadClassTreasures();
  const auto shares = Shares(classTreasures, territory);
  // The transaction can report just success or failure, so the reason is carried out through this
  // variable. The returns below set it and yield false in one comma expression.
  enum class Refusal { kNone, kMoney, kTooMany, kFailed } refusal = Refusal::kNone;
  const monarch_rules::TreasureShare* found = nullptr;
  const bool saved = db_.Atomically([&](Transaction& tx) {
    // Checked before the draw, so a player at his limit is refused without paying, even if the
    // hunt would have found nothing.
    if (hunt && treasury::CopiesHeld(tx, s.account) >= settings_.maxTreasures)
      return (refusal = Refusal::kTooMany, false);
    if (!ledger::Debit(tx, s.account, monarch_rules::kTerritoryActionMoneyKind, monarch_rules::kTerritoryActionPrice))
      return (refusal = Refusal::kMoney, false);
    // The table's key is (player, hero), so the insert fails for a hero who already works any
    // territory.
    if (!hunt)
      return tx.Sql("INSERT INTO territory_work(player, hero, territory) VALUES(?, ?, ?)")
                 .Bind(s.account)
                 .Bind(hero)
                 .Bind(territory)
                 .Run() ||
             (refusal = Refusal::kFailed, false);
    // The random number runs from 0 to the total weight less 1. With 600 for the territory and one
    // treasure of 200, the chance of a find is 200 in 800, or one in four.
    found = monarch_rules::DrawTreasure(
        shares, randombytes_uniform(static_cast<uint32_t>(monarch_rules::TotalWeight(shares))));
    // Finding nothing is a success and the price stays paid. A copy number of 0 from GiveCopy is a
    // failure.
    return !found || treasury::GiveCopy(tx, s.account, found->classTreasureId) != 0 || (refusal = Refusal::kFailed, false);
  });
  if (!saved) {
    // The price is spelled out in the text and has to be changed together with
    // kTerritoryActionPrice.
    sessions_.Notice(s, false,
                     refusal == Refusal::kMoney     ? "Not enough provisions: it costs 300."
                     : refusal == Refusal::kTooMany ? "You hold as many treasures as you may."
                                                    : "The hero could not go.");
    return true;
  }
  auto after = db_.LoadPlayer(s.account);
  if (!after) return true;
  sessions_.SendTo(s, MoneyMessage(*after));
  if (!hunt) {
    sessions_.SendTo(s, HeroesMessage(*after));
    sessions_.Notice(s, true, "The hero works the territory until its next settlement.");
  } else if (found) {
    sessions_.SendTo(s, TreasuresMessage(*after));
    sessions_.Notice(s, true, "The hero found " + classTreasures.at(found->classTreasureId).name + ".");
  } else {
    sessions_.Notice(s, true, "The hero searched the territory and found nothing this time.");
  }
  return true;
}

// The level is the row's value, as fixed when the territory was opened to the player, and is not
// computed anew from the settings.
int32_t CampaignDesk::ContestLevel(int32_t player, int32_t territory) {
  auto p = db_.LoadPlayer(player);
  const TerritoryRow* t = p ? FindTerritory(*p, territory) : nullptr;
  return t && t->value != 0 && content_.campaign.GetTerritory(territory) ? t->value : 0;
}

// Turns a won war into a held territory and opens what lies next to it. A lost war returns before
// the transaction, so its record is not removed here.
bool CampaignDesk::CampaignWarOver(int32_t war, int32_t player, int32_t territory, bool won, int32_t now) {
  const xmlTerritory* record = content_.campaign.GetTerritory(territory);
  if (!won || !record) return false;
  auto p = db_.LoadPlayer(player);
  if (!p) return false;
  const bool saved = db_.Atomically([&](Transaction& tx) {
    bool ok = campaign_store::ForgetWar(tx, war) && tx.Sql("UPDATE territory SET value = 0 WHERE player = ? AND territory = ?").Bind(player).Bind(territory).Run();
    ok = ok && tx.Sql("INSERT INTO territory_won(player, territory, won) VALUES(?, ?, ?) "
                      "ON CONFLICT(player, territory) DO UPDATE SET won = excluded.won")
                   .Bind(player)
                   .Bind(territory)
                   .Bind(now)
                   .Run();
    // Its neighbours are open to contest.
    for (const auto& [neighbour, unused] : record->set5) {
      const xmlTerritory* next = content_.campaign.GetTerritory(neighbour);
      // Neighbours already in the player's list are left alone; writing a level over a held one
      // would open it to contest again.
      if (!next || FindTerritory(*p, neighbour)) continue;
      ok = ok && tx.Sql("INSERT OR IGNORE INTO territory(player, territory, value, corps) VALUES(?, ?, ?, 0)")
                     .Bind(player)
                     .Bind(neighbour)
                     .Bind(LevelOf(*next))
                     .Run();
    }
    tx.Changed(player);
    return ok;
  });
  // The player may be offline when his war ends; the conquest is saved all the same.
  Session* s = sessions_.ByAccount(player);
  if (saved && s) {
    if (auto after = db_.LoadPlayer(player)) sessions_.SendTo(*s, TerritoriesMessage(*after));
    sessions_.Notice(*s, true, "You hold " + record->name + ".");
  }
  return saved;
}

}  // namespace mfserver
