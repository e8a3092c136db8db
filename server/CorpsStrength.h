// What a corps brings into a room slot and into a war, computed from the
// owner's stored records with the formulas the player's own screens use: the
// heroes with their attributes changed by the treasures they carry, the sum
// of the heroes' group costs, the sum of their treasures' grade factors, and
// the samsara skill bound to the corps with its effect.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Database.h"
#include "GameContent.h"

namespace mfserver {

struct CorpsStrength {
  int32_t groupLevel = 0;
  int32_t treasureLevel = 0;
  int32_t samsaraSkillId = 0;
  int32_t samsaraEffect = 0;  // hundredths
  std::string samsaraQuality;
  // Hero id and its four attributes, in the corps's order.
  std::vector<std::pair<int32_t, std::vector<int16_t>>> heroes;
};

// The eleven attribute entries of one of the owner's heroes, changed by the
// treasure he carries; empty when the data does not know the hero.
std::vector<short> MeasureHero(const GameContent& content, const PlayerRecord& owner,
                               const std::map<int32_t, ClassTreasureRow>& classTreasures, int32_t heroId);

// The corps of the owner; an empty strength when he has no such corps.
// Heroes the owner does not hold, or that the data does not know, bring
// nothing.
CorpsStrength MeasureCorps(const GameContent& content, const PlayerRecord& owner,
                           const std::map<int32_t, ClassTreasureRow>& classTreasures, int32_t corpsId);

}  // namespace mfserver
