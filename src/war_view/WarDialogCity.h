// The city a command dialog stands for. A dialog keeps only the city's id and
// looks the city up afresh on every use, since the city may have been removed
// or changed hands while the dialog was open; a dialog whose city is gone
// shows and sends nothing.
#pragma once

#include <cstdint>

#include "app/CommonBasisScene.h"

class WarCity;
class WarObject;
class WarPower;

// The running war, or null.
WarObject* RunningWar();
// The player's own power in the running war, or null.
WarPower* OwnPower();
// The city when the player's own power holds it, else null.
WarCity* FindOwnCity(int32_t cityId);
// The city when the player's power or an ally of it holds it, else null.
WarCity* FindFriendlyCity(int32_t cityId);

// The base of the dialogs opened with (city id): the city commands and the
// two dispatch steps.
class WarCityDialog : public CommonBasisScene {
protected:
    // The city id the dialog was opened with, 0 without one.
    int32_t CityId() const;
};
