/*
 * Turns the server's hegemony messages into the records that the screens read. News picks the
 * handler by message number; the handlers decode the frame into a wire struct or list and then
 * move it into maps keyed by id or ranking, while three plain record lists are read straight into
 * their vectors. All of it lives in one shared instance, and the own hegemony's id decides whether
 * its members, applicants and histories are kept or dropped.
 */
#include "monarch/MonarchManager.h"

#include <utility>

#include "net/MessageNumber.h"
#include "net/Sm_r.h"

MonarchManager* MonarchManager::Instance() {
    // Created on the first call and kept until the program ends, so the pointer may be held.
    static MonarchManager manager;
    return &manager;
}

// A fresh object empties members, applicants and both record lists together, and its id 0 makes
// IsMember() false.
void MonarchManager::ForgetOwnHegemony() { ownHegemony = MonarchObject{}; }

void MonarchManager::Reset() {
    ForgetOwnHegemony();
    hegemonyStage = 0;
    hegemonyClock = 0;
    hegemonies.clear();
    pastHegemonies.clear();
    pastMembers.clear();
}

void MonarchManager::News(unsigned short command, Sm_r* reader) {
    if (reader == nullptr) return;
    namespace C = net::ToClient;
    switch (command) {
    case C::kHegemonyList:
        News_HegemonyList(*reader);
        return;
    case C::kOwnHegemony:
        News_OwnHegemony(*reader);
        return;
    case C::kHegemonyMembers:
        News_Members(*reader);
        return;
    case C::kHegemonyApplicants:
        News_Applicants(*reader);
        return;
    case C::kPastHegemonies:
        News_PastHegemonies(*reader);
        return;
    case C::kPastMembers:
        monarch_wire::Read(*reader, pastMembers);
        return;
    case C::kIntegralRecords:
        monarch_wire::Read(*reader, ownHegemony.integralRecords);
        return;
    case C::kLossRecords:
        monarch_wire::Read(*reader, ownHegemony.lossRecords);
        return;
    default:
        return;
    }
}

void MonarchManager::News_HegemonyList(Sm_r& reader) {
    // A field the frame does not hold keeps its value.
    HegemonyListMessage message{hegemonyStage, hegemonyClock, {}};
    monarch_wire::Read(reader, message);
    hegemonyStage = message.stage;
    hegemonyClock = message.clock;
    // Cleared first, so a hegemony that the new list no longer names disappears.
    hegemonies.clear();
    for (HegemonySummary& entry : message.hegemonies) {
        MonarchObject& hegemony = hegemonies[entry.id];
        // A repeated id finds the entry made earlier in this loop; the reset lets the later one
        // replace it whole. Only summary fields are filled, so members stay empty here.
        hegemony = MonarchObject{};
        hegemony.id = entry.id;
        hegemony.ranking = entry.ranking;
        hegemony.level = entry.level;
        hegemony.integral = entry.integral;
        hegemony.memberCount = entry.memberCount;
        hegemony.masterId = entry.masterId;
        hegemony.masterName = std::move(entry.masterName);
    }
}

// The player's own hegemony. Id 0 says he belongs to none (he left, or it is
// no more): what was known of the old one goes with it. Another id than the
// one known starts afresh, so no member of the old one stays listed.
void MonarchManager::News_OwnHegemony(Sm_r& reader) {
    OwnHegemonyMessage message;
    // A frame that cannot be read leaves the known hegemony untouched.
    if (!monarch_wire::Read(reader, message)) return;
    // With id 5 known, a message for 5 keeps the members and only updates the master, one for 7
    // empties everything before taking the new id, and one for 0 empties it and leaves no master.
    if (message.id == 0 || message.id != ownHegemony.id) ForgetOwnHegemony();
    ownHegemony.id = message.id;
    ownHegemony.masterId = message.id == 0 ? 0 : message.masterId;
}

void MonarchManager::News_Members(Sm_r& reader) {
    std::vector<HegemonyMember> list;
    monarch_wire::Read(reader, list);
    ownHegemony.members.clear();
    for (HegemonyMember& entry : list) {
        MonarchUser& member = ownHegemony.members[entry.userId];
        // Without this reset a repeated user id would add a second daily entry to the first one's
        // record.
        member = MonarchUser{};
        member.id = entry.userId;
        member.name = std::move(entry.name);
        // The only entry in the new record, hence the latest one, which is what CurrentStanding
        // reads.
        member.daily.Add(entry.level, entry.force, entry.interior, 0);
        member.aIntegral = entry.aIntegral;
        member.dIntegral = entry.dIntegral;
        member.flags = entry.flags;
    }
}

void MonarchManager::News_Applicants(Sm_r& reader) {
    std::vector<HegemonyApplicant> list;
    monarch_wire::Read(reader, list);
    ownHegemony.applicants.clear();
    for (HegemonyApplicant& entry : list) {
        // Has the same purpose as the reset in News_Members: a repeated applicant starts from an
        // empty record.
        ownHegemony.applicants.erase(entry.userId);
        UserObject& applicant = ownHegemony.applicants[entry.userId];
        applicant.userId = entry.userId;
        applicant.name = std::move(entry.name);
        applicant.daily.Add(entry.level, entry.force, entry.interior, 0);
    }
}

// Past hegemonies are kept by ranking: a repeated ranking keeps the later
// entry whole, and a repeated reward kind the later amount.
void MonarchManager::News_PastHegemonies(Sm_r& reader) {
    std::vector<PastHegemony> list;
    monarch_wire::Read(reader, list);
    pastHegemonies.clear();
    for (PastHegemony& entry : list) {
        MonarchObject& past = pastHegemonies[entry.ranking];
        past = MonarchObject{};
        past.id = entry.id;
        past.ranking = entry.ranking;
        past.masterId = entry.masterId;
        past.masterName = std::move(entry.masterName);
        past.integral = entry.integral;
        past.memberCount = entry.memberCount;
        past.level = entry.level;
        for (const MoneyAmount& reward : entry.rewards) past.rewards[reward.kind] = reward.amount;
    }
}
