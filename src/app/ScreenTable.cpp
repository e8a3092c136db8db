#include "app/ScreenTable.h"

#include "account/AccountScreens.h"
#include "app/ClientFolders.h"
#include "app/WarRecorder.h"
#include "net/Sm_r.h"
#include "war/session/WarManager.h"
#include "war_view/WarViewScreens.h"

#include <memory>

void RegisterScreens(MainScene::Services& services) {
    // Every war the player takes part in is recorded, before the war manager
    // handles its messages.
    auto recorder = std::make_shared<WarRecorder>([] { return ClientFolders::Replays(); },
                                                  [] { return WarManager::Instance()->GetUserId(); });
    services.managers.insert(services.managers.begin(),
                             [recorder](unsigned short type, Sm_r& reader) { recorder->News(type, reader); });
    // The connect and login scenes (events 1 and 2).
    RegisterAccountScreens(services);
    // The war scene (event 4) and the war map's dialogs.
    RegisterWarViewScreens(services);
    // The world and monarch scenes (events 3 and 5), the node menu and the
    // rewards dialog join here as their screens land.
}
