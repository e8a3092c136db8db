/*
 * Spends a city's stock on queued buildings and recruits, turns finished work into levels and
 * resources, and adds a monthly income. The price is taken when work is queued and given back when
 * it is cancelled; RunFrame counts down the front of each queue and delivers the result. Within a
 * frame, battlefields come first, then production, income and standing orders, and a true result
 * tells the caller to delete the city. Standing orders use the same queueing methods and army
 * order as a player, so the same limits and prices apply. Attributes of the heroes present scale
 * the yields.
 */
#include "war/WarCity.h"

#include <algorithm>

#include "war/WarArith.h"
#include "war/WarObject.h"
#include "war/WarOrders.h"
#include "war/WarRecords.h"

using war::HeroBonus;
using war::Percent;
using war::TruncF;
using war::WrapAdd;
using war::WrapSub;

void WarCity::Agent::Empty() {
    builds.clear();
    recruits.clear();
    shipments.clear();
    targetCity = 0;
}

void WarCity::PowerChange(WarPower* newPower) {
    if (world) {
        // The old controller is found through the current owner, so this must run before power is
        // overwritten. Owners without a controller are passed over.
        if (WarPowerNpc* oldNpc = world->GetPowerNpc(power)) oldNpc->DeleteCity(id);
        if (WarPowerNpc* newNpc = world->GetPowerNpc(newPower)) newNpc->AddCity(id);
    }
    power = newPower;
    world->PostFrameEvent(war::FE_CityUpdate, {id});
}

int32_t WarCity::KindId() const { return kind ? kind->id : -1; }

// The search starts at 0, so a negative attribute never shows in the result, and ids without a
// hero record are skipped.
int32_t WarCity::BestHeroAttribute(int32_t n) const {
    int32_t best = 0;
    if (!world) return best;
    for (const auto& [heroId, unused] : heroes) {
        if (const WarHero* hero = world->GetHero(heroId)) best = std::max(best, hero->GetAttribute(n, 0));
    }
    return best;
}

int32_t WarCity::GetAttribute2() const { return BestHeroAttribute(2); }

int32_t WarCity::GetAttribute3() const { return BestHeroAttribute(3); }

int32_t WarCity::GetSelfRecruit() const {
    int32_t base = kind ? kind->selfRecruit : 0;
    return TruncF(HeroBonus(GetAttribute2()) * static_cast<float>(base));
}

// The kind's recruit rate is applied to the table yield first, then the soldier rate, then the
// hero bonus. Any resource kind other than 100 takes soldierRate99.
int32_t WarCity::GetRecruitYield(int32_t resourceKind) const {
    const xmlWarMoney* money = world->Tables().XmlWarMoney(resourceKind);
    if (!money || !kind) return 0;
    int32_t a = Percent(kind->recruitRate, money->yield);
    int32_t rate = resourceKind == 100 ? kind->soldierRate100 : kind->soldierRate99;
    int32_t b = Percent(rate, a);
    return TruncF(HeroBonus(GetAttribute3()) * static_cast<float>(b));
}

// Writes just the kinds in the cost table and leaves other entries of out alone, so callers start
// with an empty map.
void WarCity::GetRecruitMoney(int32_t resourceKind, WarAmounts& out) const {
    const xmlWarMoney* money = world->Tables().XmlWarMoney(resourceKind);
    if (!money || !kind) return;
    for (const auto& [costKind, amount] : money->cost) out[costKind] = Percent(kind->recruitRate, amount);
}

// Uses find rather than the index operator so that asking about a building does not add it to the
// city.
int32_t WarCity::GetBuildingLevel(int32_t buildingKind) const {
    auto found = buildings.find(buildingKind);
    return found == buildings.end() ? 0 : found->second;
}

int32_t WarCity::BuildRate(int32_t buildingKind) const {
    const xmlBuilding* building = world->Tables().XmlBuilding(buildingKind);
    if (!building || !kind) return 0;
    return building->product == 0 ? kind->buildRate0 : kind->buildRate1;
}

