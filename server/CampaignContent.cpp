/*
 * Holds the campaign's territories, enemy levels and VIP bonuses, either copied from the loaded
 * XML tables or built as a small fixed set. Lookups answer an unknown id with null or an empty
 * list.
 */
#include "CampaignContent.h"

#include <climits>

#include "data/XmlManager.h"

namespace mfserver {

const xmlTerritory* CampaignContent::GetTerritory(int32_t id) const {
  auto it = territories.find(id);
  return it == territories.end() ? nullptr : &it->second;
}

// The empty list is static because a reference to it is returned.
const std::vector<int32_t>& CampaignContent::EnemyLevels(int32_t level) const {
  static const std::vector<int32_t> kNone;
  auto it = enemyLevels.find(level);
  return it == enemyLevels.end() ? kNone : it->second;
}

// Without territories the result is INT32_MAX.
int32_t CampaignContent::FirstTier() const {
  int32_t tier = INT32_MAX;
  for (const auto& [id, t] : territories) tier = std::min(tier, t.value3);
  return tier;
}

CampaignContent CampaignContent::FromTables(const XmlManager& data) {
  CampaignContent c;
  c.territories = data.Territories();
  for (const auto& [id, level] : data.PatternLevels()) c.enemyLevels[id] = level.extraValues;
  for (const auto& [grade, vip] : data.Vips()) c.vipBonuses[grade] = {vip.value3, vip.value4};
  return c;
}

CampaignContent CampaignContent::Minimal() {
  CampaignContent c;
  for (int32_t id = 1; id <= 3; ++id) {
    xmlTerritory& t = c.territories[id];
    t.id = id;
    t.name = "Territory " + std::to_string(id);
    t.value3 = id;  // one tier each
    // The keys link the territories in a row: 1 gets 2, 2 gets 1 and 3, 3 gets 2.
    if (id > 1) t.set5[id - 1] = 0;
    if (id < 3) t.set5[id + 1] = 0;
    t.set6 = t.set5;
    t.list8 = {2 * id, 1000 * id, 30, 300, 10};
  }
  for (int32_t level = 1; level <= 80; ++level) c.enemyLevels[level] = {level};
  return c;
}

}  // namespace mfserver
