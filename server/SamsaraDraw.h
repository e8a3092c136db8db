// The samsara candidates the server draws for a player: a number of distinct
// heroes of the hero index, at most the number the samsara effect holds for.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace mfserver {

// The fewest candidates a draw gives (fewer when the pool is smaller).
constexpr int kFewestSamsaraCandidates = 8;

// A uniform draw below n (n > 0).
using Uniform = std::function<uint32_t(uint32_t n)>;

// Between kFewestSamsaraCandidates and corps_rules::kMaxSamsaraCandidates
// distinct heroes of `pool`, in ascending id; all of the pool when it is no
// larger than the number drawn.
std::vector<int32_t> DrawSamsaraCandidates(std::vector<int32_t> pool, const Uniform& uniform);

}  // namespace mfserver
