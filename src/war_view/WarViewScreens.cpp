#include "war_view/WarViewScreens.h"

#include "app/EventCode.h"
#include "war_view/GameScene.h"
#include "war_view/UiScene_ArmyMove.h"
#include "war_view/WarDialogs.h"
#include "war_view/WarScriptSteps.h"

void RegisterWarViewScreens(MainScene::Services& services, std::optional<std::uint32_t> scenerySeed) {
    WarViewOptions options;
    options.scenerySeed = scenerySeed;
    services.scenes[EventCode::SwitchToGameScene] = [options] { return GameScene::create(options); };
    WarDialogs::Register(WarDialogs::ArmyMove, [] { return UiScene_ArmyMove::create(); });
    RegisterWarScriptSteps();
}
