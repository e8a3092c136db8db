#pragma once
// Plugs the shared dialogs into the root layer: the node menu above every
// scene, the rewards notice of message 111, and the shop behind the money
// strip's buy button.
#include "app/MainScene.h"

void RegisterCommonScreens(MainScene::Services& services);
