/*
 * Draws a random subset of a pool by shuffling only its front, and returns it sorted.
 */
#include "SamsaraDraw.h"

#include <algorithm>

#include "account/CorpsRules.h"

namespace mfserver {

std::vector<int32_t> DrawSamsaraCandidates(std::vector<int32_t> pool, const Uniform& uniform) {
  // The + 1 lets the maximum itself be drawn, since uniform(spread) gives 0 to spread - 1.
  const uint32_t spread = corps_rules::kMaxSamsaraCandidates - kFewestSamsaraCandidates + 1;
  const size_t n = std::min(pool.size(), static_cast<size_t>(kFewestSamsaraCandidates + uniform(spread)));
  // The first n picks of a shuffle.
  for (size_t i = 0; i < n; ++i) std::swap(pool[i], pool[i + uniform(static_cast<uint32_t>(pool.size() - i))]);
  pool.resize(n);
  std::sort(pool.begin(), pool.end());
  return pool;
}

}  // namespace mfserver
