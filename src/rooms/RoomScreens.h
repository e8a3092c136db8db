#pragma once
// Adds the room records to the root layer's data managers: every server
// message reaches RoomManager before the screens, and losing the game
// server forgets the rooms with the player.
#include "app/MainScene.h"

void RegisterRoomScreens(MainScene::Services& services);
