/*
 * Builds a war stream by writing messages and playing them at once in a war of its own, so that
 * orders can be drawn from the cities, armies and heroes that exist at that moment. A Generator
 * writes the set-up messages and then, frame by frame, the orders followed by a tick or a hold of
 * 0. Its random draws all come from one Choice seeded by the scenario, so the order of the draws
 * is part of the result: one draw more or less can change the rest of the stream.
 */
#include "WarStreamGen.h"

#include <algorithm>

#include "WarStream.h"
#include "net/Sm_r.h"
#include "war/session/WarManager.h"
#include "war/WarObject.h"

namespace {

// The generator's own choices (never the war's): a 32-bit xorshift.
class Choice {
public:
    // A xorshift state of 0 would stay 0 for ever, so seed 0 is swapped for a fixed nonzero one.
    explicit Choice(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // An n of 0 or less gives 0 without a draw and leaves the state as it was.
    int32_t Below(int32_t n) { return n > 0 ? static_cast<int32_t>(Next() % static_cast<uint32_t>(n)) : 0; }
    // A chance of 0 never hits and 1000 always does, but a draw is spent either way.
    bool PerMille(int32_t chance) { return Below(1000) < chance; }
    template <typename T>
    const T& Pick(const std::vector<T>& list) {
        // The list must not be empty: Below would give 0, and element 0 would not exist.
        return list[static_cast<size_t>(Below(static_cast<int32_t>(list.size())))];
    }

private:
    uint32_t state_;
};

class Generator {
public:
    explicit Generator(const WarScenario& scenario) : scenario_(scenario), choice_(scenario.seed) {
        manager_.SetUserId(scenario.userId);
        // The war's records are not wanted here.
        manager_.SetRecordHandler([](const WarRecords&) {});
    }

    std::vector<char> Run() {
        // Each set-up message is fed before the next is written, and Start has been fed before the
        // first order looks into the war.
        writer_.Setup(scenario_.warId, scenario_.patternId, scenario_.framePeriod, scenario_.warKind);
        Feed();
        writer_.RandTable(scenario_.randTable);
        Feed();
        writer_.Powers(scenario_.powers);
        Feed();
        writer_.Start();
        Feed();
        for (int32_t frame = 0; frame < scenario_.frames; ++frame) {
            for (const WarStreamPower& power : scenario_.powers) {
                // A power of another kind (BenchmarkPower gives computers 1) spends no draw, as &&
                // stops at the kind.
                if (power.kind == 0 && choice_.PerMille(scenario_.ordersPerMille)) PlausibleOrder(power.id);
                // Drawn only when asked for, so that the other scenarios keep their streams.
                if (power.kind == 0 && scenario_.campPerMille > 0 && choice_.PerMille(scenario_.campPerMille))
                    CampOrder(power.id);
            }
            if (choice_.PerMille(scenario_.invalidPerMille)) InvalidOrder();
            if (scenario_.extras) Extras();
            // About half the frames end with a hold of 0 instead of a tick, so a stream carries
            // both messages.
            if (choice_.Below(2) == 0) writer_.Tick();
            else writer_.Hold(0);
            Feed();
        }
        return writer_.Bytes();
    }

private:
    // Hands every frame written since the last call to the generator's own
    // war (a long random table goes out as several frames).
    void Feed() {
        // The writer appends whole frames only, so fed_ falls on a frame boundary, where
        // ReadWarStream expects a length field.
        const std::vector<char>& bytes = writer_.Bytes();
        ReadWarStream(bytes.data() + fed_, bytes.size() - fed_, [this](int32_t type, Sm_r& body) {
            manager_.News(type, body);
        });
        fed_ = bytes.size();
    }

    // Feeding at once lets the next order be drawn from a war that has already taken this one.
    // City, army and field pointers fetched earlier may be stale afterwards, so callers use none
    // of them once this returns.
    void Order(int32_t powerId, std::vector<int32_t> data) {
        writer_.Order(powerId, data);
        Feed();
    }

    // Not checked for null, so it may be called only once the set-up has been fed.
    WarObject& War() { return *manager_.Get(); }

    std::vector<const WarCity*> CitiesOf(int32_t powerId) {
        std::vector<const WarCity*> list;
        for (auto& [id, city] : War().Cities())
            if (city.power && city.power->id == powerId) list.push_back(&city);
        return list;
    }

