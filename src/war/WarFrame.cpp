// The lockstep frame: the queued player orders, then one update of every
// city, army, battlefield, power, hero and computer controller.
#include <algorithm>
#include <iterator>
#include <vector>

#include "war/WarArith.h"
#include "war/WarObject.h"
#include "war/WarOrders.h"
#include "war/WarRecords.h"
#include "war/WarSpace.h"

namespace {

constexpr int32_t kFramesPerMonth = 200;

// Walks the keys that exist when the walk starts, in ascending order, visiting
// each one that still exists when its turn comes. Entries may be erased on the
// way; entries added on the way are left to the next frame.
// `removals` counts the removals from the map: while it stands still the
// current entry is still there and the walk steps on directly; otherwise it
// looks up the key after the current one.
template <typename Map, typename Visit>
void WalkKeys(Map& map, const uint64_t& removals, Visit visit) {
    if (map.empty()) return;
    const auto last = map.rbegin()->first;
    for (auto it = map.begin(); it != map.end() && it->first <= last;) {
        const auto key = it->first;
        const uint64_t before = removals;
        visit(key, it->second);
        it = removals == before ? std::next(it) : map.upper_bound(key);
    }
}


// The issuer's own city, or null.
WarCity* OwnCity(WarObject& war, const WarFrame::OpData& op, int32_t cityId) {
    WarCity* city = war.GetCity(cityId);
    return city && op.power && city->power == op.power ? city : nullptr;
}

WarArmy* OwnArmy(WarObject& war, const WarFrame::OpData& op, int32_t armyId) {
    WarArmy* army = war.GetArmy(armyId);
    return army && op.power && army->power == op.power ? army : nullptr;
}

// 101 to 104: a building or a recruit queued or cancelled. A cancel of a
// position outside the queue (negative or past its end) cancels nothing; the
// record follows all the same.
void ApplyProductionOrder(WarObject& war, const WarFrame::OpData& op) {
    war::CityValue order;
    if (!war::ReadCityValue(op.data, order)) return;
    WarCity* city = OwnCity(war, op, order.cityId);
    if (!city) return;
    switch (op.data[0]) {
    case war::OK_Build: city->AddBuildingProduce(order.value); break;
    case war::OK_CancelBuild: city->ReduceBuildingProduce(order.value); break;
    case war::OK_Recruit: city->AddRecruitProduce(order.value); break;
    default: city->ReduceRecruitProduce(order.value); break;
    }
    war.PostFrameEvent(war::FE_ProductionQueues, {city->id});
}

// 115: the city passes to another power of its owner's team.
void ApplyHandOverOrder(WarObject& war, const WarFrame::OpData& op) {
    war::CityValue order;
    if (!war::ReadCityValue(op.data, order)) return;
    WarCity* city = OwnCity(war, op, order.cityId);
    WarPower* target = war.GetPower(order.value);
    if (!city || !target || target == city->power || target->team != city->power->team) return;
    city->PowerChange(target);
    war.PostWorldCity(target->id, 0, city->name);
}

// 116: the standing orders of a city, replaced and run at once.
void ApplyAgentOrder(WarObject& war, const WarFrame::OpData& op) {
    int32_t cityId = 0;
    WarCity::Agent agent;
    if (!war::ReadAgentOrder(op.data, cityId, agent)) return;
    WarCity* city = OwnCity(war, op, cityId);
    if (!city) return;
    city->agent = std::move(agent);
    city->GoAgent();
}

void ApplyArmyMoveOrder(WarObject& war, const WarFrame::OpData& op) {
    war::ArmyMoveFields order;
    if (war::ReadArmyMove(op.data, order) && OwnArmy(war, op, order.armyId))
        war.SetArmyMove(order.armyId, order.x, order.y, order.mode);
}

// 131: the army founds a camp city where it stands.
void ApplyArmySettleOrder(WarObject& war, const WarFrame::OpData& op) {
    int32_t armyId = 0;
    if (!war::ReadArmySettle(op.data, armyId)) return;
    WarArmy* army = OwnArmy(war, op, armyId);
    if (!army) return;
    XY cell = army->GetXY();
    WarIdSet heroes = army->heroes;
    WarAmounts resources = army->resources;
    war.AddCityS(army->power, cell.x, cell.y, heroes, resources, XY{-1, -1});
    war.DeleteArmy(armyId);
}

void ApplyBattlePointOrder(WarObject& war, const WarFrame::OpData& op) {
    war::BattlePointCommand order;
    if (!war::ReadBattlePoint(op.data, order)) return;
    WarBattlefield* battlefield = war.GetBattlefield(order.battlefieldId);
    const WarHero* hero = war.GetHero(order.heroId);
    if (!battlefield || !hero || !op.power || hero->power != op.power) return;
    battlefield->SetHeroInfo(order.side, order.point, order.heroId, order.command, order.argument1, order.argument2);
}

void ApplyBattleAutomaticOrder(WarObject& war, const WarFrame::OpData& op) {
    int32_t battlefieldId = 0, automatic = 0;
    if (!war::ReadBattleAutomatic(op.data, battlefieldId, automatic)) return;
    WarBattlefield* battlefield = war.GetBattlefield(battlefieldId);
    if (battlefield && op.power && battlefield->IsOpPower(op.power)) battlefield->SetAutomatic(op.power, automatic);
}

void ApplyOrder(WarObject& war, const WarFrame::OpData& op) {
    if (op.data.empty()) return;
    switch (op.data[0]) {
    case war::OK_Build:
    case war::OK_CancelBuild:
    case war::OK_Recruit:
    case war::OK_CancelRecruit: ApplyProductionOrder(war, op); return;
    case war::OK_HandOver: ApplyHandOverOrder(war, op); return;
    case war::OK_Agent: ApplyAgentOrder(war, op); return;
    case war::OK_CityOutArmy: war.RunFrame_CityOutArmy(op.data, op.power); return;
    case war::OK_ArmyMove: ApplyArmyMoveOrder(war, op); return;
    case war::OK_ArmySettle: ApplyArmySettleOrder(war, op); return;
    case war::OK_BattlePoint: ApplyBattlePointOrder(war, op); return;
    case war::OK_BattleAutomatic: ApplyBattleAutomaticOrder(war, op); return;
    default: return;
    }
}

}  // namespace

