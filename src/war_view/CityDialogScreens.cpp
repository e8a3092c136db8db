/*
 * Ties each city dialog's number to a function that creates its screen on demand, so the
 * registration has to run before WarDialogs is asked for one of them.
 */
#include "war_view/CityDialogScreens.h"

#include "war_view/UiScene_CityAgent.h"
#include "war_view/UiScene_CityChange.h"
#include "war_view/UiScene_CityInterior.h"
#include "war_view/UiScene_CityOutArmy0.h"
#include "war_view/WarDialogs.h"

void RegisterCityDialogScreens() {
    WarDialogs::Register(WarDialogs::CityInterior, [] { return UiScene_CityInterior::create(); });
    WarDialogs::Register(WarDialogs::CityChange, [] { return UiScene_CityChange::create(); });
    WarDialogs::Register(WarDialogs::CityOutArmy0, [] { return UiScene_CityOutArmy0::create(); });
    WarDialogs::Register(WarDialogs::CityAgent, [] { return UiScene_CityAgent::create(); });
}
