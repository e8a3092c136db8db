#pragma once
// The dialogs the war map opens, by son kind. Each dialog family registers
// its factories from its own register function, so the map view opens a
// dialog by kind without naming its class:
//
//   WarDialogs::Register(WarDialogs::CityInterior, [] { return UiScene_CityInterior::create(); });
//
// A kind with no factory opens nothing; the map view says so in a tip.
#include <functional>
#include <memory>

class CommonBasisScene;

namespace WarDialogs {

enum Kind : int {
    CityInterior = 0,
    CityChange = 1,
    CityOutArmy0 = 2,
    CityAgent = 3,
    ArmyMove = 4,
    Battlefield = 5,
    End = 6,
    PowerInfo = 7,
};

using Factory = std::function<std::shared_ptr<CommonBasisScene>()>;

// Makes `make` the factory of `kind`, replacing any earlier one; a null
// factory removes the kind.
void Register(int kind, Factory make);
bool IsRegistered(int kind);
// A new dialog of that kind, or null when none is registered (or its
// factory fails).
std::shared_ptr<CommonBasisScene> Create(int kind);

} // namespace WarDialogs
