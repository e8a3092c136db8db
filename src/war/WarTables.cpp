/*
 * Looks up game data by kind or position and sorts resource kinds into soldiers and moneys; a
 * missing record gives null or false.
 */
#include "war/WarTables.h"

const std::vector<xmlCityName>* WarTables::XmlCityNames(int32_t kind) const {
    const auto& names = xml_->CityNames();
    auto found = names.find(kind);
    return found == names.end() ? nullptr : &found->second;
}

const xmlLevel* WarTables::XmlLevelAt(int32_t position) const {
    const auto& levels = xml_->Levels();
    // The sign test matters because the cast below would turn -1 into a huge index.
    if (position < 0 || position >= static_cast<int32_t>(levels.size())) return nullptr;
    return &levels[static_cast<size_t>(position)];
}

bool WarTables::IsSoldierKind(int32_t kind) const {
    const xmlWarMoney* money = XmlWarMoney(kind);
    return money && money->category == 1;
}

bool WarTables::IsMoneyKind(int32_t kind) const {
    const xmlWarMoney* money = XmlWarMoney(kind);
    return money && money->category == 0;
}
