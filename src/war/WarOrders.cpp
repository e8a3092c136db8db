#include "war/WarOrders.h"

namespace war {

namespace {

int32_t CountOf(size_t n) { return static_cast<int32_t>(n); }

}  // namespace

OrderValues CityProductionOrder(OrderKind kind, int32_t cityId, int32_t value) { return {kind, cityId, value}; }

OrderValues HandOverOrder(int32_t cityId, int32_t powerId) { return {OK_HandOver, cityId, powerId}; }

OrderValues AgentOrder(int32_t cityId, const WarCity::Agent& agent) {
    OrderValues out = {OK_Agent, cityId, CountOf(agent.builds.size())};
    out.insert(out.end(), agent.builds.begin(), agent.builds.end());
    out.push_back(CountOf(agent.recruits.size()));
    out.insert(out.end(), agent.recruits.begin(), agent.recruits.end());
    out.push_back(CountOf(agent.shipments.size()));
    for (const auto& [kind, percent] : agent.shipments) {
        out.push_back(kind);
        out.push_back(percent);
    }
    out.push_back(agent.targetCity);
    return out;
}

void ArmyMakeUp::AppendTo(OrderValues& out) const {
    out.push_back(CountOf(heroes.size()));
    out.insert(out.end(), heroes.begin(), heroes.end());
    out.push_back(CountOf(2 * resources.size()));
    for (const auto& [kind, percent] : resources) {
        out.push_back(kind);
        out.push_back(percent);
    }
}

bool ArmyMakeUp::Read(const std::vector<int32_t>& values, size_t at, ArmyMakeUp& out) {
    out = ArmyMakeUp{};
    auto take = [&](size_t count) -> bool { return at <= values.size() && count <= values.size() - at; };
    if (!take(1) || values[at] < 0) return false;
    const size_t heroCount = static_cast<size_t>(values[at++]);
    if (!take(heroCount)) return false;
    out.heroes.assign(values.begin() + static_cast<std::ptrdiff_t>(at),
                      values.begin() + static_cast<std::ptrdiff_t>(at + heroCount));
    at += heroCount;
    if (!take(1) || values[at] < 0 || values[at] % 2 != 0) return false;
    const size_t valueCount = static_cast<size_t>(values[at++]);
    if (!take(valueCount) || at + valueCount != values.size()) return false;
    for (size_t i = at; i < values.size(); i += 2) out.resources.emplace_back(values[i], values[i + 1]);
    return true;
}

OrderValues CityOutArmyOrder(int32_t cityId, int32_t x, int32_t y, int32_t mode, const ArmyMakeUp& makeUp) {
    OrderValues out = {OK_CityOutArmy, cityId, x, y, mode};
    out.reserve(kCityOutArmyHead + makeUp.ValueCount());
    makeUp.AppendTo(out);
    return out;
}

OrderValues ArmyMoveOrder(int32_t armyId, int32_t x, int32_t y, int32_t mode) {
    return {OK_ArmyMove, armyId, x, y, mode};
}

OrderValues ArmySettleOrder(int32_t armyId) { return {OK_ArmySettle, armyId}; }

}  // namespace war
