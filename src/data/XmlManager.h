#pragma once
// XmlManager: the process-wide, read-only game data tables, loaded once at
// start-up from the twenty files under "xml/". Getters hand out pointers into
// the tables; they stay valid until Reset() (tests only) or process exit.

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/XmlLoadResult.h"
#include "data/XmlMapRecords.h"
#include "data/XmlUnitRecords.h"

class XmlFields;

class XmlManager {
public:
    static XmlManager* Instance();

    // Reads a whole data file by its relative name ("xml/text.xml"); false when
    // the file cannot be read.
    using FileReader = std::function<bool(const std::string& name, std::string& text)>;
    // Receives one line per record skipped for too few attributes.
    using ReportSink = std::function<void(const std::string& line)>;

    // The twenty data files in start-up order.
    static const std::vector<std::string>& StartupFiles();

    // Loads the twenty files in start-up order through `read`; stops at the
    // first file that is missing, malformed or lacks required records, and
    // returns a result naming it. Records are added to what is already held;
    // start-up loads each file once (tests Reset() first).
    XmlLoadResult LoadAll(const FileReader& read);
    // LoadAll from a folder that holds "xml/..." (for example "res").
    XmlLoadResult LoadFromFolder(const std::string& folder);
    // Loads one file's text by its relative name ("xml/hero.xml").
    XmlLoadResult LoadFromText(const std::string& name, const char* text);
    // Empties every table (tests load fixtures into a clean manager).
    void Reset();
    // Where skipped-record reports go; standard error by default, null restores it.
    void SetReportSink(ReportSink sink);

    // One loader per file: parses the NUL-terminated text and adds its records.
    // `fileName` only names the file in reports; it defaults to the shipped name.
    XmlLoadResult load_xmlTextData(const char* text, const char* fileName = "xml/text.xml");
    XmlLoadResult load_xmlCityData(const char* text, const char* fileName = "xml/city.xml");
    XmlLoadResult load_xmlCityNameData(const char* text, const char* fileName = "xml/cityName.xml");
    XmlLoadResult load_xmlSoldierData(const char* text, const char* fileName = "xml/soldier.xml");
    XmlLoadResult load_xmlWarMoneyData(const char* text, const char* fileName = "xml/warMoney.xml");
    XmlLoadResult load_xmlBuildingData(const char* text, const char* fileName = "xml/building.xml");
    XmlLoadResult load_xmlSpriteFrameData(const char* text,
                                          const char* fileName = "xml/spriteFrame.xml");
    XmlLoadResult load_xmlLevelData(const char* text, const char* fileName = "xml/level.xml");
    XmlLoadResult load_xmlMasterNameData(const char* text,
                                         const char* fileName = "xml/masterName.xml");
    XmlLoadResult load_xmlPatternlData(const char* text, const char* fileName = "xml/pattern.xml");
    XmlLoadResult load_xmlPatternLevelData(const char* text,
                                           const char* fileName = "xml/patternLevel.xml");
    XmlLoadResult load_xmlHeroData(const char* text, const char* fileName = "xml/hero.xml");
    XmlLoadResult load_xmlGuideData(const char* text, const char* fileName = "xml/guide.xml");
    XmlLoadResult load_xmlHelpData(const char* text, const char* fileName = "xml/help.xml");
    XmlLoadResult load_xmlTerritoryData(const char* text,
                                        const char* fileName = "xml/territory.xml");
    XmlLoadResult load_xmlTreasureSkillData(const char* text,
                                            const char* fileName = "xml/treasureSkill.xml");
    XmlLoadResult load_xmlVipData(const char* text, const char* fileName = "xml/vip.xml");
    XmlLoadResult load_xmlSamsaraSkillData(const char* text,
                                           const char* fileName = "xml/samsaraSkill.xml");
    XmlLoadResult load_xmlDisasterData(const char* text, const char* fileName = "xml/disaster.xml");
    XmlLoadResult load_xmlBuyPaymentData(const char* text,
                                         const char* fileName = "xml/buyPayment.xml");

