// Loaders of the text, city, resource, map-pattern, level, territory and
// disaster files.

#include <cstdint>

#include "data/XmlLists.h"
#include "data/XmlManager.h"
#include "data/XmlRecordReader.h"

namespace {

// Sums in 32-bit two's complement, so that out-of-range data wraps instead of
// overflowing.
int WrapAdd(int a, int b) {
    // Unsigned addition is defined modulo 2^32, while signed int overflow would be undefined
    // behaviour. For example, 2147483647 + 1 comes back as -2147483648.
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// Row-list placement of a pattern-level description row: flags 4, 2 and 1
// act as a bit set over the lists 4, 2 and 1; 0 or negative places nothing.
void SortPatternLevelRow(int flags, const std::string& row,
                         std::map<int, std::vector<std::string>>& tables) {
    // The tests run from the largest flag down, each subtracting what it used, so the remainder
    // decides the next list. With 5 the row goes to list 4, leaves 1, skips list 2 and ends in
    // list 1; with 6 it goes to lists 4 and 2. Anything from 7 up lands in all three.
    if (flags > 3) {
        tables[4].push_back(row);
        flags -= 4;
    }
    if (flags > 1) {
        tables[2].push_back(row);
        flags -= 2;
    }
    if (flags > 0) tables[1].push_back(row);
}

} // namespace

XmlLoadResult XmlManager::load_xmlTextData(const char* text, const char* fileName) {
    return ReadRecords(text, fileName, 2, [this](XmlFields& f) {
        xmlText record;
        // Attributes are matched by position, so the member pointers must follow the attribute
        // order of the file, here and in the other loaders.
        ReadFields(f, record, &xmlText::id, &xmlText::text);
        // A repeated id replaces the earlier text. The key is read before the contents move, since
        // std::move itself only casts.
        m_text[record.id] = std::move(record);
    });
}

XmlLoadResult XmlManager::load_xmlSpriteFrameData(const char* text, const char* fileName) {
    return ReadRecords(text, fileName, 2, [this](XmlFields& f) {
        xmlSpriteFrame record;
        ReadFields(f, record, &xmlSpriteFrame::frameName, &xmlSpriteFrame::imageFile);
        m_spriteFrame.push_back(std::move(record));
    });
}

XmlLoadResult XmlManager::load_xmlLevelData(const char* text, const char* fileName) {
    return ReadRecords(text, fileName, 2, [this](XmlFields& f) {
        xmlLevel record;
        ReadFields(f, record, &xmlLevel::level, &xmlLevel::exp);
        // Levels are looked up by position, so file order matters and the level number is not used
        // as a key.
        m_level.push_back(record);
    });
}

XmlLoadResult XmlManager::load_xmlMasterNameData(const char* text, const char* fileName) {
    return ReadRecords(text, fileName, 1,
                       [this](XmlFields& f) { m_masterName.push_back(xmlMasterName{f.Text()}); });
}

XmlLoadResult XmlManager::load_xmlCityData(const char* text, const char* fileName) {
    return ReadRecords(text, fileName, 12, [this](XmlFields& f) {
        xmlCity record;
        ReadFields(f, record, &xmlCity::id, &xmlCity::name, &xmlCity::text2, &xmlCity::text3,
                   &xmlCity::baseGrade, &xmlCity::recruitRate, &xmlCity::soldierRate100,
                   &xmlCity::soldierRate99, &xmlCity::buildRate0, &xmlCity::buildRate1,
                   &xmlCity::hasSoldier99, &xmlCity::selfRecruit);
        m_city[record.id] = std::move(record);
    });
}

XmlLoadResult XmlManager::load_xmlCityNameData(const char* text, const char* fileName) {
    return ReadRecords(text, fileName, 2, [this](XmlFields& f) {
        xmlCityName record;
        ReadFields(f, record, &xmlCityName::kind, &xmlCityName::name);
        // Names of the same kind collect in one list in file order; repeated names are kept.
        m_cityName[record.kind].push_back(std::move(record));
    });
}

XmlLoadResult XmlManager::load_xmlWarMoneyData(const char* text, const char* fileName) {
    return ReadRecords(text, fileName, 12, [this](XmlFields& f) {
        xmlWarMoney record;
        ReadFields(f, record, &xmlWarMoney::id, &xmlWarMoney::category, &xmlWarMoney::name,
                   &xmlWarMoney::icon, &xmlWarMoney::smallIcon);
        for (int pair = 0; pair < 3; ++pair) {
            // Both halves of a pair are read before the amount is tested, so an unused pair still
            // uses up its two attributes and yield stays the twelfth: 5 + 3 * 2 + 1.
            int kind = f.Int();
            int amount = f.Int();
            if (amount > 0) record.cost[kind] = amount;
        }
        record.yield = f.Int();
        // A repeated kind merges its costs: the new amounts win, earlier kinds stay.
        if (auto earlier = m_warMoney.find(record.id); earlier != m_warMoney.end())
            record.cost.insert(earlier->second.cost.begin(), earlier->second.cost.end());
        // This assignment replaces the stored record, so the merge has to come first. With an
        // earlier cost of {0: 100, 1: 5} and a new one of {0: 80}, insert skips the key already
        // present and the result is {0: 80, 1: 5}.
        m_warMoney[record.id] = std::move(record);
    });
}

XmlLoadResult XmlManager::load_xmlPatternlData(const char* text, const char* fileName) {
    return ReadRecords(text, fileName, 17, [this](XmlFields& f) {
        xmlPattern record;
        ReadFields(f, record, &xmlPattern::id, &xmlPattern::name, &xmlPattern::tips,
                   &xmlPattern::team0Slots, &xmlPattern::team1Slots, &xmlPattern::width,
                   &xmlPattern::height, &xmlPattern::mirrored, &xmlPattern::value9,
                   &xmlPattern::cityCount1, &xmlPattern::cityCount2, &xmlPattern::cityCount3,
                   &xmlPattern::value13, &xmlPattern::value14, &xmlPattern::value15,
                   &xmlPattern::value16, &xmlPattern::value17);
        record.sideTotal = WrapAdd(record.team0Slots, record.team1Slots);
        record.cityTotal =
            WrapAdd(WrapAdd(record.cityCount1, record.cityCount2), record.cityCount3);
        // Doubling comes after all three counts are summed: 3, 2 and 1 give 6, or 12 when
        // mirrored. value9 is not part of the total.
        if (record.mirrored != 0) record.cityTotal = WrapAdd(record.cityTotal, record.cityTotal);
        m_pattern[record.id] = std::move(record);
    });
}

XmlLoadResult XmlManager::load_xmlPatternLevelData(const char* text, const char* fileName) {
    return ReadRecords(text, fileName, 9, [this](XmlFields& f) {
        xmlPatternLevel record;
        ReadFields(f, record, &xmlPatternLevel::id, &xmlPatternLevel::name);
        // The range expression is evaluated once, so f.Raw() takes exactly one attribute however
        // many groups it holds. Groups with fewer than two parts are dropped.
        for (const std::vector<std::string>& group : XmlGroups(f.Raw())) {
            if (group.size() >= 2)
                SortPatternLevelRow(XmlToInt(group[0].c_str()), group[1], record.tables);
        }
        record.npcHeroCounts = XmlIntList(f.Raw());
        record.value5 = f.Int();
        for (const std::vector<std::string>& group : XmlGroups(f.Raw())) {
            if (group.size() >= 2)
                record.startResources[XmlToInt(group[0].c_str())] = XmlToInt(group[1].c_str());
        }
        record.value7 = f.Int();
        std::vector<int> eighth = XmlIntList(f.Raw());
        // The first number becomes value8 and the rest extraValues: 5, 7, 9 gives 5 and {7, 9}.
        // The check keeps front() and begin() + 1 valid; an empty list leaves value8 at 0.
        if (!eighth.empty()) {
            record.value8 = eighth.front();
            record.extraValues.assign(eighth.begin() + 1, eighth.end());
        }
        record.value9 = f.Int();
        m_patternLevel[record.id] = std::move(record);
    });
}

XmlLoadResult XmlManager::load_xmlTerritoryData(const char* text, const char* fileName) {
    return ReadRecords(text, fileName, 9, [this](XmlFields& f) {
        xmlTerritory record;
        ReadFields(f, record, &xmlTerritory::id, &xmlTerritory::name, &xmlTerritory::value3,
                   &xmlTerritory::value4);
        // The map serves as a set: the numbers are the keys, and a repeated one collapses into one
        // entry.
        for (int n : XmlIntList(f.Raw()))
            record.set5[n] = 0;
        for (int n : XmlIntList(f.Raw()))
            record.set6[n] = 0;
        record.value7 = f.Int();
        record.list8 = XmlIntList(f.Raw());
        record.list9 = XmlIntList(f.Raw());
        m_territory[record.id] = std::move(record);
    });
}

XmlLoadResult XmlManager::load_xmlDisasterData(const char* text, const char* fileName) {
    return ReadRecords(text, fileName, 6, [this](XmlFields& f) {
        xmlDisaster record;
        // Taken before the push, so it equals the position this record is about to get. A record
        // skipped for too few attributes takes no number, which keeps index and list position
        // equal.
        record.index = static_cast<int>(m_disaster.size());
        ReadFields(f, record, &xmlDisaster::name, &xmlDisaster::text2, &xmlDisaster::text3,
                   &xmlDisaster::strength, &xmlDisaster::baseWeight, &xmlDisaster::weightGrowth);
        m_disaster.push_back(std::move(record));
    });
}
