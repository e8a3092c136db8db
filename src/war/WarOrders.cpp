/*
 * Turns orders into flat lists of int32_t values and back again. The builders put the order kind
 * first and then the fields in a fixed sequence, with a count ahead of each variable-length part.
 * The readers step over the kind and take the fields in that same sequence, most of them through a
 * bounds-checked cursor, so a builder and its reader must change together. A reader that returns
 * false may already have written some of its outputs, so those are meaningful only after true.
 */
#include "war/WarOrders.h"

#include <algorithm>

namespace war {

namespace {

int32_t CountOf(size_t n) { return static_cast<int32_t>(n); }

// Reads an order's values field by field; a read past the end fails.
class OrderFields {
public:
    // Keeps a reference, not a copy, so the values must outlive the reader.
    explicit OrderFields(const OrderValues& data) : data_(data) {}
    bool Read(int32_t& value) {
        // On failure neither the position nor the caller's variable changes.
        if (next_ >= data_.size()) return false;
        value = data_[next_++];
        return true;
    }
    // A count: negative counts count as 0.
    bool ReadCount(int32_t& value) {
        if (!Read(value)) return false;
        value = std::max(value, 0);
        return true;
    }
    bool ReadList(std::vector<int32_t>& out) {
        int32_t count = 0;
        if (!ReadCount(count)) return false;
        // The count is not checked in advance and nothing is reserved from it, so an oversized
        // count simply fails where the values run out. Elements read before that stay in out,
        // which is appended to and not cleared.
        for (int32_t i = 0; i < count; ++i) {
            int32_t value = 0;
            if (!Read(value)) return false;
            out.push_back(value);
        }
        return true;
    }

private:
    const OrderValues& data_;
    size_t next_ = 0;
};

// The kind, then the fields in order; false when the values end before the last.
bool ReadFixed(const OrderValues& values, std::initializer_list<int32_t*> fields) {
    OrderFields in(values);
    // The kind is consumed but not compared, so the caller must already have picked the reader
    // that matches it.
    int32_t kind = 0;
    if (!in.Read(kind)) return false;
    for (int32_t* field : fields)
        if (!in.Read(*field)) return false;
    return true;
}

}  // namespace

OrderValues CityProductionOrder(OrderKind kind, int32_t cityId, int32_t value) { return {kind, cityId, value}; }

OrderValues HandOverOrder(int32_t cityId, int32_t powerId) { return {OK_HandOver, cityId, powerId}; }

OrderValues AgentOrder(int32_t cityId, const WarCity::Agent& agent) {
    // City 7 with builds 3 and 5, no recruits, 50 percent of kind 2 and target city 9 gives 116,
    // 7, 2, 3, 5, 0, 1, 2, 50, 9. The count before the shipments is in pairs, unlike the one in an
    // army make-up.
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
    // Counts values, not pairs: heroes 11 and 12 with 50 percent of kind 1 give 2, 11, 12, 2, 1,
    // 50.
    out.push_back(CountOf(2 * resources.size()));
    for (const auto& [kind, percent] : resources) {
        out.push_back(kind);
        out.push_back(percent);
    }
}

bool ArmyMakeUp::Read(const std::vector<int32_t>& values, size_t at, ArmyMakeUp& out) {
    out = ArmyMakeUp{};
    // Compares against what remains instead of adding to at, because at + count could wrap around
    // for a huge count. The first test keeps the subtraction from going below zero.
    auto take = [&](size_t count) -> bool { return at <= values.size() && count <= values.size() - at; };
    if (!take(1) || values[at] < 0) return false;
    const size_t heroCount = static_cast<size_t>(values[at++]);
    if (!take(heroCount)) return false;
    out.heroes.assign(values.begin() + static_cast<std::ptrdiff_t>(at),
                      values.begin() + static_cast<std::ptrdiff_t>(at + heroCount));
    at += heroCount;
    if (!take(1) || values[at] < 0 || values[at] % 2 != 0) return false;
    const size_t valueCount = static_cast<size_t>(values[at++]);
    // The pairs must end exactly at the last value. With the even count checked above, this keeps
    // values[i + 1] in range in the loop below.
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

OrderValues BattlePointOrder(const BattlePointCommand& c) {
    return {OK_BattlePoint, c.battlefieldId, c.frames, c.heroId, c.side, c.point, c.command, c.argument1, c.argument2};
}

OrderValues BattleAutomaticOrder(int32_t battlefieldId, bool automatic) {
    return {OK_BattleAutomatic, battlefieldId, automatic ? 1 : 0};
}

bool ReadCityValue(const OrderValues& values, CityValue& out) { return ReadFixed(values, {&out.cityId, &out.value}); }

bool ReadAgentOrder(const OrderValues& values, int32_t& cityId, WarCity::Agent& out) {
    OrderFields in(values);
    int32_t kind = 0, pairs = 0;
    out = WarCity::Agent{};
    // The || chain runs left to right and stops at the first failure, which keeps the reads in
    // layout order.
    if (!in.Read(kind) || !in.Read(cityId) || !in.ReadList(out.builds) || !in.ReadList(out.recruits) ||
        !in.ReadCount(pairs))
        return false;
    for (int32_t i = 0; i < pairs; ++i) {
        int32_t resourceKind = 0, percentage = 0;
        if (!in.Read(resourceKind) || !in.Read(percentage)) return false;
        out.shipments[resourceKind] = percentage;
    }
    return in.Read(out.targetCity);
}

// More lenient than ArmyMakeUp::Read, which rejects negative or odd counts and leftover values.
bool ReadCityOutArmy(const OrderValues& values, CityOutArmyFields& out) {
    OrderFields in(values);
    out = CityOutArmyFields{};
    int32_t kind = 0, heroCount = 0, count = 0;
    if (!in.Read(kind) || !in.Read(out.cityId) || !in.Read(out.x) || !in.Read(out.y) || !in.Read(out.mode) ||
        !in.Read(heroCount))
        return false;
    for (int32_t i = 0; i < heroCount; ++i) {
        int32_t heroId = 0;
        if (!in.Read(heroId)) return false;
        out.heroes.push_back(heroId);
    }
    if (!in.Read(count)) return false;
    // Integer division drops the odd value: a count of 5 reads 2 pairs, and -1 / 2 is 0, so none
    // are read.
    for (int32_t pair = 0; pair < count / 2; ++pair) {
        int32_t resourceKind = 0, percentage = 0;
        if (!in.Read(resourceKind) || !in.Read(percentage)) return false;
        // Clamped so that no order takes more than a city holds.
        out.percentages[resourceKind] = std::clamp(percentage, 0, 100);
    }
    return true;
}

bool ReadArmyMove(const OrderValues& values, ArmyMoveFields& out) {
    return ReadFixed(values, {&out.armyId, &out.x, &out.y, &out.mode});
}

bool ReadArmySettle(const OrderValues& values, int32_t& armyId) { return ReadFixed(values, {&armyId}); }

bool ReadBattlePoint(const OrderValues& values, BattlePointCommand& out) {
    return ReadFixed(values, {&out.battlefieldId, &out.frames, &out.heroId, &out.side, &out.point, &out.command,
                              &out.argument1, &out.argument2});
}

// Hands back the raw number, without limiting it to the 0 or 1 that BattleAutomaticOrder writes.
bool ReadBattleAutomatic(const OrderValues& values, int32_t& battlefieldId, int32_t& automatic) {
    return ReadFixed(values, {&battlefieldId, &automatic});
}

}  // namespace war
