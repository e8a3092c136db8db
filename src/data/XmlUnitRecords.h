#pragma once
// Read-only records of the soldier, building, hero, treasure-skill,
// samsara-skill, VIP, payment, guide and help tables.

#include <map>
#include <string>
#include <vector>

// "xml/soldier.xml": one soldier kind.
struct xmlSoldier {
    int id = 0;
    std::string animation; // unit figure layout with its timeline
    std::string text3;
    std::string text4;
    std::string text5;
    int resource = 0; // war resource that counts soldiers of this kind
    std::string hitAnimation;
    int resupplyRate = 0;
};

// "xml/building.xml": one city building.
struct xmlBuilding {
    int id = 0;
    std::string name;
    std::string icon;
    std::map<int, int> cost; // only ever holds resource kind 0
    int product = 0;         // produced resource; above 9 a special building
};

// "xml/hero.xml": one hero.
struct xmlHero {
    int id = 0;
    std::string name;
    int listing = 0; // bit 2: computer hero pool, bit 1: hero index
    int value4 = 0;
    int value5 = 0;
    int value6 = 0;
    int type = 0;
    int quality = 0;
    int base0 = 0;
    int base1 = 0;
    int base2 = 0;
    int base3 = 0;
    int growth0 = 0;
    int growth1 = 0;
    int growth2 = 0;
    int growth3 = 0;
    std::vector<int> soldierKinds; // the two soldier kinds, in file order
    int value19 = 0;
    int value20 = 0;
    int groupCost = 0;
};

// "xml/treasureSkill.xml": one class-treasure skill.
struct xmlTreasureSkill {
    int id = 0;
    std::string name;
    std::string tips;  // description for grade 3
    std::string text4; // grade 2
    std::string text5; // grade 1
    std::string text6; // grade 0
    int value7 = 0;    // icon number
    int value8 = 0;    // effect kind
    int value9 = 0;    // effect amount
    int value10 = 0;
    int value11 = 0;
    int value12 = 0;
};

// "xml/samsaraSkill.xml": one samsara skill.
struct xmlSamsaraSkill {
    int id = 0;
    std::string name;
    int value3 = 0;
    int value4 = 0;
    int value5 = 0;
    std::string tips;
};

// "xml/vip.xml": one VIP grade.
struct xmlVip {
    int grade = 0;
    std::string name;
    int value3 = 0;
    int value4 = 0;
    std::map<int, int> reward; // money kind -> amount, at most one entry
};

// "xml/buyPayment.xml": one shop item.
struct xmlBuyPayment {
    int id = 0;
    std::string name;
    std::string text3;
    int price = 0;                              // whole currency units
    std::map<int, std::map<int, int>> contents; // [a][b] = c
    std::string text6;
    std::string text7;
};

// "xml/guide.xml": one guide entry, addressed by position.
struct xmlGuide {
    std::string name;
    std::string tips;
    std::string link;
};

// "xml/help.xml": one help page, grouped by type.
struct xmlHelp {
    int type = 0;
    std::string name;
    std::string icon;
    std::string content;
};
