#pragma once
// Read-only records of the text, sprite-frame, level, master-name, city,
// city-name, war-money, pattern, pattern-level, territory and disaster tables.
// Plain data: XmlManager fills them once at start-up and hands out pointers.

#include <map>
#include <string>
#include <vector>

// "xml/text.xml": one display text, keyed by its id.
struct xmlText {
    int id = 0;
    std::string text; // may hold printf-style placeholders that callers fill
};

// "xml/spriteFrame.xml": a frame registered in the sprite-frame cache at start-up.
struct xmlSpriteFrame {
    std::string frameName;
    std::string imageFile;
};

// "xml/level.xml": hero level table, looked up by position.
struct xmlLevel {
    int level = 0; // informative only
    int exp = 0;   // experience from the level at this position to the next
};

// "xml/masterName.xml": a suggested player name.
struct xmlMasterName {
    std::string name;
};

// "xml/city.xml": one city kind.
struct xmlCity {
    int id = 0;
    std::string name;
    std::string text2;
    std::string text3;
    int baseGrade = 0;
    int recruitRate = 0;
    int soldierRate100 = 0;
    int soldierRate99 = 0;
    int buildRate0 = 0;
    int buildRate1 = 0;
    int hasSoldier99 = 0;
    int selfRecruit = 0;
};

// "xml/cityName.xml": one name of the pool of a city kind.
struct xmlCityName {
    int kind = 0;
    std::string name;
};

// "xml/warMoney.xml": one war resource kind (money or soldiers).
struct xmlWarMoney {
    int id = 0;
    int category = 0; // 0 money, 1 soldiers
    std::string name;
    std::string icon;
    std::string smallIcon;
    std::map<int, int> cost; // resource kind -> amount; only positive amounts
    int yield = 0;
};

// "xml/pattern.xml": one map pattern.
struct xmlPattern {
    int id = 0;
    std::string name;
    std::string tips;
    int team0Slots = 0;
    int team1Slots = 0;
    int width = 0;
    int height = 0;
    int mirrored = 0;
    int value9 = 0; // link cities of a mirrored map
    int cityCount1 = 0;
    int cityCount2 = 0;
    int cityCount3 = 0;
    int value13 = 0; // special-building pairs
    int value14 = 0;
    int value15 = 0;
    int value16 = 0;
    int value17 = 0;
    // Computed after reading.
    int sideTotal = 0; // team0Slots + team1Slots
    int cityTotal = 0; // cityCount1..3 summed, doubled when mirrored
};

// "xml/patternLevel.xml": one power level.
struct xmlPatternLevel {
    int id = 0;
    std::string name;
    std::map<int, std::vector<std::string>> tables; // row list 1, 2 or 4 -> rows
    std::vector<int> npcHeroCounts;
    int value5 = 0;                    // experience given to each hero at war start
    std::map<int, int> startResources; // resource kind -> amount
    int value7 = 0;
    int value8 = 0;
    std::vector<int> extraValues;
    int value9 = 0;
};

// "xml/territory.xml": one territory of the monarch campaign.
struct xmlTerritory {
    int id = 0;
    std::string name;
    int value3 = 0;
    int value4 = 0;
    std::map<int, int> set5; // number -> 0
    std::map<int, int> set6; // territories whose roads are highlighted
    int value7 = 0;          // territory kind
    std::vector<int> list8;
    std::vector<int> list9;
};

// "xml/disaster.xml": one disaster kind, addressed by its position.
struct xmlDisaster {
    int index = 0; // position in the file, from 0
    std::string name;
    std::string text2;
    std::string text3;
    int strength = 0;
    int baseWeight = 0;
    int weightGrowth = 0; // weight added per elapsed month
};
