#pragma once
// Adds the world menu to the root layer's scene table (switch event 3) and
// its own son dialogs (the room hall, the settings and the guide) to its
// son table.
#include "app/MainScene.h"

void RegisterWorldScreens(MainScene::Services& services);