    std::vector<const WarArmy*> ArmiesOf(int32_t powerId) {
        std::vector<const WarArmy*> list;
        for (auto& [id, army] : War().Armies())
            if (army.power && army.power->id == powerId) list.push_back(&army);
        return list;
    }

    // The unit's owner is not enough: each hero's own power is compared, and an id the war does
    // not find is passed over.
    std::vector<int32_t> OwnHeroesIn(const WarUnitBasis& unit, int32_t powerId) {
        std::vector<int32_t> list;
        for (const auto& [heroId, unused] : unit.heroes) {
            const WarHero* hero = War().GetHero(heroId);
            if (hero && hero->power && hero->power->id == powerId) list.push_back(heroId);
        }
        return list;
    }

    XY AnyCityCell() {
        std::vector<XY> cells;
        for (const auto& [id, city] : War().Cities()) cells.push_back(XY{city.x, city.y});
        // Without any city the cell (0, 0) stands in, and no draw is spent.
        return cells.empty() ? XY{0, 0} : choice_.Pick(cells);
    }

    // Builds order 120: city, target cell, mode, then two lists that each follow their count, hero
    // ids and pairs of resource kind and percentage. The second count is in values, not pairs.
    // City 5 sending hero 9 and 60 percent of kind 2 to (3, 4) in mode 1 gives {120, 5, 3, 4, 1,
    // 1, 9, 2, 2, 60}.
    std::vector<int32_t> March(const WarCity& city, int32_t powerId) {
        XY target = AnyCityCell();
        std::vector<int32_t> data = {120, city.id, target.x, target.y, choice_.Below(2)};
        std::vector<int32_t> heroes;
        for (int32_t heroId : OwnHeroesIn(city, powerId))
            if (choice_.Below(2) == 0) heroes.push_back(heroId);
        data.push_back(static_cast<int32_t>(heroes.size()));
        data.insert(data.end(), heroes.begin(), heroes.end());
        std::vector<int32_t> pairs;
        for (const auto& [kind, amount] : city.resources) {
            // A kind in stock goes along two times in three, at 30 to 100 percent of it; an empty
            // one spends no draw.
            if (amount <= 0 || choice_.Below(3) == 0) continue;
            pairs.push_back(kind);
            pairs.push_back(30 + choice_.Below(71));
        }
        data.push_back(static_cast<int32_t>(pairs.size()));
        data.insert(data.end(), pairs.begin(), pairs.end());
        return data;
    }

    void PlausibleOrder(int32_t powerId) {
        std::vector<const WarCity*> cities = CitiesOf(powerId);
        std::vector<const WarArmy*> armies = ArmiesOf(powerId);
        // One draw from 0 to 99 settles the kind of order, and a range that cannot be met falls
        // through to the next. With armies, 0 to 14 moves or commands one and 15 to 24 tries a
        // battle; without armies, the battle gets all of 0 to 24. A pick of 20 that finds no
        // battle ends as a march, since 20 is below 55.
        int32_t pick = choice_.Below(100);
        if (!armies.empty() && pick < 15) {
            const WarArmy& army = *choice_.Pick(armies);
            if (pick < 12) {
                XY target = AnyCityCell();
                Order(powerId, {130, army.id, target.x, target.y, choice_.Below(2)});
            } else {
                Order(powerId, {131, army.id});
            }
            return;
        }
        if (pick < 25 && BattleOrder(powerId)) return;
        if (cities.empty()) return;
        const WarCity& city = *choice_.Pick(cities);
        if (pick < 55) Order(powerId, March(city, powerId));
        else if (pick < 68) Order(powerId, {101, city.id, choice_.Pick(std::vector<int32_t>{0, 1, 10, 11})});
        else if (pick < 81) Order(powerId, {103, city.id, choice_.Below(2) ? 100 : 99});
        else if (pick < 86) Order(powerId, {102, city.id, choice_.Below(3)});
        else if (pick < 90) Order(powerId, {104, city.id, choice_.Below(3)});
        else if (pick < 97) {
            const WarCity& target = *choice_.Pick(cities);
            Order(powerId, {116, city.id, 1, choice_.Below(2), 1, 100, 1, 100, 40 + choice_.Below(61), target.id});
        } else {
            int32_t ally = Ally(powerId);
            if (ally) Order(powerId, {115, city.id, ally});
        }
    }

