#pragma once
// The client's copy of the player's account, filled from the game server's
// messages, and the account formulas the screens ask for.
#include <map>
#include <string>
#include <vector>

#include "account/UserObject.h"
#include "account/UserRecords.h"

class Sm_r;
struct xmlSamsaraSkill;

class UserManager {
public:
    static UserManager* Instance();

    // Back to the state of a fresh process (no player, no shop, no rankings).
    void Reset();

    // The logged-in player's record, or null before login.
    UserObject* Get();
    // Replaces any record under id by an empty one and returns it.
    UserObject* Add(int id);

    // Handles one server message whose type was already read; other types are ignored.
    void News(unsigned short type, Sm_r* reader);

    ClassTreasureObject* GetClassTreasure(int id);
    // The class treasure with its grade (one higher for its creator) and grade factor.
    ClassTreasureObject* GetClassTreasureQuality(int owner, int id, int& grade, float& factor);
    int GetBuyClassTreasureMoney(int skillId) const;
    static int GetBuyClassTreasureUMoney(int type, int n);

    SellSamsaraObject* GetSellSamsara(int id);
    int GetSamsaraBuyMoney(int endTime, int heroes);
    static int GetSamsaraEffect(int n);
    static int GetSamsaraQuality(int heroes);
    static std::string GetSamsaraTips(const xmlSamsaraSkill* skill, int n);

    int GetOwnUserId() const { return ownUserId; }
    void SetOwnUserId(int id) { ownUserId = id; }

    std::map<int, UserObject> users;
    std::map<int, ClassTreasureObject> classTreasures;
    std::map<int, std::vector<RankingsObject>> rankings; // ranking kind 0..4
    std::map<int, SellSamsaraObject> samsaraShop;

private:
    UserManager() = default;

    int ownUserId = 0;
};
