#include "war_view/WarViewScreens.h"

#include <chrono>

#include "app/EventCode.h"
#include "war/session/WarManager.h"
#include "war_view/GameScene.h"
#include "war_view/UiScene_ArmyMove.h"
#include "war_view/WarDialogs.h"
#include "war_view/WarScriptSteps.h"

namespace {

// What one main-loop frame gives a catch-up: the screen keeps drawing at a
// good pace while most of the time goes to the war.
constexpr auto kCatchUpSlice = std::chrono::milliseconds(25);

} // namespace

void RegisterWarViewScreens(MainScene::Services& services, std::optional<std::uint32_t> scenerySeed) {
    WarViewOptions options;
    options.scenerySeed = scenerySeed;
    services.scenes[EventCode::SwitchToGameScene] = [options] { return GameScene::create(options); };
    // A war the player comes back to is caught up on a slice at a time, after
    // the network pump of each frame.
    services.pumpNetwork = [pump = services.pumpNetwork] {
        if (pump) pump();
        WarManager* wars = WarManager::Instance();
        if (!wars->IsCatchingUp()) return;
        const auto until = std::chrono::steady_clock::now() + kCatchUpSlice;
        wars->StepCatchUp([until] { return std::chrono::steady_clock::now() < until; });
    };
    WarDialogs::Register(WarDialogs::ArmyMove, [] { return UiScene_ArmyMove::create(); });
    RegisterWarScriptSteps();
}
