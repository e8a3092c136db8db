#include "app/ScreenTable.h"

#include "account/AccountScreens.h"
#include "account/WorldScreens.h"
#include "common_ui/CommonScreens.h"
#include "rooms/RoomScreens.h"
#include "war_view/WarViewScreens.h"

void RegisterScreens(MainScene::Services& services) {
    // The connect and login scenes (events 1 and 2).
    RegisterAccountScreens(services);
    // The room records among the data managers.
    RegisterRoomScreens(services);
    // The world menu (event 3) and its dialogs.
    RegisterWorldScreens(services);
    // The war scene (event 4) and the war map's dialogs.
    RegisterWarViewScreens(services);
    // The node menu, the rewards notice and the shop.
    RegisterCommonScreens(services);
    // The monarch scene (event 5) joins here as its screens land.
}
