#pragma once
// Adds the connect and login scenes to the root layer's scene table.
#include "app/MainScene.h"

void RegisterAccountScreens(MainScene::Services& services);
