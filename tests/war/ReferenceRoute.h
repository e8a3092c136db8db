// The route search exactly as the rules describe it: whole paths kept in a
// list and copied on every branch. Slow, but a direct reading of the rules;
// the tests and the benchmark compare the war's search with it.
#pragma once

#include <algorithm>
#include <list>
#include <vector>

#include "war/WarObject.h"

inline XYList ReferenceRoute(const WarObject& war, XY start, const XYList& targets) {
    XYList route;
    if (targets.empty()) return route;
    std::vector<XY> visited = {start};
    auto isVisited = [&](XY c) { return std::find(visited.begin(), visited.end(), c) != visited.end(); };
    std::list<XYList> frontier = {XYList{start}};
    while (!frontier.empty()) {
        std::list<XYList> fresh;
        for (auto path = frontier.begin(); path != frontier.end();) {
            const size_t length = path->size();
            const XY last = path->back();
            if (std::find(targets.begin(), targets.end(), last) != targets.end()) return *path;
            XYList joined;
            war.GetLineJoinLine(last.x, last.y, joined);
            for (const XY& c : joined) {
                if (isVisited(c)) continue;
                if (path->size() == length) {
                    path->push_back(c);
                } else {
                    XYList copy(path->begin(), path->begin() + static_cast<std::ptrdiff_t>(length));
                    copy.push_back(c);
                    fresh.push_back(copy);
                }
                visited.push_back(c);
            }
            if (path->size() == length) path = frontier.erase(path);
            else ++path;
        }
        frontier.splice(frontier.end(), fresh);
    }
    return route;
}
