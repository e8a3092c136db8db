#include "SamsaraDraw.h"

#include <algorithm>

#include "account/CorpsRules.h"

namespace mfserver {

std::vector<int32_t> DrawSamsaraCandidates(const std::vector<int32_t>& pool, std::mt19937& random) {
  std::uniform_int_distribution<int> count(kFewestSamsaraCandidates, corps_rules::kMaxSamsaraCandidates);
  const size_t n = std::min(pool.size(), static_cast<size_t>(count(random)));
  std::vector<int32_t> drawn;
  std::sample(pool.begin(), pool.end(), std::back_inserter(drawn), n, random);
  std::sort(drawn.begin(), drawn.end());
  return drawn;
}

}  // namespace mfserver
