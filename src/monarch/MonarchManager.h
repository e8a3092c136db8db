#pragma once
// The client's copy of the hegemony data: the player's own hegemony with its
// members, applicants and histories, the contest's stage and clock, the
// current hegemonies and the past ones, as the game server's messages 166 to
// 173 tell them. Each list message replaces its collection whole; screens
// read the records after News has run.
#include <map>
#include <vector>

#include "monarch/MonarchRecords.h"

class Sm_r;

class MonarchManager {
public:
    static MonarchManager* Instance();

    // Applies one server message whose type was already read; other types
    // are ignored.
    void News(unsigned short command, Sm_r* reader);
    // The player belongs to no hegemony: the own hegemony is emptied.
    void ForgetOwnHegemony();
    // Back to the state of a fresh process (tests).
    void Reset();

    bool IsMember() const { return ownHegemony.id != 0; }

    MonarchObject ownHegemony;
    int hegemonyStage = 0;
    int hegemonyClock = 0; // server seconds
    std::map<int, MonarchObject> hegemonies;     // by id
    std::map<int, MonarchObject> pastHegemonies; // by ranking
    std::vector<PastMemberRecord> pastMembers;   // in message order

private:
    MonarchManager() = default;

    void News_HegemonyList(Sm_r& reader);
    void News_OwnHegemony(Sm_r& reader);
    void News_Members(Sm_r& reader);
    void News_Applicants(Sm_r& reader);
    void News_PastHegemonies(Sm_r& reader);
};