    // A party of about 2500 of a map city's largest stock, sent to a free road
    // cell to settle there (move mode 1).
    void CampOrder(int32_t powerId) {
        std::vector<const WarCity*> sources;
        // A nonzero founded marks a camp set up during the war; only cities of the map send
        // parties, so camps do not breed further camps.
        for (const WarCity* city : CitiesOf(powerId))
            if (city->founded == 0) sources.push_back(city);
        std::vector<XY> free;
        War().Lines().ForEach([&](int32_t x, int32_t y, const WarLine&) {
            if (!War().IsCity(x, y)) free.push_back(XY{x, y});
        });
        if (sources.empty() || free.empty()) return;
        const WarCity& city = *choice_.Pick(sources);
        const XY cell = choice_.Pick(free);
        int32_t kind = -1, amount = 0;
        // The strict comparison keeps the first of equal stocks. A city without stock leaves
        // amount at 0 and is dropped by the check below.
        for (const auto& [resourceKind, stock] : city.resources)
            if (stock > amount) kind = resourceKind, amount = stock;
        if (amount < 2500) return;
        // One percent is added because the division rounds down: a stock of 4000 gives 62 + 1 = 63
        // percent, which is 2520. The cap matters at exactly 2500, where the sum is 101.
        const int32_t percentage = std::min<int64_t>(100, 250000 / amount + 1);
        Order(powerId, {120, city.id, cell.x, cell.y, 1, 0, 2, kind, percentage});
    }

    // Gives the first other power of the same team in the map's order, or 0 for none, so 0 cannot
    // serve as a power id here.
    int32_t Ally(int32_t powerId) {
        const WarPower* self = War().GetPower(powerId);
        for (const auto& [id, power] : War().powers)
            if (self && id != powerId && power.team == self->team) return id;
        return 0;
    }

    // A command for a battle point that holds one of the power's heroes, or
    // the automatic flag of a battlefield it takes part in.
    bool BattleOrder(int32_t powerId) {
        WarObject& war = War();
        for (const auto& [key, fieldId] : war.BattlefieldIndex()) {
            WarBattlefield* field = war.GetBattlefield(fieldId);
            // Without this even chance the first battlefield that fits would take every order. It
            // can also skip them all, and then PlausibleOrder goes on to a city order.
            if (!field || choice_.Below(2)) continue;
            for (const auto& group : field->groups) {
                for (const auto& point : group.points) {
                    const WarHero* hero = war.GetHero(point.heroId);
                    if (!hero || !hero->power || hero->power->id != powerId) continue;
                    int32_t command = choice_.Below(3);
                    int32_t argument = 0;
                    // Only command 2 carries an argument, one of the power's heroes in the group's
                    // city. It stays 0 when there is no such city or hero.
                    if (command == 2 && group.city) {
                        std::vector<int32_t> reserve = OwnHeroesIn(*group.city, powerId);
                        argument = reserve.empty() ? 0 : choice_.Pick(reserve);
                    }
                    Order(powerId, {140, fieldId, field->frames, point.heroId, group.side, point.index, command,
                                    argument, 0});
                    return true;
                }
            }
            if (field->IsOpPower(war.GetPower(powerId))) {
                Order(powerId, {141, fieldId, choice_.Below(2)});
                return true;
            }
        }
        return false;
    }

