#pragma once
// The logged-in player's record: everything the game server tells about the
// account. Records point at each other (a corps at its heroes, a hero at its
// treasure), so a UserObject is never copied.
#include <map>
#include <string>

#include "account/UserCorps.h"
#include "account/UserDaily.h"
#include "account/UserHero.h"
#include "account/UserRecords.h"

struct UserObject {
    UserObject() = default;
    UserObject(const UserObject&) = delete;
    UserObject& operator=(const UserObject&) = delete;

    int userId = 0;
    std::string name;
    std::map<int, int> money;     // money kind -> amount
    std::map<int, int> vipExpiry; // VIP grade -> expiry, server seconds
    int accountGrade = 0;
    int accountFlag = 0;
    std::map<int, UserMail> mail;
    std::map<int, UserCorps> corps;
    std::map<int, UserHero> heroes;
    std::map<int, UserTreasure> treasures;
    std::map<int, UserTerritory> territories;
    std::map<int, int> samsaraCandidates; // hero id -> 0, used as a set
    std::map<int, UserSamsara> samsaras;
    UserDaily daily;
    int serverTime = 0;              // the server's clock when its record message was sent
    long long localTimeOfRecord = 0; // externGetTimeSec() when that message arrived
    int nextRefreshTime = 0;         // server seconds
    UserSettlement settlement;

    UserMail* GetMail(unsigned int id);
    UserCorps* GetCorps(unsigned int id);
    UserHero* GetHero(unsigned int id);
    UserTreasure* GetTreasure(unsigned int id);
    UserTerritory* GetTerritory(unsigned int id);
    UserSamsara* GetSamsara(unsigned int id);

    // Id of the hero carrying the treasure, or 0.
    int GetTreasureHero(int treasureId) const;
    // Id of the samsara skill bound to the corps, or 0.
    int GetSamsaraCorps(int corpsId) const;

    UserMail* AddMail(int id);
    UserCorps* AddCorps(int id);
    UserHero* AddHero(int id);
    UserTreasure* AddTreasure(int id);
    UserTerritory* AddTerritory(int id);
    UserSamsara* AddSamsara(int id);

    // The grade's value `which` (0 or 1) while the VIP grade has not expired, else 0.
    int IsGetVip(int grade, int which);

    // The server's clock now, estimated from the record message and the local clock.
    int GetServerTimeNow() const;
};
