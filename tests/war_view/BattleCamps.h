// Battles made on a running war through the war's own API: a camp (a
// founded city) raised on a road cell beside a hostile city opens a battle
// with it in the next frame.
#pragma once

#include <cstdint>
#include <optional>

#include "war/WarObject.h"

// A camp raised by a power beside a city, to fight it.
struct Camp {
    int32_t powerId = 2;
    int heroes = 3;          // taken from the power's first city, as many as it has
    int32_t soldiers = 6000; // of each of the two soldier resources
};

// A free road cell beside a city where a camp would fight it in the wanted
// orientation of the battle view (any when unset).
std::optional<XY> CampSite(WarObject& war, const WarCity& city, std::optional<bool> position);
// Raises the camp on a cell; returns its city id (0 when it was not raised).
int32_t RaiseCamp(WarObject& war, XY cell, const Camp& camp);
// The first city of a power, or null.
WarCity* FirstCityOf(WarObject& war, int32_t powerId);
