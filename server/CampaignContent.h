// What the monarch campaign needs of the game data: the territories (their
// tier, neighbours, kind and five base values), the enemy levels of each
// power level (the computer powers a territory's garrison fields) and the
// VIP grades' territory bonuses. Filled from the data tables, or built in.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "data/XmlMapRecords.h"

class XmlManager;

namespace mfserver {

struct CampaignContent {
  std::map<int32_t, xmlTerritory> territories;
  std::map<int32_t, std::vector<int32_t>> enemyLevels;       // power level -> enemy levels
  std::map<int32_t, std::pair<int32_t, int32_t>> vipBonuses;  // VIP grade -> its two values

  const xmlTerritory* GetTerritory(int32_t id) const;
  // The enemy levels of a power level; empty for an unknown one.
  const std::vector<int32_t>& EnemyLevels(int32_t level) const;
  // The lowest tier of the map: the territories a new account starts with.
  int32_t FirstTier() const;

  static CampaignContent FromTables(const XmlManager& data);
  // Without data files: three territories in a row, levels 1 to 80 with one
  // enemy each.
  static CampaignContent Minimal();
};

}  // namespace mfserver
