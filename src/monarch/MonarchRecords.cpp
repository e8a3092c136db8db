#include "monarch/MonarchRecords.h"

MemberStanding CurrentStanding(const UserDaily& daily) {
    if (daily.entries.empty()) return MemberStanding{};
    const UserDaily::_Entry& latest = daily.entries.back();
    return MemberStanding{latest.level, latest.force, latest.interior};
}

int MonarchObject::GetAllLevel() const {
    int total = 0;
    for (const auto& [id, member] : members) total += CurrentStanding(member.daily).level;
    return total;
}
