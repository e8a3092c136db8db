#pragma once
// Registers the war scene (switch event 4) and the war map's own dialog
// (the march panel, son kind 4).
#include "app/MainScene.h"

void RegisterWarViewScreens(MainScene::Services& services);
