/*
 * Lookups over the server's game data, and the two ways to fill it: from the data files or from a
 * small built-in table. Loading goes through the shared XmlManager and copies the needed facts
 * into ordered maps, which is why the id lists come out ascending. The lookups by id return null
 * or an empty value for an unknown id, so callers can pass ids sent by a client.
 */
#include "GameContent.h"

#include "WarWorld.h"
#include "data/XmlManager.h"

namespace mfserver {

const PatternInfo* GameContent::GetPattern(int32_t id) const {
  auto it = patterns.find(id);
  return it == patterns.end() ? nullptr : &it->second;
}

const HeroInfo* GameContent::GetHero(int32_t id) const {
  auto it = heroes.find(id);
  return it == heroes.end() ? nullptr : &it->second;
}

const ShopItem* GameContent::GetShopItem(int32_t id) const {
  auto it = shopItems.find(id);
  return it == shopItems.end() ? nullptr : &it->second;
}

TreasureSkillInfo GameContent::GetTreasureSkill(int32_t id) const {
  auto it = treasureSkills.find(id);
  return it == treasureSkills.end() ? TreasureSkillInfo{} : it->second;
}

int32_t GameContent::GroupCost(const std::vector<int32_t>& heroIds) const {
  int32_t cost = 0;
  for (int32_t id : heroIds)
    if (const HeroInfo* h = GetHero(id)) cost += h->groupCost;
  return cost;
}

// With levels 0, 1 and 2 the answer is 1. With level 0 alone it is 0, and an empty table gives 1.
int32_t GameContent::DefaultLevel() const {
  auto it = patternLevels.lower_bound(1);
  if (it != patternLevels.end()) return it->first;
  return patternLevels.empty() ? 1 : patternLevels.begin()->first;
}

std::vector<int32_t> GameContent::IndexedHeroes() const {
  std::vector<int32_t> ids;
  for (const auto& [id, hero] : heroes)
    if (hero.indexed) ids.push_back(id);
  return ids;
}

std::vector<int32_t> GameContent::StartHeroes(int count) const {
  std::vector<int32_t> ids;
  for (const auto& [id, hero] : heroes) {
    if (static_cast<int>(ids.size()) >= count) break;
    if (hero.indexed) ids.push_back(id);
  }
  return ids;
}

bool GameContent::Load(const std::string& dir, GameContent& out, std::string& problem) {
  XmlManager* data = XmlManager::Instance();
  // The manager is a single shared instance, so rows of an earlier load are cleared before new
  // ones come in.
  data->Reset();
  XmlLoadResult result = data->LoadFromFolder(dir);
  if (!result) {
    problem = result.message;
    return false;
  }
  // Everything is gathered in a local value and moved to out at the end, so a failed load leaves
  // out as it was.
  GameContent c;
  for (const auto& [id, p] : data->Patterns()) c.patterns[id] = PatternInfo{id, p.team0Slots, p.team1Slots};
  for (const auto& [id, level] : data->PatternLevels()) c.patternLevels[id] = true;
  for (const auto& [id, h] : data->Heroes()) {
    HeroInfo info;
    info.id = id;
    info.indexed = data->HeroIndex().count(id) != 0;
    info.type = h.type;
    info.quality = h.quality;
    info.base = {static_cast<int16_t>(h.base0), static_cast<int16_t>(h.base1), static_cast<int16_t>(h.base2),
                 static_cast<int16_t>(h.base3)};
    info.groupCost = h.groupCost;
    c.heroes[id] = info;
  }
  for (const auto& [id, skill] : data->TreasureSkills()) c.treasureSkills[id] = TreasureSkillInfo{skill.value8, skill.value9};
  for (const auto& [id, skill] : data->SamsaraSkills()) c.samsaraSkills[id] = true;
  // A grade is kept when it has exactly one price entry, because VipInfo holds a single money
  // kind. Other grades stay out of vips.
  for (const auto& [grade, vip] : data->Vips())
    if (vip.reward.size() == 1) c.vips[grade] = VipInfo{vip.reward.begin()->first, vip.reward.begin()->second};
  for (const auto& [id, territory] : data->Territories()) c.territoryIds.push_back(id);
  c.war = std::make_shared<const WarWorld>(*data);
  for (const auto& [id, item] : data->BuyPayments()) {
    ShopItem& shop = c.shopItems[id];
    shop.id = id;
    for (const auto& [kind, byId] : item.contents)
      for (const auto& [what, amount] : byId) shop.contents.push_back(ShopContent{kind, what, amount});
  }
  for (const xmlMasterName& name : data->MasterNames()) c.computerNames.push_back(name.name);
  c.campaign = CampaignContent::FromTables(*data);
  out = std::move(c);
  return true;
}

std::string GameContent::ComputerName(int32_t powerId) const {
  if (computerNames.empty() || powerId < 1) return "Computer " + std::to_string(powerId);
  // Power ids start at 1. With three names, powers 1, 2 and 3 take them in order and power 4 gets
  // the first again.
  return computerNames[static_cast<size_t>(powerId - 1) % computerNames.size()];
}

// The war pointer stays null and the hero, shop and VIP tables stay empty, so lookups in them find
// nothing.
GameContent GameContent::Minimal() {
  GameContent c;
  c.patterns[1] = PatternInfo{1, 2, 2};
  for (int32_t level = 1; level <= 80; ++level) c.patternLevels[level] = true;
  c.campaign = CampaignContent::Minimal();
  return c;
}

}  // namespace mfserver
