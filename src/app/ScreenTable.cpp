#include "app/ScreenTable.h"

#include "account/AccountScreens.h"

void RegisterScreens(MainScene::Services& services) {
    // The connect and login scenes (events 1 and 2).
    RegisterAccountScreens(services);
    // The world, game and monarch scenes (events 3 to 5), the node menu and
    // the rewards dialog join here as their screens land.
}
