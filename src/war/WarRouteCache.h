// Routes already found under the current roads. The computer powers ask the
// same searches over and over (from the same city to the same enemy cities),
// and a route depends on nothing but the roads, its start and its targets,
// so a search made again under the same roads is a copy of the last answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "war/WarTypes.h"

class WarRouteCache {
public:
    // The roads a search ran on: their version (counted up at every change)
    // and the size of the map they lie on.
    struct Roads {
        uint32_t version = 0;
        int32_t width = 0;
        int32_t height = 0;
        bool operator==(const Roads&) const = default;
    };

    // The route of a search made under these roads, or null when it is not kept.
    const XYList* Find(Roads roads, XY start, const XY* targets, size_t count) const;
    // Keeps a search's route (in place of another search that fell on its slot).
    void Keep(Roads roads, XY start, const XY* targets, size_t count, const XY* route, size_t length);

private:
    struct Entry {
        bool used = false;
        Roads roads;
        XY start;
        std::vector<XY> targets;
        XYList route;
    };
    // Searches fall on a slot by a hash of what they ask; a slot keeps the
    // last one. On the largest map four times as many slots save 1 % more,
    // and a war's memory stays small (a server holds many).
    static constexpr size_t kSlots = 256;

    static size_t Slot(XY start, const XY* targets, size_t count);
    const Entry* Match(Roads roads, XY start, const XY* targets, size_t count) const;

    std::vector<Entry> slots_;
};
