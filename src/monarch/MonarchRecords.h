#pragma once
// The client's records of the hegemonies: one hegemony (MonarchObject) and
// one member of the player's own (MonarchUser), as messages 166 to 173 fill
// them. A member's standing is that of his latest daily entry.
#include <map>
#include <string>
#include <vector>

#include "account/UserDaily.h"
#include "account/UserObject.h"
#include "monarch/MonarchWire.h"

// The level, force and interior a member or applicant shows.
struct MemberStanding {
    static constexpr int kDefaultLevel = 100;

    int level = kDefaultLevel;
    int force = 0;
    int interior = 0;
};

// From the latest daily entry; level 100, force and interior 0 without one.
MemberStanding CurrentStanding(const UserDaily& daily);

struct MonarchUser {
    int id = 0;
    std::string name;
    UserDaily daily;
    int aIntegral = 0;
    int dIntegral = 0;
    int flags = 0;

    bool IsOnline() const { return (flags & HegemonyMember::kOnline) != 0; }
};

struct MonarchObject {
    int id = 0; // 0 while unknown
    std::map<int, MonarchUser> members;
    int ranking = 0;
    int level = 0; // shown out of 1500
    int integral = 0;
    int memberCount = 0;
    int masterId = 0;
    std::string masterName;
    std::map<int, int> rewards; // money kind -> amount (past hegemonies)
    // Players asking to join; only their id, name and daily record are filled.
    std::map<int, UserObject> applicants;
    std::vector<HegemonyIntegralRecord> integralRecords;
    std::vector<HegemonyLossRecord> lossRecords;

    // The sum of the members' current levels, in id order, held within the
    // range of an int.
    int GetAllLevel() const;
};