// Each level adds 5 percent to the base. With a yield of 1000, a rate of 50 and level 4, p is 500
// and q is 600 before the hero bonus; level 0 still gives the 500.
int32_t WarCity::GetBuildingYield(int32_t buildingKind) const {
    const xmlBuilding* building = world->Tables().XmlBuilding(buildingKind);
    if (!building) return 0;
    const xmlWarMoney* product = world->Tables().XmlWarMoney(building->product);
    float yield = product ? static_cast<float>(product->yield) : 0.0f;
    float p = yield * static_cast<float>(BuildRate(buildingKind)) * 0.01f;
    float q = (static_cast<float>(GetBuildingLevel(buildingKind)) * 0.05f + 1.0f) * p;
    return TruncF(HeroBonus(GetAttribute2()) * q);
}

// The level plays no part in the price, so raising a building costs the same at each level.
void WarCity::GetBuildingBuyMoney(int32_t buildingKind, WarAmounts& out) const {
    const xmlBuilding* building = world->Tables().XmlBuilding(buildingKind);
    if (!building) return;
    int32_t rate = BuildRate(buildingKind);
    for (const auto& [costKind, amount] : building->cost) out[costKind] = Percent(rate, amount);
}

// Buildings are walked in ascending kind, so with several products above 9 the lowest building
// kind decides; -1 means there is none.
int32_t WarCity::GetBuildingCharacteristic() const {
    for (const auto& [buildingKind, unusedLevel] : buildings) {
        const xmlBuilding* building = world->Tables().XmlBuilding(buildingKind);
        if (building && building->product > 9) return building->product;
    }
    return -1;
}

bool WarCity::IsHeroType(int32_t type) const {
    if (!world) return false;
    for (const auto& [heroId, unused] : heroes) {
        const WarHero* hero = world->GetHero(heroId);
        if (!hero) return false;
        if (hero->Type() == type) return true;
    }
    return false;
}

// All or nothing: each cost is checked before anything is taken. A price of 100 and 50 against a
// stock of 100 and 40 fails and leaves both untouched. An exact match is enough, and an empty
// price succeeds.
bool WarCity::IsReduceMoney(const WarAmounts& price) {
    for (const auto& [costKind, amount] : price) {
        if (Amount(costKind) < amount) return false;
    }
    reduceM(price);
    return true;
}

int32_t WarCity::BuildingTimer() const { return power ? power->GetBuildingProduceTimer() : 200; }

int32_t WarCity::RecruitTimer() const { return power ? power->GetRecruitProduceTimer() : 150; }

void WarCity::AddBuildingProduce(int32_t buildingKind) {
    if (!world->Tables().XmlBuilding(buildingKind)) return;
    if (static_cast<int32_t>(buildQueue.size()) >= kQueueLimit) return;
    // A building new to the city enters the map at level 0 here, and from then on it takes its
    // turn in the monthly income.
    int32_t& levelEntry = buildings[buildingKind];
    if (levelEntry > kMaxBuildingLevel - 1) return;
    WarAmounts price;
    GetBuildingBuyMoney(buildingKind, price);
    // Payment is the last check, so a full queue or a building at level 15 costs nothing.
    if (!IsReduceMoney(price)) return;
    buildQueue.push_back(buildingKind);
    // Only the front item is timed. Restarting the timer for later additions would delay work
    // already under way.
    if (buildQueue.size() == 1) buildTimer = BuildingTimer();
}

void WarCity::ReduceBuildingProduce(int32_t position) {
    if (position < 0 || position >= static_cast<int32_t>(buildQueue.size())) return;
    WarAmounts price;
    // The price has to be read before the erase, while the position still names the cancelled
    // item.
    GetBuildingBuyMoney(buildQueue[position], price);
    increaseM(price);
    buildQueue.erase(buildQueue.begin() + position);
    // Cancelling the front gives the next item a full period; cancelling further back leaves the
    // running countdown alone.
    if (position == 0) buildTimer = BuildingTimer();
}

