/*
 * Keeps players_ and one ordered set per kind in step. Put derives a player's figures and inserts
 * his keys; Remove rebuilds the same keys from the stored figures to erase them. Changed must
 * therefore remove before it puts, or the old keys would stay in the sets.
 */
#include "RankingCache.h"

namespace mfserver {

RankingCache::RankingCache(Database& db, const GameContent& content) : db_(db), content_(content) {
  for (const RankFigures& f : db_.LoadRankFigures(0)) Put(f);
  db_.OnPlayerChanged([this](int32_t id) { Changed(id); });
}

// The callback holds this object's address, so it must not outlive it.
RankingCache::~RankingCache() { db_.OnPlayerChanged(nullptr); }

void RankingCache::Changed(int32_t player) {
  Remove(player);
  for (const RankFigures& f : db_.LoadRankFigures(player)) Put(f);
}

void RankingCache::Remove(int32_t id) {
  auto it = players_.find(id);
  if (it == players_.end()) return;
  for (int k = 0; k < kKept; ++k) {
    const Figure& f = it->second.figures[static_cast<size_t>(k)];
    if (f.listed) order_[static_cast<size_t>(k)].erase({-static_cast<int64_t>(f.value), id});
  }
  players_.erase(it);
}

void RankingCache::Put(const RankFigures& f) {
  Player p;
  p.name = f.name;
  p.created = f.created;
  p.figures[0] = {f.money, f.heroes, true};
  // The best corps: the first of those with the highest group cost.
  for (const std::vector<int32_t>& heroes : f.corps) {
    // With costs 30, 45 and 45 the second corps is kept, as an equal cost does not replace it.
    const int32_t cost = content_.GroupCost(heroes);
    if (!p.figures[1].listed || cost > p.figures[1].value)
      p.figures[1] = {cost, static_cast<int32_t>(heroes.size()), true};
  }
  p.figures[2] = {f.wins, f.fought, true};
  p.figures[3] = {f.territories, f.corpsCount, true};
  const DailyStanding daily = StandingOf(f.daily);
  p.figures[4] = {daily.total, daily.level, !f.daily.empty()};
  for (int k = 0; k < kKept; ++k) {
    const Figure& fig = p.figures[static_cast<size_t>(k)];
    // Negating puts the highest value first: 500 for players 7 and 9 sorts as {-500, 7}, {-500,
    // 9}. Widening to 64 bits first keeps the negation from overflowing.
    if (fig.listed) order_[static_cast<size_t>(k)].insert({-static_cast<int64_t>(fig.value), f.id});
  }
  players_[f.id] = std::move(p);
}

std::vector<RankEntry> RankingCache::Top(int kind, size_t limit) const {
  std::vector<RankEntry> out;
  if (kind < 0 || kind >= kKept) return out;
  for (const auto& [minusValue, id] : order_[static_cast<size_t>(kind)]) {
    if (out.size() >= limit) break;
    const Player& p = players_.at(id);
    const Figure& f = p.figures[static_cast<size_t>(kind)];
    out.push_back(RankEntry{id, p.name, f.value, f.count, p.created});
  }
  return out;
}

}  // namespace mfserver
