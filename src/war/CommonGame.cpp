/*
 * Turns each pattern record into a ready set of presets and serves them by pattern id. Init fills
 * infos from the pattern table, with Slot and Numbered building the file names of the power slots.
 * Find looks an entry up without changing the map, while InitBattlefield and GetBattlefield create
 * a missing entry and hand out a pointer that can be written through. Pointers into infos,
 * including those from GetPowerR, last until the next Init clears the map.
 */
#include "war/CommonGame.h"

#include <cstdio>

#include "data/XmlManager.h"

namespace {

std::string Numbered(const char* format, int32_t n) {
    char text[64];
    std::snprintf(text, sizeof text, format, static_cast<int>(n));
    return text;
}

PowerResource Slot(int32_t flag, int32_t startGroup, int32_t ordinal) {
    return PowerResource{Numbered("animation/flag%d.csb", flag), Numbered("flagIcon%d.png", flag), startGroup,
                         ordinal};
}

}  // namespace

// Appends to out without clearing it, so a second call with the same map lists each slot twice.
void BattlefieldInfo::GetPowerR(std::map<int32_t, std::vector<const PowerResource*>>& out) const {
    for (const auto& [group, slots] : powerResources) {
        std::vector<const PowerResource*>& list = out[group];
        for (const PowerResource& slot : slots) list.push_back(&slot);
    }
}

// Adds one pair for each unit of value13: 3 gives 10, 11, 10, 11, 10, 11. An entry without a
// pattern adds nothing.
void BattlefieldInfo::GetCityM(std::vector<int32_t>& out) const {
    if (!pattern) return;
    for (int32_t i = 0; i < pattern->value13; ++i) {
        out.push_back(10);
        out.push_back(11);
    }
}

void CommonGame::Init(const XmlManager& xml) {
    directions = {{1, 4}, {2, 1}, {4, 3}, {8, 2}};
    currentPattern = 0;
    infos.clear();
    for (const auto& [patternId, record] : xml.Patterns()) {
        BattlefieldInfo& info = infos[patternId];
        // Keeps the record's address, not a copy, so the pattern table must outlive infos.
        info.pattern = &record;
        info.neutralHeroes = {{2, {1000, 1001}}, {1, {1000, 1001, 1002}}, {0, {1000, 1002, 1001, 1003, 1004}}};
        info.neutralResources = {{0, {{0, 5000}, {100, 12000}}}, {1, {{0, 5000}, {100, 8000}}},
                                 {2, {{0, 5000}, {100, 5000}}}};
        std::vector<PowerResource>& team0 = info.powerResources[0];
        for (int32_t j = 0; j < record.team0Slots; ++j) team0.push_back(Slot(j, record.value14, j + record.value16));
        std::vector<PowerResource>& team1 = info.powerResources[1];
        for (int32_t i = record.team0Slots; i < record.sideTotal; ++i) {
            // k restarts at 0 for the second team. With team0Slots 2 and sideTotal 5, i runs 2 to
            // 4, k 0 to 2, and the flags are 4, 5 and 6.
            int32_t k = i - record.team0Slots;
            team1.push_back(Slot(k + 4, record.value15, k + record.value17));
        }
        // The neutral slot: its start group and ordinal are never read.
        info.powerResources[2].push_back(Slot(10, 0, 0));
    }
}

const BattlefieldInfo& CommonGame::Find(int32_t patternId) const {
    auto found = infos.find(patternId);
    return found == infos.end() ? empty_ : found->second;
}

BattlefieldInfo* CommonGame::InitBattlefield(int32_t patternId) {
    currentPattern = patternId;
    return &infos[patternId];
}

BattlefieldInfo* CommonGame::GetBattlefield() { return &infos[currentPattern]; }

int32_t CommonGame::GetBo(int32_t bit) { return directions[bit]; }
