/*
 * Loads the game's data tables from XML text and answers lookups in them. LoadAll walks
 * kDataFiles, gets each file's text through a callback, hands it to that file's loader and stops
 * at the first failure; the required records are checked at the end. The getters return pointers
 * into the stored tables, so loading has to come first and such a pointer must not be kept across
 * Reset.
 */
#include "data/XmlManager.h"

#include <cstdint>
#include <iostream>

#include "app/ExternFile.h"
#include "data/XmlRecordReader.h"

namespace {

using Loader = XmlLoadResult (XmlManager::*)(const char* text, const char* fileName);

// The name serves three purposes: the path below the data folder, the key LoadFromText compares
// with, and the label in error messages. The loader is a member function and needs an XmlManager
// to be called on.
struct DataFile {
    const char* name;
    Loader load;
};

// The twenty files in start-up order with their loaders.
constexpr DataFile kDataFiles[] = {
    {"xml/text.xml", &XmlManager::load_xmlTextData},
    {"xml/city.xml", &XmlManager::load_xmlCityData},
    {"xml/cityName.xml", &XmlManager::load_xmlCityNameData},
    {"xml/soldier.xml", &XmlManager::load_xmlSoldierData},
    {"xml/warMoney.xml", &XmlManager::load_xmlWarMoneyData},
    {"xml/building.xml", &XmlManager::load_xmlBuildingData},
    {"xml/spriteFrame.xml", &XmlManager::load_xmlSpriteFrameData},
    {"xml/level.xml", &XmlManager::load_xmlLevelData},
    {"xml/masterName.xml", &XmlManager::load_xmlMasterNameData},
    {"xml/pattern.xml", &XmlManager::load_xmlPatternlData},
    {"xml/patternLevel.xml", &XmlManager::load_xmlPatternLevelData},
    {"xml/hero.xml", &XmlManager::load_xmlHeroData},
    {"xml/guide.xml", &XmlManager::load_xmlGuideData},
    {"xml/help.xml", &XmlManager::load_xmlHelpData},
    {"xml/territory.xml", &XmlManager::load_xmlTerritoryData},
    {"xml/treasureSkill.xml", &XmlManager::load_xmlTreasureSkillData},
    {"xml/vip.xml", &XmlManager::load_xmlVipData},
    {"xml/samsaraSkill.xml", &XmlManager::load_xmlSamsaraSkillData},
    {"xml/disaster.xml", &XmlManager::load_xmlDisasterData},
    {"xml/buyPayment.xml", &XmlManager::load_xmlBuyPaymentData},
};

// The war hero levels are capped at 28, each needing its own table entry.
constexpr std::size_t kMinLevelEntries = 28;

// A missing key gives null and adds nothing to the table. The pointer refers to the stored record,
// not to a copy.
template <typename Table> const typename Table::mapped_type* Find(const Table& table, int key) {
    auto it = table.find(key);
    return it != table.end() ? &it->second : nullptr;
}

} // namespace

// The instance is created on the first call and shared by all callers.
XmlManager* XmlManager::Instance() {
    static XmlManager instance;
    return &instance;
}

const std::vector<std::string>& XmlManager::StartupFiles() {
    // The lambda runs once, on the first call. The list is taken from kDataFiles, so a file added
    // there appears here in the same order.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const DataFile& file : kDataFiles)
            list.emplace_back(file.name);
        return list;
    }();
    return names;
}

// Loaders that ran before a failure are not undone, and Reset is not called here. After an error,
// some tables may therefore be filled and others not.
XmlLoadResult XmlManager::LoadAll(const FileReader& read) {
    std::string text;
    for (const DataFile& file : kDataFiles) {
        // The buffer is reused for each file; clearing it keeps a reader that appends from mixing
        // two files.
        text.clear();
        if (!read(file.name, text))
            return XmlLoadResult::Fail(std::string(file.name) + ": missing or unreadable");
        XmlLoadResult result = (this->*file.load)(text.c_str(), file.name);
        if (!result) return result;
    }
    // The required records can be checked only now, when every file has been loaded.
    return CheckRequiredRecords();
}

// With the folder "data", the first file is read from "data/xml/text.xml". The folder is added to
// an error message afterwards, because LoadAll knows only the relative names.
XmlLoadResult XmlManager::LoadFromFolder(const std::string& folder) {
    XmlLoadResult result = LoadAll(
        [&folder](const std::string& name, std::string& text) { return externReadWholeFile(folder + "/" + name, text); });
    if (!result) result.message += " (data folder \"" + folder + "\")";
    return result;
}

// The name must match exactly, including the "xml/" prefix. CheckRequiredRecords is not run, so a
// single table can be loaded without the others.
XmlLoadResult XmlManager::LoadFromText(const std::string& name, const char* text) {
    for (const DataFile& file : kDataFiles) {
        if (name == file.name) return (this->*file.load)(text, file.name);
    }
    return XmlLoadResult::Fail(name + ": not one of the game's data files");
}

