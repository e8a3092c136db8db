/*
 * Draws distinct cells by partly shuffling their indices, pairs each with a random value and sorts
 * the result by position.
 */
#include "war_view/MapScatter.h"

#include <algorithm>

std::vector<ScatteredCell> ScatterCells(const std::vector<XY>& cells, double density, int values,
                                        std::mt19937& random) {
    const double wanted = static_cast<double>(cells.size()) * density;
    // The cast rounds down, so 10 cells at density 0.25 give 2; a density above 1 is capped at the
    // cell count.
    const std::size_t count = wanted <= 0 ? 0 : std::min(cells.size(), static_cast<std::size_t>(wanted));
    // A partial shuffle: the first `count` places end up holding distinct cells.
    std::vector<std::size_t> order(cells.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::vector<std::pair<std::size_t, int>> picked;
    picked.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Starting the range at i leaves the places already drawn out of reach, so no index is
        // picked twice.
        std::uniform_int_distribution<std::size_t> pick(i, order.size() - 1);
        std::swap(order[i], order[pick(random)]);
        std::uniform_int_distribution<int> value(0, values > 0 ? values - 1 : 0);
        picked.emplace_back(order[i], value(random));
    }
    std::sort(picked.begin(), picked.end(), [&cells](const auto& a, const auto& b) {
        const XY& p = cells[a.first];
        const XY& q = cells[b.first];
        return p.x != q.x ? p.x < q.x : p.y < q.y;
    });
    std::vector<ScatteredCell> out;
    out.reserve(picked.size());
    for (const auto& [index, value] : picked) out.push_back({cells[index], value});
    return out;
}
