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
#include <cstddef>

#include "war/WarObject.h"

void WarObject::SearchRoute(int32_t x, int32_t y, const XY* targets, size_t targetCount, XYList& route) const {
    if (targetCount == 0) return;
    const XY start{x, y};
    const WarRouteCache::Roads roads{roadsVersion_, Width(), Height()};
    if (const XYList* known = routeCache_.Find(roads, start, targets, targetCount)) {
        route.insert(route.end(), known->begin(), known->end());
        return;
    }
    const size_t first = route.size();
    FindRoute(start, targets, targetCount, route);
    routeCache_.Keep(roads, start, targets, targetCount, route.data() + first, route.size() - first);
}

void WarObject::FindRoute(XY start, const XY* targets, size_t targetCount, XYList& route) const {
    const int32_t width = Width();
    const int32_t height = Height();
    const size_t cells = width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) : 0;
    auto legal = [width, height](const XY& c) { return c.x >= 0 && c.x < width && c.y >= 0 && c.y < height; };
    auto index = [height](const XY& c) { return static_cast<size_t>(c.x) * static_cast<size_t>(height) + c.y; };
    // A cell is visited (or a target) when it carries this search's stamp, so
    // the marks of the searches before need no clearing.
    RouteScratch& s = routeScratch_;
    if (s.visited.size() != cells || s.stamp == UINT32_MAX) {
        s.visited.assign(cells, 0);
        s.target.assign(cells, 0);
        s.stamp = 0;
    }
    const uint32_t stamp = ++s.stamp;
    // Every cell reached through joins is legal; only the start may lie off
    // the map, and then only a target equal to it can match it.
    bool startIsTarget = false;
    for (size_t i = 0; i < targetCount; ++i) {
        if (legal(targets[i])) s.target[index(targets[i])] = stamp;
        startIsTarget = startIsTarget || targets[i] == start;
    }
    auto isTarget = [&](int32_t node, const XY& c) { return node == 0 ? startIsTarget : s.target[index(c)] == stamp; };
    if (legal(start)) s.visited[index(start)] = stamp;

    s.nodes.clear();
    s.nodes.push_back(RouteScratch::Node{start, -1});
    s.frontier.assign(1, 0);
    while (!s.frontier.empty()) {
        s.next.clear();
        s.branches.clear();
        for (int32_t tip : s.frontier) {
            const XY cell = s.nodes[tip].cell;
            if (isTarget(tip, cell)) {
                size_t first = route.size();
                for (int32_t n = tip; n >= 0; n = s.nodes[n].parent) route.push_back(s.nodes[n].cell);
                std::reverse(route.begin() + static_cast<std::ptrdiff_t>(first), route.end());
                return;
            }
            const WarLine* line = GetLine(cell.x, cell.y);
            if (!line) continue;
            int32_t grown = -1;
            for (int32_t dir : {1, 2, 4, 8}) {
                XY c;
                if (!(line->joins & dir) || !war::NeighbourCell(cell.x, cell.y, dir, width, height, c.x, c.y)) continue;
                uint32_t& visited = s.visited[index(c)];
                if (visited == stamp) continue;
                visited = stamp;
                s.nodes.push_back(RouteScratch::Node{c, tip});
                const int32_t node = static_cast<int32_t>(s.nodes.size()) - 1;
                if (grown < 0) grown = node;
                else s.branches.push_back(node);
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
