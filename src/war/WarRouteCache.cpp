/*
 * Keeps found routes in a fixed table where the hash of start and targets picks the slot and a
 * full comparison decides whether the entry answers the search.
 */
#include "war/WarRouteCache.h"

#include <algorithm>

size_t WarRouteCache::Slot(XY start, const XY* targets, size_t count) {
    // FNV-1a over the cells.
    uint64_t hash = 14695981039346656037ull;
    auto add = [&hash](int32_t value) {
        hash ^= static_cast<uint32_t>(value);
        hash *= 1099511628211ull;
    };
    add(start.x);
    add(start.y);
    for (size_t i = 0; i < count; ++i) {
        add(targets[i].x);
        add(targets[i].y);
    }
    return static_cast<size_t>(hash % kSlots);
}

// The hash leaves out the roads, so a search repeated after a road change lands on its old slot,
// fails here and is then replaced by Keep. Target order counts too.
const WarRouteCache::Entry* WarRouteCache::Match(Roads roads, XY start, const XY* targets, size_t count) const {
    if (slots_.empty()) return nullptr;
    const Entry& entry = slots_[Slot(start, targets, count)];
    const bool same = entry.used && entry.roads == roads && entry.start == start && entry.targets.size() == count &&
                      std::equal(entry.targets.begin(), entry.targets.end(), targets);
    return same ? &entry : nullptr;
}

// An empty route is a valid answer, meaning nothing was reached; only null means unknown. The
// pointer holds until Keep reuses the slot.
const XYList* WarRouteCache::Find(Roads roads, XY start, const XY* targets, size_t count) const {
    const Entry* entry = Match(roads, start, targets, count);
    return entry ? &entry->route : nullptr;
}

void WarRouteCache::Keep(Roads roads, XY start, const XY* targets, size_t count, const XY* route, size_t length) {
    if (slots_.empty()) slots_.resize(kSlots);
    Entry& entry = slots_[Slot(start, targets, count)];
    entry.used = true;
    entry.roads = roads;
    entry.start = start;
    entry.targets.assign(targets, targets + count);
    entry.route.assign(route, route + length);
}