void WarObject::RunFrame() {
    // Orders queued while this frame runs (none in practice) wait for the next.
    std::vector<WarFrame::OpData> ops = std::move(frame.ops);
    frame.ops.clear();
    for (const WarFrame::OpData& op : ops) ApplyOrder(*this, op);
    RunFrame_();
    frameNum = war::WrapAdd(frameNum, 1);
}

void WarObject::RunFrame_ChooseDisaster() {
    const WarTables& tables = Tables();
    disaster = tables.XmlDisaster(0);
    std::vector<int> weights;
    int total = 0;
    tables.DisasterWeights(month, weights, total);
    if (total == 0) return;
    // An empty table draws 0 and divides nothing.
    uint32_t step = randTable.empty() ? 0u : static_cast<uint32_t>(total) / static_cast<uint32_t>(randTable.size());
    int32_t r = static_cast<int32_t>(static_cast<int64_t>(WarRand()) % static_cast<int64_t>(total));
    int32_t t = war::WrapMul(static_cast<int32_t>(step), r);
    for (size_t i = 0; i < weights.size(); ++i) {
        if (t <= weights[i]) {
            disaster = tables.XmlDisaster(static_cast<int32_t>(i));
            return;
        }
    }
}

void WarObject::RunFrame_() {
    PostFrameEvent(war::FE_FrameUpdate, {});
    bool monthFlag = frameNum % kFramesPerMonth == 0;
    if (monthFlag) {
        month = frameNum / kFramesPerMonth;
        if (month % 2 == 0) RunFrame_ChooseDisaster();
        PostFrameEvent(war::FE_MonthUpdate, {});
    }
    // The sight is the cells around every friendly city and army, taken where
    // each one's turn comes. Nothing in the frame reads it, so it is rebuilt
    // once after the walks, and only when the cells it is made of changed.
    frameSeers_.clear();
    WalkKeys(cities_, removals_, [&](int32_t id, WarCity& city) {
        if (IsPowerFF(city.power, ownPower)) frameSeers_.push_back(XY{city.x, city.y});
        if (city.RunFrame(monthFlag)) DeleteCity(id);
    });
    WalkKeys(armies_, removals_, [&](int32_t id, WarArmy& army) {
        if (IsPowerFF(army.power, ownPower)) frameSeers_.push_back(army.GetXY());
        if (army.RunFrame(monthFlag)) DeleteArmy(id);
    });
    RunFrame_Sight();
    WalkKeys(battlefieldIndex_, removals_, [&](int32_t key, int32_t battlefieldId) {
        WarBattlefield* battlefield = GetBattlefield(battlefieldId);
        if (battlefield && battlefield->RunFrame()) DeletePBattlefield(key);
    });
    for (auto& [id, power] : powers) power.RunFrame(monthFlag);
    for (auto& [id, hero] : heroes) hero.RunFrame(monthFlag);
    WalkKeys(powerNpcs, removals_, [&](int32_t, WarPowerNpc& npc) { npc.RunFrame(); });
    if (monthFlag) {
        RunFrame_PowerNpc();
        RunFrame_CorrectFrame();
    }
}

