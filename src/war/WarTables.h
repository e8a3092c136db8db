// The war's window on the game data tables: every record the war reads goes
// through these lookups, so the rules never depend on how the tables are held.
// One set of tables serves any number of wars; it only reads, and stays valid
// while the data it was built from stays loaded.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/XmlManager.h"

class WarTables {
public:
    explicit WarTables(const XmlManager& xml) : xml_(&xml) {}

    const xmlCity* XmlCity(int32_t kind) const { return xml_->GetxmlCity(kind); }
    // The city-name list of a kind, or null when the kind has no names.
    const std::vector<xmlCityName>* XmlCityNames(int32_t kind) const;
    // Every kind's city-name list, by kind.
    const std::map<int, std::vector<xmlCityName>>& CityNames() const { return xml_->CityNames(); }
    const xmlWarMoney* XmlWarMoney(int32_t kind) const { return xml_->GetxmlWarMoney(kind); }
    const xmlBuilding* XmlBuilding(int32_t kind) const { return xml_->GetXmlBuilding(kind); }
    const xmlSoldier* XmlSoldier(int32_t kind) const { return xml_->GetXmlSoldier(kind); }
    const xmlHero* XmlHero(int32_t id) const { return xml_->GetXmlHero(id); }
    const xmlSamsaraSkill* XmlSamsaraSkill(int32_t id) const { return xml_->GetxmlSamsaraSkill(id); }
    const xmlPatternLevel* XmlPatternLevel(int32_t id) const { return xml_->GetxmlPatternLevel(id); }
    const xmlPattern* XmlPattern(int32_t id) const { return xml_->GetxmlPattern(id); }
    // The level-table entry at a position, or null past its end.
    const xmlLevel* XmlLevelAt(int32_t position) const;
    std::string XmlText(int32_t id) const { return xml_->GetText(id); }
    // The disaster at a position of the list, or null outside it.
    const xmlDisaster* XmlDisaster(int32_t position) const { return xml_->GetxmlDisaster(position); }
    // The running sums of the disaster weights of a month and their total.
    void DisasterWeights(int32_t month, std::vector<int>& weights, int& total) const {
        xml_->GetxmlDisasterP(month, weights, total);
    }
    // The heroes that computer powers draw their garrisons from, by position.
    const std::vector<const xmlHero*>& NpcHeroPool() const { return xml_->NpcHeroPool(); }

    // Resource kinds of category 1 are soldiers, of category 0 moneys; a kind
    // without a record is neither.
    bool IsSoldierKind(int32_t kind) const;
    bool IsMoneyKind(int32_t kind) const;

private:
    const XmlManager* xml_;
};
