// What the messages of a war do once it exists, its start and its end.
#include <map>
#include <vector>

#include "war/WarObject.h"

void WarObject::AppendRandTable(const std::vector<int32_t>& values) {
    randTable.insert(randTable.end(), values.begin(), values.end());
}

WarPower& WarObject::SetPower(const WarPowerRecord& record) {
    WarPower& power = AddPower(record.id);
    power.kind = record.kind;
    power.userId = record.userId;
    power.powerType = record.powerType;
    power.name = record.name;
    power.stored6 = record.stored6;
    power.team = record.team;
    power.groupLevel = record.groupLevel;
    power.treasureLevel = record.treasureLevel;
    power.stored10 = record.stored10;
    power.level = Tables().XmlPatternLevel(record.levelId);
    power.samsara = Tables().XmlSamsaraSkill(record.samsaraId);
    power.samsaraLevel = record.samsaraLevel;
    power.samsaraQuality = record.samsaraQuality;
    // Values are appended, so entries with the same key join: 7 with {1, 2} and 7 with {3} give
    // {1, 2, 3}.
    for (const auto& [key, values] : record.heroes) {
        std::vector<int16_t>& entry = power.heroEntries[key];
        entry.insert(entry.end(), values.begin(), values.end());
    }
    return power;
}

void WarObject::QueueOrder(int32_t powerId, std::vector<int32_t> data) {
    frame.ops.push_back(WarFrame::OpData{GetPower(powerId), std::move(data)});
}

// The null test before comparing with ownPower matters: without it, an unknown id would end the
// war whenever ownPower is null too. An unknown id is still posted as having left.
void WarObject::PowerLeft(int32_t powerId) {
    WarPower* power = GetPower(powerId);
    if (power) power->state = 3;
    if (power && power == ownPower) End();
    else PostWorldPowerLeft(powerId);
}

// Unknown ids are skipped, and the war ends only after every state is set, so whoever handles the
// end event finds the final results.
void WarObject::SetResults(const std::vector<std::pair<int32_t, int32_t>>& states) {
    for (const auto& [powerId, state] : states) {
        if (WarPower* power = GetPower(powerId)) power->state = state;
    }
    End();
}

// Slots are handed out before the battlefield and garrisons are created.
void WarObject::Start() {
    const BattlefieldInfo& info = Presets().Find(patternId);
    patternInfo = &info;

    // Every power takes the next free slot of the group equal to its team.
    std::map<int32_t, std::vector<const PowerResource*>> slots;
    info.GetPowerR(slots);
    std::map<int32_t, size_t> used;  // team to slots handed out
    for (auto& [id, power] : powers) {
        // Powers are served in id order. With two slots for a team of three, the highest id gets
        // null; a team without a group gets an empty list and so null as well.
        const std::vector<const PowerResource*>& group = slots[power.team];
        size_t& next = used[power.team];
        power.slot = next < group.size() ? group[next] : nullptr;
        if (next < group.size()) ++next;
    }

    // The neutral power; a level it was sent with stays.
    WarPower& neutral = AddPower(kNeutralPower);
    neutral.userId = 0;
    neutral.name = Tables().XmlText(10);
    neutral.stored6 = 0;
    neutral.team = kNeutralTeam;
    const std::vector<const PowerResource*>& neutralSlots = slots[kNeutralTeam];
    // The neutral power takes its team's first slot directly, whatever the loop above handed out.
    neutral.slot = neutralSlots.empty() ? nullptr : neutralSlots.front();
    neutral.kind = 2;

    // Controllers must exist before the cities and heroes are created, because they learn of these
    // from each creation as it happens.
    for (auto& [id, power] : powers) {
        if (power.kind == 1) AddPowerNpc(power);
    }

    CreateBatlefield();
    CreateGarrisons();
}

void WarObject::End() {
    ended_ = true;
    PostFrameEvent(war::FE_WarOver, {});
}
