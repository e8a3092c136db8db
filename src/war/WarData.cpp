/*
 * Forwards each lookup to the shared XmlManager and adds small rules on top: a bounds check for
 * levels, a null for kinds without city names, and category tests for resource kinds.
 */
#include "war/WarData.h"

namespace war {

namespace {
// Fetches the instance anew on each call and dereferences it unchecked, so the manager must exist
// before any lookup.
const XmlManager& Tables() { return *XmlManager::Instance(); }
}  // namespace

const xmlCity* XmlCity(int32_t kind) { return Tables().GetxmlCity(kind); }

const std::vector<xmlCityName>* XmlCityNames(int32_t kind) {
    const auto& names = Tables().CityNames();
    auto found = names.find(kind);
    // The pointer leads into the manager's own table, so it must not outlive a change to that
    // table.
    return found == names.end() ? nullptr : &found->second;
}

const xmlWarMoney* XmlWarMoney(int32_t kind) { return Tables().GetxmlWarMoney(kind); }
const xmlBuilding* XmlBuilding(int32_t kind) { return Tables().GetXmlBuilding(kind); }
const xmlSoldier* XmlSoldier(int32_t kind) { return Tables().GetXmlSoldier(kind); }
const xmlHero* XmlHero(int32_t id) { return Tables().GetXmlHero(id); }
const xmlSamsaraSkill* XmlSamsaraSkill(int32_t id) { return Tables().GetxmlSamsaraSkill(id); }
const xmlPatternLevel* XmlPatternLevel(int32_t id) { return Tables().GetxmlPatternLevel(id); }
const xmlPattern* XmlPattern(int32_t id) { return Tables().GetxmlPattern(id); }

const xmlLevel* XmlLevelAt(int32_t position) {
    const auto& levels = Tables().Levels();
    // With 10 levels, positions 0 to 9 are valid and 10 gives null.
    if (position < 0 || position >= static_cast<int32_t>(levels.size())) return nullptr;
    return &levels[static_cast<size_t>(position)];
}

std::string XmlText(int32_t id) { return Tables().GetText(id); }

bool IsSoldierKind(int32_t kind) {
    const xmlWarMoney* money = XmlWarMoney(kind);
    return money && money->category == 1;
}

bool IsMoneyKind(int32_t kind) {
    const xmlWarMoney* money = XmlWarMoney(kind);
    return money && money->category == 0;
}

}  // namespace war
