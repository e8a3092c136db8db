// The ranking lists (requests 140 to 144) kept in memory. Every player's
// ranked figures are read once when the server starts, then again for one
// player each time the database reports a change of his (a war result, a
// corps saved, money, a name); each list is an ordered set, so that a
// request reads its first entries without looking at the other players.
//
// Kinds: 0 money of kind 0 (second figure: heroes), 1 the group cost of the
// best corps (its heroes; players without a corps hero are not listed),
// 2 wars won (wars fought), 3 territories (corps), 4 the total score of the
// daily record (the daily level it reaches; players without a daily entry
// are not listed). Ties go to the lower player id.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Database.h"
#include "GameContent.h"

namespace mfserver {

struct RankEntry {
  int32_t id = 0;
  std::string name;  // master name, empty when not chosen
  int32_t value = 0, count = 0, date = 0;
};

class RankingCache {
 public:
  static constexpr int kKinds = 5;

  // Reads every player and follows the database's changes from then on.
  RankingCache(Database& db, const GameContent& content);
  ~RankingCache();
  RankingCache(const RankingCache&) = delete;
  RankingCache& operator=(const RankingCache&) = delete;

  // Reads the player's figures again.
  void Changed(int32_t player);
  // The first `limit` entries of a kind (0 to 4); an unknown kind is empty.
  std::vector<RankEntry> Top(int kind, size_t limit) const;

 private:
  static constexpr int kKept = 5;  // kinds with figures
  struct Figure {
    int32_t value = 0, count = 0;
    bool listed = false;
  };
  struct Player {
    std::string name;
    int32_t created = 0;
    std::array<Figure, kKept> figures;
  };
  void Put(const RankFigures& f);
  void Remove(int32_t id);

  Database& db_;
  const GameContent& content_;
  std::map<int32_t, Player> players_;
  // Per kind: (minus the value, player id), best first.
  std::array<std::set<std::pair<int64_t, int32_t>>, kKept> order_;
};

}  // namespace mfserver
