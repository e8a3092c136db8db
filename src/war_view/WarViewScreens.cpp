#include "war_view/WarViewScreens.h"

#include "app/EventCode.h"
#include "war_view/GameScene.h"
#include "war_view/UiScene_ArmyMove.h"
#include "war_view/WarDialogs.h"
#include "war_view/WarScriptSteps.h"

void RegisterWarViewScreens(MainScene::Services& services) {
    services.scenes[EventCode::SwitchToGameScene] = [] { return GameScene::create(); };
    WarDialogs::Register(WarDialogs::ArmyMove, [] { return UiScene_ArmyMove::create(); });
    RegisterWarScriptSteps();
}
