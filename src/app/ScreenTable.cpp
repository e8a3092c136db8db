#include "app/ScreenTable.h"

#include "account/AccountScreens.h"
#include "war_view/CityDialogScreens.h"
#include "war_view/WarViewScreens.h"

void RegisterScreens(MainScene::Services& services) {
    // The connect and login scenes (events 1 and 2).
    RegisterAccountScreens(services);
    // The war scene (event 4) and the war map's dialogs.
    RegisterWarViewScreens(services);
    // The city command and army dispatch dialogs (war map kinds 0 to 3).
    RegisterCityDialogScreens();
    // The world and monarch scenes (events 3 and 5), the node menu and the
    // rewards dialog join here as their screens land.
}
