/*
 * Gives WarDialogs one factory for each of these dialogs; registering builds no screen, because
 * create() runs only when a factory is called.
 */
#include "war_view/BattleScreens.h"

#include "war_view/UiScene_Battlefield.h"
#include "war_view/UiScene_End.h"
#include "war_view/UiScene_PowerInfo.h"
#include "war_view/WarDialogs.h"

void RegisterBattleScreens() {
    WarDialogs::Register(WarDialogs::Battlefield, [] { return UiScene_Battlefield::create(); });
    WarDialogs::Register(WarDialogs::End, [] { return UiScene_End::create(); });
    WarDialogs::Register(WarDialogs::PowerInfo, [] { return UiScene_PowerInfo::create(); });
}
