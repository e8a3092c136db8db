#include "app/ScreenTable.h"

#include "app/ExternTime.h"

void RegisterScreens(MainScene::Services& services) {
    services.clockSeconds = [] { return externGetTimeSec(); };
    // The connect, login, world, game and monarch scenes, the node menu, the
    // rewards dialog, the network pump and the player record join here.
}
