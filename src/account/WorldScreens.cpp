/*
 * Connects the world menu and its dialogs to the tables they are opened from. Only creators are
 * stored, so no screen is built until it is asked for, and each request builds a new one. It has
 * to run before the menu is used, because a button whose kind has no creator only shows a tip.
 */
#include "account/WorldScreens.h"

#include "account/WorldScene.h"
#include "account/World_ClassTreasure.h"
#include "account/World_Guide.h"
#include "account/World_Mail.h"
#include "account/World_Rankings.h"
#include "account/World_Sys.h"
#include "account/World_Vip.h"
#include "app/EventCode.h"
#include "rooms/Room_Hall.h"

void RegisterWorldScreens(MainScene::Services& services) {
    services.scenes[EventCode::SwitchToWorldScene] = [] { return WorldScene::create(); };
    // The table is a static shared by all world scenes, so one registration serves each later
    // menu.
    SonTable& sons = WorldScene::Sons();
    sons.Set(static_cast<int>(WorldScene::_Son::Room), [] { return Room_Hall::create(); });
    sons.Set(static_cast<int>(WorldScene::_Son::Sys), [] { return World_Sys::create(); });
    sons.Set(static_cast<int>(WorldScene::_Son::Guide), [] { return World_Guide::create(); });
    sons.Set(static_cast<int>(WorldScene::_Son::ClassTreasure), [] { return World_ClassTreasure::create(); });
    sons.Set(static_cast<int>(WorldScene::_Son::Mail), [] { return World_Mail::create(); });
    sons.Set(static_cast<int>(WorldScene::_Son::Rankings), [] { return World_Rankings::create(); });
    sons.Set(static_cast<int>(WorldScene::_Son::Vip), [] { return World_Vip::create(); });
}