// Only the first unmet requirement is reported, in the order of the tests below.
XmlLoadResult XmlManager::CheckRequiredRecords() const {
    if (m_disaster.empty())
        return XmlLoadResult::Fail("xml/disaster.xml: holds no disaster; at least one is required");
    if (m_patternLevel.count(0) == 0)
        return XmlLoadResult::Fail("xml/patternLevel.xml: level 0 is required");
    if (m_masterName.empty())
        return XmlLoadResult::Fail("xml/masterName.xml: holds no name; at least one is required");
    // The test counts entries: 27 fail and 28 pass.
    if (m_level.size() < kMinLevelEntries) {
        return XmlLoadResult::Fail("xml/level.xml: holds " + std::to_string(m_level.size()) +
                                   " levels; at least " + std::to_string(kMinLevelEntries) +
                                   " are required");
    }
    return XmlLoadResult::Ok();
}

// Each table is cleared by name, so a new one has to be added here as well. The report sink is not
// touched and stays in use after a reset. Record pointers handed out earlier become invalid.
void XmlManager::Reset() {
    m_text.clear();
    m_city.clear();
    m_cityName.clear();
    m_soldier.clear();
    m_warMoney.clear();
    m_building.clear();
    m_spriteFrame.clear();
    m_level.clear();
    m_masterName.clear();
    m_pattern.clear();
    m_patternLevel.clear();
    m_help.clear();
    m_guide.clear();
    m_heroIndex.clear();
    m_npcHeroPool.clear();
    m_hero.clear();
    m_territory.clear();
    m_treasureSkill.clear();
    m_vip.clear();
    m_samsaraSkill.clear();
    m_disaster.clear();
    m_buyPayment.clear();
}

void XmlManager::SetReportSink(ReportSink sink) {
    m_report = std::move(sink);
}

void XmlManager::Report(const std::string& line) const {
    // Without a sink, lines go to standard error; passing an empty sink to SetReportSink brings
    // that back.
    if (m_report) {
        m_report(line);
    } else {
        std::cerr << line << '\n';
    }
}

// Adds this manager's Report to the free function ReadXmlRecords, so whatever the reader reports
// reaches the same sink as other messages.
XmlLoadResult XmlManager::ReadRecords(const char* text, const char* fileName,
                                      std::size_t fieldCount,
                                      const std::function<void(XmlFields&)>& read) const {
    return ReadXmlRecords(text, fileName, fieldCount, read,
                          [this](const std::string& line) { Report(line); });
}

// The text is returned by value, so an unknown id can give an empty string where the record
// getters give null.
std::string XmlManager::GetText(int id) const {
    const xmlText* record = Find(m_text, id);
    return record != nullptr ? record->text : std::string();
}

// This getter and the ones below it, down to GetxmlBuyPayment, return null for an unknown key, so
// the result must be tested before use.
const xmlCity* XmlManager::GetxmlCity(int kind) const {
    return Find(m_city, kind);
}
const xmlWarMoney* XmlManager::GetxmlWarMoney(int kind) const {
    return Find(m_warMoney, kind);
}
const xmlPattern* XmlManager::GetxmlPattern(int id) const {
    return Find(m_pattern, id);
}
const xmlPatternLevel* XmlManager::GetxmlPatternLevel(int id) const {
    return Find(m_patternLevel, id);
}
const xmlTerritory* XmlManager::GetxmlTerritory(int id) const {
    return Find(m_territory, id);
}
const xmlSoldier* XmlManager::GetXmlSoldier(int kind) const {
    return Find(m_soldier, kind);
}
const xmlBuilding* XmlManager::GetXmlBuilding(int kind) const {
    return Find(m_building, kind);
}
const xmlHero* XmlManager::GetXmlHero(int id) const {
    return Find(m_hero, id);
}
const xmlSamsaraSkill* XmlManager::GetxmlSamsaraSkill(int id) const {
    return Find(m_samsaraSkill, id);
}
const xmlBuyPayment* XmlManager::GetxmlBuyPayment(int id) const {
    return Find(m_buyPayment, id);
}

// The argument is a place in the list, counted from 0, and not an id. A negative place is refused
// before the cast to an unsigned type.
const xmlDisaster* XmlManager::GetxmlDisaster(int position) const {
    if (position < 0 || static_cast<std::size_t>(position) >= m_disaster.size()) return nullptr;
    return &m_disaster[static_cast<std::size_t>(position)];
}

// The vector receives running sums, not single weights, and its places match those of
// GetxmlDisaster. With base 10 and growth 2, then base 5 and growth 0, month 3 gives 16 and 21,
// and the total is 21. An empty table gives an empty vector and a total of 0.
void XmlManager::GetxmlDisasterP(int month, std::vector<int>& weights, int& total) const {
    // 32-bit two's complement throughout, so extreme data wraps the same way
    // on every client instead of overflowing.
    weights.clear();
    std::uint32_t sum = 0;
    for (const xmlDisaster& disaster : m_disaster) {
        sum +=
            static_cast<std::uint32_t>(disaster.baseWeight) +
            static_cast<std::uint32_t>(month) * static_cast<std::uint32_t>(disaster.weightGrowth);
        weights.push_back(static_cast<int>(sum));
    }
    total = static_cast<int>(sum);
}

// Unlike the getters above, operator[] adds a default record for an unknown id. The result is
// therefore never null, does not tell whether the file held the id, and lets the caller change the
// stored record.
xmlTreasureSkill* XmlManager::GetxmlTreasureSkill(int id) {
    return &m_treasureSkill[id];
}
// An unknown grade is added in the same way and stays in the table until Reset.
xmlVip* XmlManager::GetxmlVip(int grade) {
    return &m_vip[grade];
}
