// Road routes and army move orders.
//
// The route search is a breadth-first search that keeps whole paths: in every
// pass each path of the frontier grows in place through its first unvisited
// neighbour (direction order 1, 2, 4, 8), its other branches queue behind the
// whole frontier, and a path with no unvisited neighbour leaves it. Among
// equally short routes the frontier order decides, which differs from a plain
// search over cells. Here a path is the tip node of a parent-pointer tree, so
// growing or branching costs one node instead of a copy of the path.
#include <algorithm>
#include <array>
#include <cstddef>

#include "war/WarObject.h"

void WarObject::SearchRoute(int32_t x, int32_t y, const XY* targets, size_t targetCount, XYList& route) const {
    if (targetCount == 0) return;
    const int32_t height = Height();
    const size_t cells = Width() > 0 && height > 0 ? static_cast<size_t>(Width()) * static_cast<size_t>(height) : 0;
    auto index = [height](const XY& c) { return static_cast<size_t>(c.x) * static_cast<size_t>(height) + c.y; };
    // A cell is visited when it carries this search's stamp, so the marks of
    // the searches before need no clearing.
    RouteScratch& s = routeScratch_;
    if (s.visited.size() != cells || s.stamp == UINT32_MAX) {
        s.visited.assign(cells, 0);
        s.stamp = 0;
    }
    const uint32_t stamp = ++s.stamp;
    // Every cell reached through joins is legal; only the start may lie off the map.
    auto seen = [&](const XY& c) { return IsLegalXY(c.x, c.y) ? s.visited[index(c)] == stamp : c == XY{x, y}; };
    auto mark = [&](const XY& c) {
        if (IsLegalXY(c.x, c.y)) s.visited[index(c)] = stamp;
    };
    std::array<XY, 4> neighbours;
    auto isTarget = [&](const XY& c) { return std::find(targets, targets + targetCount, c) != targets + targetCount; };

    s.nodes.clear();
    s.nodes.push_back(RouteScratch::Node{XY{x, y}, -1});
    mark(XY{x, y});
    s.frontier.assign(1, 0);
    while (!s.frontier.empty()) {
        s.next.clear();
        s.branches.clear();
        for (int32_t tip : s.frontier) {
            const XY cell = s.nodes[tip].cell;
            if (isTarget(cell)) {
                size_t first = route.size();
                for (int32_t n = tip; n >= 0; n = s.nodes[n].parent) route.push_back(s.nodes[n].cell);
                std::reverse(route.begin() + static_cast<std::ptrdiff_t>(first), route.end());
                return;
            }
            const int32_t count = GetLineJoins(cell.x, cell.y, neighbours);
            int32_t grown = -1;
            for (int32_t i = 0; i < count; ++i) {
                const XY& c = neighbours[i];
                if (seen(c)) continue;
                s.nodes.push_back(RouteScratch::Node{c, tip});
                int32_t node = static_cast<int32_t>(s.nodes.size()) - 1;
                if (grown < 0) grown = node;
                else s.branches.push_back(node);
                mark(c);
            }
            if (grown >= 0) s.next.push_back(grown);
        }
        s.next.insert(s.next.end(), s.branches.begin(), s.branches.end());
        s.frontier.swap(s.next);
    }
}

void WarObject::SelectLine(XYList& route, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
    const XY target{x2, y2};
    SearchRoute(x1, y1, &target, 1, route);
}

void WarObject::OriginSelectLine(int32_t x, int32_t y, const XYList& targets, XYList& route) const {
    SearchRoute(x, y, targets.data(), targets.size(), route);
}

void WarObject::SetArmyMove(int32_t armyId, int32_t x, int32_t y, int32_t mode) {
    WarArmy* army = GetArmy(armyId);
    if (!army) return;
    army->path.clear();
    XY cell = GetGeXY(army->px, army->py);
    XYList route;
    SelectLine(route, cell.x, cell.y, x, y);
    if (route.empty()) return;
    army->path.assign(route.begin() + 1, route.end());
    army->moving = 1;
    army->moveMode = mode;
}