void WarCity::AddRecruitProduce(int32_t resourceKind) {
    if (!world->Tables().XmlWarMoney(resourceKind)) return;
    if (static_cast<int32_t>(recruitQueue.size()) >= kQueueLimit) return;
    WarAmounts price;
    GetRecruitMoney(resourceKind, price);
    if (!IsReduceMoney(price)) return;
    recruitQueue.push_back(resourceKind);
    if (recruitQueue.size() == 1) recruitTimer = RecruitTimer();
}

void WarCity::ReduceRecruitProduce(int32_t position) {
    if (position < 0 || position >= static_cast<int32_t>(recruitQueue.size())) return;
    WarAmounts price;
    GetRecruitMoney(recruitQueue[position], price);
    increaseM(price);
    recruitQueue.erase(recruitQueue.begin() + position);
    if (position == 0) recruitTimer = RecruitTimer();
}

void WarCity::GoAgent() {
    // Reset here rather than in RunFrame, so that orders run at once by a player also start a new
    // period.
    agentTimer = kAgentPeriod;
    // Queueing never changes the orders, so their lists are walked in place.
    for (int32_t buildingKind : agent.builds) AddBuildingProduce(buildingKind);
    for (int32_t resourceKind : agent.recruits) AddRecruitProduce(resourceKind);
    if (!world || agent.targetCity == id) return;
    const WarCity* target = world->GetCity(agent.targetCity);
    if (!target || !world->IsPowerFF(target->power, power)) return;
    war::ArmyMakeUp convoy;
    convoy.resources.assign(agent.shipments.begin(), agent.shipments.end());
    // The shipments travel as percentages of the stock and go through the checks of a normal army
    // order. A convoy without heroes stays home when its goods come to less than 2000.
    world->RunFrame_CityOutArmy(war::CityOutArmyOrder(id, target->x, target->y, 1, convoy), power);
}

// Builds and recruits are appended while shipments and target are overwritten, so out must start
// empty to become an exact copy.
void WarCity::CopyAgent(Agent& out) const {
    out.builds.insert(out.builds.end(), agent.builds.begin(), agent.builds.end());
    out.recruits.insert(out.recruits.end(), agent.recruits.begin(), agent.recruits.end());
    out.shipments = agent.shipments;
    out.targetCity = agent.targetCity;
}

void WarCity::CityDestroy() {
    // Fractions are dropped: level 15 falls to 4 and level 3 to 0. The entries stay in the map
    // even at level 0.
    for (auto& [buildingKind, level] : buildings) level = TruncF(static_cast<float>(level) * 0.3f);
    agent.Empty();
}

bool WarCity::RunFrame_Building() {
    if (buildQueue.empty()) return false;
    buildTimer = WrapSub(buildTimer, 1);
    if (buildTimer > 0) return false;
    AddAllExp(600);
    int32_t& level = buildings[buildQueue.front()];
    // The queue may hold the same building twice at level 14, since queued work is not counted
    // when it is added; the cap keeps the second from reaching 16.
    level = std::min(level + 1, kMaxBuildingLevel);
    buildQueue.erase(buildQueue.begin());
    buildTimer = BuildingTimer();
    return true;
}

