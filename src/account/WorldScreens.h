#pragma once
// Adds the world menu to the root layer's scene table (switch event 3) and
// its own son dialogs (the room hall, the settings, the guide, the class
// treasures, the mail box, the rankings and the VIP grades) to its son table.
#include "app/MainScene.h"

void RegisterWorldScreens(MainScene::Services& services);
