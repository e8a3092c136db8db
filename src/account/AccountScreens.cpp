/*
 * Fills two entries of the scene table with factories, so each scene is built only when its event
 * asks for it.
 */
#include "account/AccountScreens.h"

#include "account/ConnectScene.h"
#include "account/LoginScene.h"
#include "app/EventCode.h"

void RegisterAccountScreens(MainScene::Services& services) {
    services.scenes[EventCode::SwitchToConnectScene] = [] { return ConnectScene::create(); };
    services.scenes[EventCode::SwitchToLoginScene] = [] { return LoginScene::create(); };
}
