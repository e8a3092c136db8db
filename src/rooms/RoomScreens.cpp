/*
 * Hooks RoomManager into the scene's services.
 */
#include "rooms/RoomScreens.h"

#include "rooms/RoomManager.h"

void RegisterRoomScreens(MainScene::Services& services) {
    services.managers.push_back(
        [](unsigned short type, Sm_r& reader) { RoomManager::Instance()->News(type, &reader); });
    // The earlier callback is captured by copy and runs first, so hooks chain.
    services.forgetPlayer = [forget = services.forgetPlayer] {
        if (forget) forget();
        RoomManager::Instance()->LeaveAll();
    };
}
