#pragma once
// Registers the war scene (switch event 4) and the war map's own dialog
// (the march panel, son kind 4). Every war map the scene opens draws its
// scenery from `scenerySeed` when one is given (script mode and pictures
// that must match), else from the device's own random source.
#include <cstdint>
#include <optional>

#include "app/MainScene.h"

void RegisterWarViewScreens(MainScene::Services& services, std::optional<std::uint32_t> scenerySeed = {});
