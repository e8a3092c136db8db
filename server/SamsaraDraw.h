// The samsara candidates the server draws for a player: a number of distinct
// heroes of the hero index, at most the number the samsara effect holds for.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace mfserver {

// The fewest candidates a draw gives (fewer when the pool is smaller).
constexpr int kFewestSamsaraCandidates = 8;

// Between kFewestSamsaraCandidates and corps_rules::kMaxSamsaraCandidates
// distinct heroes of `pool`, in ascending id; all of the pool when it is no
// larger than the number drawn.
std::vector<int32_t> DrawSamsaraCandidates(const std::vector<int32_t>& pool, std::mt19937& random);

}  // namespace mfserver