    // Getters: null (or an empty text) for a key that is not in the table.
    std::string GetText(int id) const;
    const xmlCity* GetxmlCity(int kind) const;
    const xmlWarMoney* GetxmlWarMoney(int kind) const;
    const xmlPattern* GetxmlPattern(int id) const;
    const xmlPatternLevel* GetxmlPatternLevel(int id) const;
    const xmlTerritory* GetxmlTerritory(int id) const;
    const xmlDisaster* GetxmlDisaster(int position) const; // null outside the list
    // One running sum of disaster weights per disaster for `month`; `total` is
    // the last of them (0 for an empty list). `weights` is replaced.
    void GetxmlDisasterP(int month, std::vector<int>& weights, int& total) const;
    const xmlSoldier* GetXmlSoldier(int kind) const;
    const xmlBuilding* GetXmlBuilding(int kind) const;
    const xmlHero* GetXmlHero(int id) const;
    const xmlSamsaraSkill* GetxmlSamsaraSkill(int id) const;
    const xmlBuyPayment* GetxmlBuyPayment(int id) const;
    // These two add an empty record under a key that is missing and return it.
    xmlTreasureSkill* GetxmlTreasureSkill(int id);
    xmlVip* GetxmlVip(int grade);

    // The tables, walked directly in key or file order.
    const std::map<int, xmlText>& Texts() const { return m_text; }
    const std::map<int, xmlCity>& Cities() const { return m_city; }
    const std::map<int, std::vector<xmlCityName>>& CityNames() const { return m_cityName; }
    const std::map<int, xmlSoldier>& Soldiers() const { return m_soldier; }
    const std::map<int, xmlWarMoney>& WarMoneys() const { return m_warMoney; }
    const std::map<int, xmlBuilding>& Buildings() const { return m_building; }
    const std::vector<xmlSpriteFrame>& SpriteFrames() const { return m_spriteFrame; }
    const std::vector<xmlLevel>& Levels() const { return m_level; }
    const std::vector<xmlMasterName>& MasterNames() const { return m_masterName; }
    const std::map<int, xmlPattern>& Patterns() const { return m_pattern; }
    const std::map<int, xmlPatternLevel>& PatternLevels() const { return m_patternLevel; }
    const std::map<int, std::vector<xmlHelp>>& Helps() const { return m_help; }
    const std::vector<xmlGuide>& Guides() const { return m_guide; }
    const std::map<int, xmlHero>& Heroes() const { return m_hero; }
    const std::map<int, const xmlHero*>& HeroIndex() const { return m_heroIndex; }
    const std::vector<const xmlHero*>& NpcHeroPool() const { return m_npcHeroPool; }
    const std::map<int, xmlTerritory>& Territories() const { return m_territory; }
    const std::map<int, xmlTreasureSkill>& TreasureSkills() const { return m_treasureSkill; }
    const std::map<int, xmlVip>& Vips() const { return m_vip; }
    const std::map<int, xmlSamsaraSkill>& SamsaraSkills() const { return m_samsaraSkill; }
    const std::vector<xmlDisaster>& Disasters() const { return m_disaster; }
    const std::map<int, xmlBuyPayment>& BuyPayments() const { return m_buyPayment; }

private:
    XmlManager() = default;
    XmlManager(const XmlManager&) = delete;
    XmlManager& operator=(const XmlManager&) = delete;

    void Report(const std::string& line) const;
    // Reads the records of one file; short records are skipped and reported.
    XmlLoadResult ReadRecords(const char* text, const char* fileName, std::size_t fieldCount,
                              const std::function<void(XmlFields&)>& read) const;
    XmlLoadResult CheckRequiredRecords() const;

    ReportSink m_report;

    // Declared in start-up order; destroyed in reverse.
    std::map<int, xmlText> m_text;
    std::map<int, xmlCity> m_city;
    std::map<int, std::vector<xmlCityName>> m_cityName;
    std::map<int, xmlSoldier> m_soldier;
    std::map<int, xmlWarMoney> m_warMoney;
    std::map<int, xmlBuilding> m_building;
    std::vector<xmlSpriteFrame> m_spriteFrame;
    std::vector<xmlLevel> m_level;
    std::vector<xmlMasterName> m_masterName;
    std::map<int, xmlPattern> m_pattern;
    std::map<int, xmlPatternLevel> m_patternLevel;
    std::map<int, std::vector<xmlHelp>> m_help;
    std::vector<xmlGuide> m_guide;
    std::map<int, xmlHero> m_hero;
    std::map<int, const xmlHero*> m_heroIndex;
    std::vector<const xmlHero*> m_npcHeroPool;
    std::map<int, xmlTerritory> m_territory;
    std::map<int, xmlTreasureSkill> m_treasureSkill;
    std::map<int, xmlVip> m_vip;
    std::map<int, xmlSamsaraSkill> m_samsaraSkill;
    std::vector<xmlDisaster> m_disaster;
    std::map<int, xmlBuyPayment> m_buyPayment;
};
