// A war's messages once it exists, its start and its end.
#include <map>
#include <vector>

#include "net/MessageNumber.h"
#include "net/Sm_r.h"
#include "war/WarData.h"
#include "war/WarObject.h"
#include "war/WarRecords.h"
#include "war_view/presets/CommonGame.h"

void WarObject::News(int32_t command, Sm_r& reader) {
    switch (command) {
    case net::ToClient::kWarFrameHold: {
        int32_t hold = static_cast<uint8_t>(reader.ReadBuff8());
        if (!reader.EndIsErr() && hold == 0) RunFrame();
        return;
    }
    case net::ToClient::kWarOrder: {
        int32_t powerId = reader.ReadBuff32();
        int32_t count = reader.ReadBuff32();
        WarFrame::OpData op;
        for (int32_t i = 0; i < count && !reader.EndIsErr(); ++i) op.data.push_back(reader.ReadBuff32());
        if (reader.EndIsErr()) return;
        op.power = GetPower(powerId);
        frame.ops.push_back(std::move(op));
        return;
    }
    case net::ToClient::kWarFrame: RunFrame(); return;
    case net::ToClient::kWarPowerLeft: {
        int32_t powerId = reader.ReadBuff32();
        if (reader.EndIsErr()) return;
        WarPower* power = GetPower(powerId);
        if (power) power->state = 3;
        if (power && power == ownPower) End();
        else war::PostWorldPowerLeft(powerId);
        return;
    }
    case net::ToClient::kWarResult: {
        int32_t count = reader.ReadBuff32();
        std::vector<std::pair<int32_t, int32_t>> results;
        for (int32_t i = 0; i < count && !reader.EndIsErr(); ++i) {
            int32_t powerId = reader.ReadBuff32();
            int32_t state = reader.ReadBuff32();
            results.emplace_back(powerId, state);
        }
        if (reader.EndIsErr()) return;
        for (const auto& [powerId, state] : results) {
            if (WarPower* power = GetPower(powerId)) power->state = state;
        }
        End();
        return;
    }
    default: return;
    }
}

void WarObject::Start() {
    BattlefieldInfo* info = CommonGame::Instance()->InitBattlefield(patternId);
    patternInfo = info;

    // Every power takes the next free slot of the group equal to its team.
    std::map<int32_t, std::vector<PowerResource*>> slots;
    info->GetPowerR(slots);
    std::map<int32_t, size_t> used;  // team to slots handed out
    for (auto& [id, power] : powers) {
        const std::vector<PowerResource*>& group = slots[power.team];
        size_t& next = used[power.team];
        power.slot = next < group.size() ? group[next] : nullptr;
        if (next < group.size()) ++next;
    }

    // The neutral power; a level it was sent with stays.
    WarPower& neutral = AddPower(kNeutralPower);
    neutral.userId = 0;
    neutral.name = war::XmlText(10);
    neutral.stored6 = 0;
    neutral.team = kNeutralTeam;
    const std::vector<PowerResource*>& neutralSlots = slots[kNeutralTeam];
    neutral.slot = neutralSlots.empty() ? nullptr : neutralSlots.front();
    neutral.kind = 2;

    for (auto& [id, power] : powers) {
        if (power.kind == 1) AddPowerNpc(power);
    }

    CreateBatlefield();
    CreateGarrisons();
}

void WarObject::End() { war::PostFrameEvent(war::FE_WarOver, {}); }
