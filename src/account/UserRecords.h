#pragma once
// Plain records of the player's account as the game server sends them.
// They are filled by UserManager::News and read by the screens.
#include <map>
#include <string>
#include <vector>

struct xmlTerritory;
struct xmlSamsaraSkill;
struct xmlTreasureSkill;
struct UserCorps;

// A treasure instance the player owns: an instance of a class treasure,
// possibly carried by one hero.
struct UserTreasure {
    int id = 0;
    int classTreasureId = 0;
    int heroId = 0;
};

struct UserTerritory {
    int id = 0;
    int value = 0;
    const xmlTerritory* territory = nullptr;
    UserCorps* corps = nullptr; // the corps holding it, or null
};

struct UserSamsara {
    int id = 0;
    int value = 0;       // not set by any message
    std::string quality; // colour "r,g,b"
    int level = 0;
    std::map<int, int> heroes; // hero id -> 0, used as a set
    int corpsId = 0;
    const xmlSamsaraSkill* skill = nullptr;
};

// Mail rewards: items separated by ';', each "kind,id,amount"
// (kind 0 money, 1 class treasure, 2 VIP).
struct UserMail {
    int id = 0;
    std::string rewards;
    std::string title;
    std::string text;
    std::string fourth;       // kept as received
    std::string deletionTime; // shown unchanged
};

// Reward amounts by kind, then by id.
using RewardTable = std::map<int, std::map<int, int>>;

struct UserSettlement {
    struct _Treasure {
        int state = 0; // below 1: not yet settled
        RewardTable rewards;
    };
    int value1 = 0;
    RewardTable totals;
    std::map<int, _Treasure> territories;
    int value2 = 0;
    int value3 = 0;

    void Empty() { *this = UserSettlement{}; }
};

struct ClassTreasureObject {
    int id = 0;
    int skillId = 0; // the id the skill was looked up with
    const xmlTreasureSkill* skill = nullptr;
    int creator = 0;
    std::string name;
    std::vector<int> territories;
    int code = 0;
    int grade = 0;

    bool IsTerritory(int territoryId) const;
};

// An offer in the samsara shop.
struct SellSamsaraObject {
    int id = 0;
    std::string quality; // colour "r,g,b"
    int endTime = 0;     // server seconds
    int sellerId = 0;
    std::string sellerName;
    std::map<int, int> heroes; // hero id -> 0, used as a set
    const xmlSamsaraSkill* skill = nullptr;
};

struct RankingsObject {
    int rank = 0; // 1-based position in its list
    int userId = 0;
    std::string name;
    int value = 0;
    int count = 0;
    int date = 0; // server seconds
};
