#pragma once
// The monarch scene (switch event 5) and the hegemony records among the data
// managers; the room hall learns the player's own hegemony from them.
#include "app/MainScene.h"

void RegisterMonarchScreens(MainScene::Services& services);
