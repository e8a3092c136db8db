// The few game data facts the server needs: the map patterns (how many power
// slots each team of a room has), the power levels a slot may take, the
// heroes (for the start of a new account and the attributes a player's heroes
// bring into a war), what the treasure skills do to those attributes, the
// VIP grades' prices, the territory ids class treasures are tied to and what
// the shop's items hold. Taken from the game's data tables (XmlManager), the
// same the client loads; a test fills the tables directly.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CampaignContent.h"

namespace mfserver {

struct WarWorld;

struct PatternInfo {
  int32_t id = 0;
  int32_t team0Slots = 0;
  int32_t team1Slots = 0;
  int32_t SideTotal() const { return team0Slots + team1Slots; }
};

struct HeroInfo {
  int32_t id = 0;
  bool indexed = false;  // in the hero index: a hero a player can own
  std::array<int16_t, 4> base{};
  int32_t groupCost = 0;
  int32_t type = 0;
  int32_t quality = 0;
};

// What a class treasure's skill does to the hero carrying it.
struct TreasureSkillInfo {
  int32_t kind = 0;    // effect kind
  int32_t amount = 0;  // effect amount
};

// A VIP grade as it is sold: its daily price in one money kind.
struct VipInfo {
  int32_t moneyKind = 0;
  int32_t dailyPrice = 0;
};

// One content of a shop item: kind 0 is money of kind `id`, 1 a class
// treasure, 2 VIP points; `amount` of it.
struct ShopContent {
  int32_t kind = 0, id = 0, amount = 0;
};

// A shop item (xml/buyPayment.xml): what buying it credits.
struct ShopItem {
  int32_t id = 0;
  std::vector<ShopContent> contents;  // by kind, then id
};

struct GameContent {
  std::map<int32_t, PatternInfo> patterns;
  std::map<int32_t, bool> patternLevels;  // level ids (value unused)
  std::map<int32_t, HeroInfo> heroes;
  std::map<int32_t, TreasureSkillInfo> treasureSkills;
  std::map<int32_t, bool> samsaraSkills;  // skill ids (value unused)
  std::map<int32_t, VipInfo> vips;        // by grade
  std::vector<int32_t> territoryIds;      // the territories of the monarch map, ascending
  std::map<int32_t, ShopItem> shopItems;
  // The names computer powers go by in a war, in the data's order.
  std::vector<std::string> computerNames;
  // What the server simulates its wars on; null without the data files, and
  // then no war is simulated (nor decided by its cities).
  std::shared_ptr<const WarWorld> war;
  CampaignContent campaign;  // the monarch campaign's territories and levels

  const PatternInfo* GetPattern(int32_t id) const;
  const HeroInfo* GetHero(int32_t id) const;
  const ShopItem* GetShopItem(int32_t id) const;
  // The skill's effect, or an empty one for an unknown id.
  TreasureSkillInfo GetTreasureSkill(int32_t id) const;
  // The summed group cost of the heroes; a hero without a record costs nothing.
  int32_t GroupCost(const std::vector<int32_t>& heroIds) const;
  bool HasLevel(int32_t id) const { return patternLevels.count(id) != 0; }
  // The level of a slot that has not been graded: the lowest level from 1 on
  // (level 0 is the neutral power's).
  int32_t DefaultLevel() const;
  bool HasSamsaraSkill(int32_t id) const { return samsaraSkills.count(id) != 0; }
  // The ids of the hero index (the heroes a player can own), ascending.
  std::vector<int32_t> IndexedHeroes() const;
  // The name of the computer power with this id: the names are taken in
  // turn by power id, so that the computers of one war differ while the list
  // lasts; "Computer <id>" without a list.
  std::string ComputerName(int32_t powerId) const;
  // The first count heroes of the hero index, in id order.
  std::vector<int32_t> StartHeroes(int count) const;

  // Loads the data files under dir (a folder holding "xml/...") through the
  // data tables and keeps what the server needs, the war world among it (the
  // tables stay loaded for it). False with the reason when the files cannot
  // be loaded.
  static bool Load(const std::string& dir, GameContent& out, std::string& problem);
  // A small built-in table for running without data files: one two-against-two
  // pattern (id 1), levels 1 to 80 and no hero records.
  static GameContent Minimal();
};

}  // namespace mfserver
