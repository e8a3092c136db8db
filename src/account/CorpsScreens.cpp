/*
 * Files two factories in the world scene's shared son table under their kinds; registering builds
 * no screen, since each factory creates its own when called.
 */
#include "account/CorpsScreens.h"

#include "account/WorldScene.h"
#include "account/World_Corps.h"
#include "account/World_Samsara.h"

void RegisterCorpsScreens(MainScene::Services&) {
    SonTable& sons = WorldScene::Sons();
    sons.Set(static_cast<int>(WorldScene::_Son::Samsara), [] { return World_Samsara::create(); });
    sons.Set(static_cast<int>(WorldScene::_Son::Corps), [] { return World_Corps::create(); });
}
