#include "monarch/MonarchRecords.h"

#include <algorithm>
#include <cstdint>

MemberStanding CurrentStanding(const UserDaily& daily) {
    if (daily.entries.empty()) return MemberStanding{};
    const UserDaily::_Entry& latest = daily.entries.back();
    return MemberStanding{latest.level, latest.force, latest.interior};
}

int MonarchObject::GetAllLevel() const {
    // Levels come from the server as they stand; a sum past the range of an
    // int (lying levels) stops at its end.
    int64_t total = 0;
    for (const auto& [id, member] : members) total += CurrentStanding(member.daily).level;
    return static_cast<int>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}
