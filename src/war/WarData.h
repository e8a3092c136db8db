// The war's window on the game data tables: every record the war reads goes
// through these lookups, so the rules never depend on how the tables are held.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/XmlManager.h"

namespace war {

const xmlCity* XmlCity(int32_t kind);
// The city-name list of a kind, or null when the kind has no names.
const std::vector<xmlCityName>* XmlCityNames(int32_t kind);
const xmlWarMoney* XmlWarMoney(int32_t kind);
const xmlBuilding* XmlBuilding(int32_t kind);
const xmlSoldier* XmlSoldier(int32_t kind);
const xmlHero* XmlHero(int32_t id);
const xmlSamsaraSkill* XmlSamsaraSkill(int32_t id);
const xmlPatternLevel* XmlPatternLevel(int32_t id);
const xmlPattern* XmlPattern(int32_t id);
// The level-table entry at a position, or null past its end.
const xmlLevel* XmlLevelAt(int32_t position);
std::string XmlText(int32_t id);

// Resource kinds of category 1 are soldiers, of category 0 moneys; a kind
// without a record is neither.
bool IsSoldierKind(int32_t kind);
bool IsMoneyKind(int32_t kind);

}  // namespace war
