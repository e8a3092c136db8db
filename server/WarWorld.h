// What the server's copies of the wars run on: the war's window on the game
// data tables and the presets of the map patterns, built once from the loaded
// data and shared, read only, by every war the server simulates. The data
// tables it was built from must stay loaded.
#pragma once

#include "data/XmlManager.h"
#include "war/CommonGame.h"
#include "war/WarTables.h"

namespace mfserver {

struct WarWorld {
  explicit WarWorld(const XmlManager& data) : tables(data) { presets.Init(data); }
  WarTables tables;
  CommonGame presets;
};

}  // namespace mfserver
