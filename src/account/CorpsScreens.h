#pragma once
// Adds the samsara screen (son kind 5) and the corps screen (son kind 6) to
// the world menu's son table.
#include "app/MainScene.h"

void RegisterCorpsScreens(MainScene::Services& services);