void WarObject::RunFrame_Sight() {
    const int32_t radius = disaster && disaster->index == 2 ? disaster->strength : 4;
    const size_t cells = static_cast<size_t>(std::max(Width(), 0)) * static_cast<size_t>(std::max(Height(), 0));
    // The sight is the union of the cells around every seer (what UnlockSee
    // adds). Each cell counts the seer cells around it; only the seers that
    // came, went or moved since the frame before change the counts, and a
    // cell enters the sight when its count leaves 0 and leaves it when the
    // count returns to 0.
    if (radius != sightRadius_ || sightCover_.size() != cells) {
        sight_.clear();
        sightCover_.assign(cells, 0);
        seersOnCell_.clear();
        lastFrameSeers_.clear();
        sightRadius_ = radius;
    } else if (frameSeers_ == lastFrameSeers_) {
        return;  // the same seers on the same cells as the frame before
    }
    auto count = [this](const XY& seer, int32_t delta) {
        int32_t& change = seerChange_.At(seer.x, seer.y);
        if (change == 0) seerCellsChanged_.push_back(seer);
        change += delta;
    };
    // The seers that stand where they stood in the last frame's list change
    // nothing; any pairing of the two lists gives the same counts.
    const size_t both = std::min(lastFrameSeers_.size(), frameSeers_.size());
    for (size_t i = 0; i < both; ++i) {
        if (lastFrameSeers_[i] == frameSeers_[i]) continue;
        count(lastFrameSeers_[i], -1);
        count(frameSeers_[i], 1);
    }
    for (size_t i = both; i < lastFrameSeers_.size(); ++i) count(lastFrameSeers_[i], -1);
    for (size_t i = both; i < frameSeers_.size(); ++i) count(frameSeers_[i], 1);
    for (const XY& cell : seerCellsChanged_) {
        int32_t& change = seerChange_.At(cell.x, cell.y);
        int32_t& seers = seersOnCell_.At(cell.x, cell.y);
        const int32_t before = seers;
        seers += change;
        change = 0;
        if (before == 0 && seers > 0) CoverSight(cell, 1);
        if (before > 0 && seers == 0) CoverSight(cell, -1);
    }
    seerCellsChanged_.clear();
    // The next frame refills frameSeers_ (and keeps the storage).
    lastFrameSeers_.swap(frameSeers_);
}

void WarObject::CoverSight(XY seer, int32_t delta) {
    const size_t height = static_cast<size_t>(std::max(Height(), 0));
    war::VisitSpace(seer.x, seer.y, sightRadius_, Width(), Height(), [&](int32_t x, int32_t y) {
        int32_t& cover = sightCover_[static_cast<size_t>(x) * height + static_cast<size_t>(y)];
        cover += delta;
        if (delta > 0 && cover == 1) sight_.At(x, y) = 1;
        if (delta < 0 && cover == 0) sight_.Erase(x, y);
    });
}

void WarObject::RunFrame_PowerNpc() {
    struct Member {
        WarPower* power = nullptr;
        std::vector<int32_t> cityIds;
    };
    struct Team {
        std::vector<Member> members;  // computer powers in id order
        int32_t cityCount = 0;
    };
    std::map<int32_t, Team> teams;
    for (auto& [id, power] : powers) {
        if (power.kind != 1) continue;
        Team& team = teams[power.team];
        Member member{&power, {}};
        power.GetCityTotal(member.cityIds);
        team.cityCount = war::WrapAdd(team.cityCount, static_cast<int32_t>(member.cityIds.size()));
        team.members.push_back(std::move(member));
    }
    for (int32_t teamId : {0, 1}) {
        Team& team = teams[teamId];
        if (team.members.size() < 2) continue;
        int32_t average = team.cityCount / static_cast<int32_t>(team.members.size());
        std::vector<Member*> givers, takers;
        for (Member& member : team.members) {
            int32_t n = static_cast<int32_t>(member.cityIds.size());
            if (n == average + 1 || n == average - 1) continue;
            if (n > average && n >= 4) givers.push_back(&member);
            else takers.push_back(&member);
        }
        if (givers.empty() || takers.empty()) continue;
        for (Member* taker : takers) {
            for (Member* giver : givers) {
                if (giver->cityIds.empty()) continue;
                uint32_t r = static_cast<uint32_t>(WarRand());
                size_t position = r % giver->cityIds.size();
                int32_t cityId = giver->cityIds[position];
                giver->cityIds.erase(giver->cityIds.begin() + static_cast<std::ptrdiff_t>(position));
                const WarPowerNpc* npc = GetPowerNpc(giver->power);
                if (npc && npc->mainCity == cityId) continue;
                if (WarCity* city = GetCity(cityId)) {
                    city->PowerChange(taker->power);
                    PostWorldCity(taker->power->id, 0, city->name);
                }
            }
        }
    }
}

void WarObject::RunFrame_CorrectFrame() {
    WalkKeys(cities_, removals_, [&](int32_t, WarCity& city) {
        if (city.power && city.power->kind == 0) city.ElseHeroGoHome();
    });
}
