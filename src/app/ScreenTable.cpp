#include "app/ScreenTable.h"

void RegisterScreens(MainScene::Services& services) {
    (void)services;
    // The connect, login, world, game and monarch scenes (events 1 to 5), the
    // node menu and the rewards dialog join here as their screens land.
}
