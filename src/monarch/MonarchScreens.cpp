/*
 * Hooks the campaign into the main scene's services: how its scene is made, where messages go, and
 * what is cleared when the player is forgotten.
 */
#include "monarch/MonarchScreens.h"

#include "app/EventCode.h"
#include "monarch/MonarchManager.h"
#include "monarch/MonarchScene.h"
#include "rooms/Room_Hall.h"

void RegisterMonarchScreens(MainScene::Services& services) {
    services.scenes[EventCode::SwitchToMonarchScene] = [] { return MonarchScene::create(); };
    services.managers.push_back(
        [](unsigned short type, Sm_r& reader) { MonarchManager::Instance()->News(type, &reader); });
    // Wraps the callback registered before instead of replacing it, so that one still runs, and
    // runs first.
    services.forgetPlayer = [forget = services.forgetPlayer] {
        if (forget) forget();
        MonarchManager::Instance()->ForgetOwnHegemony();
    };
    Room_Hall::OwnHegemonyId() = [] { return MonarchManager::Instance()->ownHegemony.id; };
}
