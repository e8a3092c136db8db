#include "app/ScreenTable.h"

#include "account/AccountScreens.h"
#include "account/CorpsScreens.h"
#include "account/WorldScreens.h"
#include "app/ClientFolders.h"
#include "app/WarRecorder.h"
#include "common_ui/CommonScreens.h"
#include "monarch/MonarchScreens.h"
#include "net/Sm_r.h"
#include "rooms/RoomScreens.h"
#include "war/session/WarManager.h"
#include "war_view/BattleScreens.h"
#include "war_view/CityDialogScreens.h"
#include "war_view/WarViewScreens.h"

#include <memory>

void RegisterScreens(MainScene::Services& services, std::optional<std::uint32_t> scenerySeed) {
    // Every war the player takes part in is recorded, before the war manager
    // handles its messages.
    auto recorder = std::make_shared<WarRecorder>([] { return ClientFolders::Replays(); },
                                                  [] { return WarManager::Instance()->GetUserId(); });
    services.managers.insert(services.managers.begin(),
                             [recorder](unsigned short type, Sm_r& reader) { recorder->News(type, reader); });
    // The war takes part in the server's desync check; a frame the server
    // finds different is written beside the recording, for the replay tool.
    WarManager::Instance()->SetDesyncHandler(
        [recorder](std::int32_t frame, const std::string& line) { recorder->WriteDesyncDump(frame, line); });
    // The connect and login scenes (events 1 and 2).
    RegisterAccountScreens(services);
    // The room records among the data managers.
    RegisterRoomScreens(services);
    // The world menu (event 3) and its dialogs.
    RegisterWorldScreens(services);
    // The corps and samsara screens of the world menu.
    RegisterCorpsScreens(services);
    // The war scene (event 4) and the war map's dialogs.
    RegisterWarViewScreens(services, scenerySeed);
    // The city command and army dispatch dialogs (war map kinds 0 to 3).
    RegisterCityDialogScreens();
    // The battle view and the end-of-war and power information screens.
    RegisterBattleScreens();
    // The node menu, the rewards notice and the shop.
    RegisterCommonScreens(services);
    // The monarch scene (event 5) and the hegemony records.
    RegisterMonarchScreens(services);
}