    void InvalidOrder() {
        std::vector<int32_t> powerIds;
        for (const WarStreamPower& power : scenario_.powers) powerIds.push_back(power.id);
        if (powerIds.empty()) return;
        int32_t powerId = choice_.Pick(powerIds);
        // Drawn from all cities of the war, so the one picked may well belong to another power.
        std::vector<const WarCity*> all;
        for (auto& [id, city] : War().Cities()) all.push_back(&city);
        int32_t cityId = all.empty() ? 0 : choice_.Pick(all)->id;
        switch (choice_.Below(10)) {
        case 0: Order(powerId, {}); break;
        case 1: Order(powerId, {999, cityId, 1, 2}); break;
        // Just the code and one id, so orders that need more values, such as 101, arrive cut. 131
        // has its full length, but names a city's id where an army's belongs.
        case 2: Order(powerId, {choice_.Pick(std::vector<int32_t>{101, 102, 103, 104, 115, 130, 131, 140, 141}),
                                cityId}); break;
        case 3: Order(powerId, {120, cityId, 3, 3, 0, 5, 1}); break;                    // cut hero list
        case 4: Order(powerId, {120, cityId, 3, 3, 0, 0, 2, 100, 1000}); break;         // 1000 %
        case 5: Order(powerId, {116, cityId, -3, -1, -2, cityId}); break;                // negative counts
        case 6: Order(powerId, {102, cityId, -1}); break;
        case 7: Order(77, {101, cityId, 0}); break;                                      // no such power
        case 8: Order(powerId, {130, 999999, 1, 1, 0}); break;
        default: Order(powerId, {140, 999999, 0, 0, 0, 0, 0, 0, 0}); break;
        }
    }

    void Extras() {
        // Of 1000 draws, 10 give a hold, 10 a keep-alive and 5 a raw message; the other 975 add
        // nothing.
        int32_t pick = choice_.Below(1000);
        if (pick < 10) {
            writer_.Hold(1);
            Feed();
        } else if (pick < 20) {
            // Needs no Feed of its own: the next one steps over it, as the stream reader skips
            // keep-alives.
            writer_.KeepAlive();
        } else if (pick < 25) {
            // The length 7 is given because the text has a zero byte, where a plain C string would
            // end.
            writer_.Raw(103, std::string("\x05\x00hello", 7));
            Feed();
        }
    }

    // Held by reference, so the scenario must outlive the generator; GenerateWarStream creates and
    // runs it in one expression.
    const WarScenario& scenario_;
    Choice choice_;
    WarStreamWriter writer_;
    size_t fed_ = 0;  // bytes of the stream the generator's war has taken
    WarManager manager_;
};

}  // namespace

std::vector<int16_t> GenerateRandTable(uint32_t seed, size_t size) {
    Choice choice(seed);
    std::vector<int16_t> table;
    table.reserve(size);
    // Takes the upper half of each draw; the cast turns values from 0x8000 on negative, so 0xFFFF
    // becomes -1.
    for (size_t i = 0; i < size; ++i) table.push_back(static_cast<int16_t>(choice.Next() >> 16));
    return table;
}

std::vector<char> GenerateWarStream(const WarScenario& scenario) { return Generator(scenario).Run(); }

// Ids 1 to 4 form team 0, higher ones team 1. A human's user id counts up from the viewer's, so
// power 1 is 1001 and power 5 is 1005. Hero ids run from 6 * id + 1 to 6 * id + 6, so no two
// powers share one: power 1 has 7 to 12, power 2 has 13 to 18. Computers get no heroes.
WarStreamPower BenchmarkPower(int32_t id, bool human) {
    WarStreamPower power;
    power.id = id;
    power.team = id <= 4 ? 0 : 1;
    power.kind = human ? 0 : 1;
    power.powerType = human ? 0 : 3;
    power.userId = human ? kBenchmarkViewer - 1 + id : 0;
    power.name = (human ? "Player" : "Computer") + std::to_string(id);
    power.levelId = 20 + 5 * id;
    if (human)
        for (int32_t hero = 1; hero <= 6; ++hero)
            power.heroes.push_back({hero + 6 * id, {int16_t(60 + hero), 55, 50, int16_t(45 + hero)}});
    return power;
}

WarScenario BenchmarkWar(int32_t frames, const std::vector<int32_t>& humans) {
    WarScenario scenario;
    scenario.patternId = 7;
    scenario.framePeriod = 300;
    scenario.userId = kBenchmarkViewer;
    // With this seed and the one below fixed, the same arguments give the same stream on each run,
    // so timings stay comparable.
    scenario.randTable = GenerateRandTable(2027, 2000);
    scenario.frames = frames;
    scenario.seed = 7;
    scenario.ordersPerMille = 400;
    for (int32_t id = 1; id <= 8; ++id)
        scenario.powers.push_back(
            BenchmarkPower(id, std::find(humans.begin(), humans.end(), id) != humans.end()));
    return scenario;
}
