#pragma once
// Fills the root layer's services with the program's screens: the scenes of
// the switch events, the node menu, the rewards dialog, the network pump and
// the player record. Each screen area adds its entries here as it lands.
// `scenerySeed` fixes the war map's scenery (marchfold --scenery-seed).

#include <cstdint>
#include <optional>

#include "app/MainScene.h"

void RegisterScreens(MainScene::Services& services, std::optional<std::uint32_t> scenerySeed = {});