bool WarCity::RunFrame_Recruit() {
    if (recruitQueue.empty()) return false;
    recruitTimer = WrapSub(recruitTimer, 1);
    if (recruitTimer > 0) return false;
    AddAllExp(600);
    int32_t k = recruitQueue.front();
    // The yield is worked out on completion, so the heroes in the city now count, not those
    // present when it was queued.
    WarAmounts gain = {{k, GetRecruitYield(k)}};
    float w11 = power ? power->GetSamsaraWork1_1() : 0.0f;
    gain[k] = TruncF(static_cast<float>(gain[k]) * (1.0f + w11));
    if (k == 100) {
        float w70 = power ? power->GetSamsaraWork7_0() : 0.0f;
        // Moves a share of kind 100 to kind 99 without changing the total: 1000 with a share of
        // 0.25 becomes 750 and 250.
        gain[99] = TruncF(static_cast<float>(gain[100]) * w70);
        gain[100] = WrapSub(gain[100], gain[99]);
    }
    if (power) {
        // Looks kinds up without inserting them, so gain receives no extra zero entries before it
        // is added to the stock.
        auto count = [&gain](int32_t kindId) {
            auto found = gain.find(kindId);
            return found == gain.end() ? 0 : found->second;
        };
        power->soldiersRecruited = WrapAdd(power->soldiersRecruited, WrapAdd(count(99), count(100)));
    }
    increaseM(gain);
    recruitQueue.erase(recruitQueue.begin());
    recruitTimer = RecruitTimer();
    return true;
}

void WarCity::RunFrame_MonthIncome() {
    if (!buildings.empty() && world) {
        // One building pays each month, in turn by kind: month 7 with 3 buildings picks position
        // 1, the second lowest kind. A city without buildings gets no income at all.
        uint32_t position = static_cast<uint32_t>(world->month) % static_cast<uint32_t>(buildings.size());
        auto chosen = std::next(buildings.begin(), position);
        const xmlBuilding* building = world->Tables().XmlBuilding(chosen->first);
        if (building) {
            int32_t k = building->product;
            WarAmounts income = {{100, GetSelfRecruit()}};
            income[k] = GetBuildingYield(chosen->first);
            if (power) {
                const float factors[4] = {power->GetSamsaraWork3_1(KindId()), power->GetSamsaraWork4_1(KindId()),
                                          power->GetSamsaraWork5_2(), power->GetSamsaraWork6_0()};
                // The factors compound, with a truncation after each: 1000 with two factors of 0.5
                // becomes 1500, then 2250.
                for (float w : factors) income[k] = TruncF(static_cast<float>(income[k]) * (1.0f + w));
            }
            float w71 = power ? power->GetSamsaraWork7_1() : 0.0f;
            // A kind-100 building keeps its income: turning it into kind 100 would zero it.
            if (k != 0 && k != 100 && w71 > 0.0f) {
                // Converts the product into kind 100: 300 of kind 100 and 400 of the product at
                // 0.5 give 500 and 0. The split into kind 99 follows, so it covers the converted
                // part too.
                income[100] = TruncF(static_cast<float>(income[100]) + static_cast<float>(income[k]) * w71);
                income[k] = 0;
            }
            float w70 = power ? power->GetSamsaraWork7_0() : 0.0f;
            income[99] = TruncF(static_cast<float>(income[100]) * w70);
            income[100] = WrapSub(income[100], income[99]);
            increaseM(income);
        }
    }
    // Runs after the income is added, and also for a city that earned none.
    DisasterLoss();
}

bool WarCity::RunFrame(bool monthFlag) {
    if (!world) return false;
    // An empty founded city out of every battle is gone.
    if (founded == 1 && IsNullNull() && !world->IsXYBattlefield(x, y)) return true;
    // A battlefield with every joined city that is no friend (by GetDangerous).
    for (const WarCity* next : world->JoinedCities(*this))
        if (!world->IsPowerFF(next->power, power)) world->AddBattlefield(x, y, next->x, next->y);
    // Founded cities stop here: they can open battlefields but have no production, income or
    // standing orders.
    if (founded == 1) return false;

    bool built = RunFrame_Building();
    // Both results are stored first, because calling the two inside the condition would skip
    // recruiting whenever a building finished.
    bool recruited = RunFrame_Recruit();
    if (built || recruited) world->PostFrameEvent(war::FE_ProductionQueues, {id});
    if (monthFlag) RunFrame_MonthIncome();
    agentTimer = WrapSub(agentTimer, 1);
    if (agentTimer <= 0) GoAgent();
    return false;
}
