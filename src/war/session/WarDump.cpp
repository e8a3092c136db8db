/*
 * Writes the state of a war as one line of JSON and appends it, with a newline, to the caller's
 * string. AppendWarDumpLine sets the order of the sections, and the helpers before it write one
 * object or list each. The shared digest is a hash of this text, so a change to key order, number
 * format or what is left out changes the digest, and every copy that compares digests must change
 * with it. Pointers to powers and records are written as ids.
 */
#include "war/session/WarDump.h"

#include <cstring>
#include <set>
#include <string_view>

#include "war/session/WarJson.h"
#include "data/XmlManager.h"
#include "war/WarObject.h"
#include "war/WarRecords.h"

namespace {

// These describe the one event that carries text: when its word 0 is 3, a name of 256 bytes starts
// at word 6. DumpEvent reads raw words by these offsets, so they must match how the event is
// filled.
constexpr int32_t kWorldCityKind = 3;
constexpr size_t kWorldCityNameWord = 6;
constexpr size_t kWorldCityNameBytes = 256;

// A missing power is written as owner 0.
int32_t PowerId(const WarPower* power) { return power ? power->id : 0; }

// Writes the keys alone, for maps that serve as sets and whose values carry nothing.
template <typename Map>
void KeySet(WarJson& json, const Map& map) {
    json.BeginArray();
    for (const auto& entry : map) json.Int(entry.first);
    json.EndArray();
}

// Keeps the order of the list, which for the build and recruit queues is itself part of the state.
template <typename List>
void IntList(WarJson& json, const List& list) {
    json.BeginArray();
    for (auto value : list) json.Int(value);
    json.EndArray();
}

// A map of integers as [[key,value]...]; zero amounts left out when asked.
void PairList(WarJson& json, const std::map<int32_t, int32_t>& map, bool skipZero) {
    json.BeginArray();
    for (const auto& [key, value] : map) {
        // With skipZero, {1: 0, 2: 5} comes out as [[2,5]]. A store spent down to 0 then reads the
        // same as one that never had the entry.
        if (skipZero && value == 0) continue;
        json.Pair(key, value);
    }
    json.EndArray();
}

// Cells come out as [x,y] in list order, so an army's path reads from its first stored cell to its
// last.
template <typename List>
void CellList(WarJson& json, const List& cells) {
    json.BeginArray();
    for (const XY& cell : cells) json.Pair(cell.x, cell.y);
    json.EndArray();
}

void DumpPower(WarJson& json, const WarPower& power) {
    json.BeginObject();
    json.Key("id").Int(power.id).Key("kind").Int(power.kind).Key("userId").Int(power.userId);
    json.Key("team").Int(power.team).Key("level").Int(power.LevelId());
    // A power without a samsara record gets id 0, while its level is written regardless.
    json.Key("samsara").Int(power.samsara ? power.samsara->id : 0).Key("samsaraLevel").Int(power.samsaraLevel);
    json.Key("state").Int(power.state).Key("soldiersLost").Int(power.soldiersLost);
    json.Key("soldiersRecruited").Int(power.soldiersRecruited);
    json.Key("heroIds");
    KeySet(json, power.heroIds);
    json.Key("slot");
    // Null tells a power without a slot from one whose slot values are 0.
    if (!power.slot) {
        json.Null();
    } else {
        // The neutral slot's start group and ordinal are never used.
        bool neutral = power.id == WarObject::kNeutralPower;
        json.BeginArray()
            .Int(neutral ? 0 : power.slot->startGroup)
            .Int(neutral ? 0 : power.slot->ordinal)
            .String(power.slot->flagIcon)
            .EndArray();
    }
    json.EndObject();
}

void DumpCity(WarJson& json, const WarCity& city) {
    json.BeginObject();
    json.Key("id").Int(city.id).Key("x").Int(city.x).Key("y").Int(city.y).Key("kind").Int(city.KindId());
    json.Key("owner").Int(PowerId(city.power)).Key("name").String(city.name).Key("grade").Int(city.grade);
    json.Key("founded").Int(city.founded).Key("target").Pair(city.target.x, city.target.y);
    json.Key("heroes");
    KeySet(json, city.heroes);
    json.Key("resources");
    // Zero amounts are dropped for resources but kept for buildings and shipments, where an entry
    // at 0 still shows as a pair and counts as a difference.
    PairList(json, city.resources, true);
    json.Key("buildings");
    PairList(json, city.buildings, false);
    json.Key("recruitKinds");
    KeySet(json, city.recruitKinds);
    json.Key("buildQueue");
    IntList(json, city.buildQueue);
    json.Key("buildTimer").Int(city.buildTimer);
    json.Key("recruitQueue");
    IntList(json, city.recruitQueue);
    json.Key("recruitTimer").Int(city.recruitTimer);
    json.Key("agent").BeginObject();
    json.Key("builds");
    IntList(json, city.agent.builds);
    json.Key("recruits");
    IntList(json, city.agent.recruits);
    json.Key("shipments");
    PairList(json, city.agent.shipments, false);
    json.Key("targetCity").Int(city.agent.targetCity);
    json.EndObject();
    json.Key("agentTimer").Int(city.agentTimer);
    json.EndObject();
}

void DumpArmy(WarJson& json, const WarArmy& army) {
    json.BeginObject();
    json.Key("id").Int(army.id).Key("owner").Int(PowerId(army.power)).Key("name").String(army.name);
    json.Key("heroes");
    KeySet(json, army.heroes);
    json.Key("resources");
    PairList(json, army.resources, true);
    // The floats enter the digest as text, so two copies agree only if their positions print
    // identically.
    json.Key("moving").Int(army.moving).Key("px").Float(army.px).Key("py").Float(army.py);
    json.Key("path");
    CellList(json, army.path);
    json.Key("moveMode").Int(army.moveMode);
    json.EndObject();
}

void DumpHero(WarJson& json, const WarHero& hero) {
    json.BeginObject();
    // The hero's id in the war and the id of its table record are separate values; the second is 0
    // without a record.
    json.Key("id").Int(hero.id).Key("xmlId").Int(hero.record ? hero.record->id : 0).Key("unit").Int(hero.unit);
    json.Key("owner").Int(PowerId(hero.power)).Key("level").Int(hero.level).Key("exp").Int(hero.exp);
    json.Key("attributes");
    IntList(json, hero.attributes);
    json.Key("workType").Int(hero.workType).Key("restTimer").Int(hero.restTimer);
    json.EndObject();
}

void DumpGroup(WarJson& json, const WarBattlefield::CoordinateFightGroup& group) {
    json.BeginObject();
    json.Key("side").Int(group.side).Key("direction").Int(group.direction).Key("unitId").Int(group.unitId);
    json.Key("power").Int(PowerId(group.power)).Key("founded").Int(group.founded);
    json.Key("automatic").Int(group.automatic).Key("pointCount").Int(group.pointCount);
    json.Key("points").BeginArray();
    // The values of a point carry no keys, so their order is the format: a new one in the middle
    // would shift the meaning of those after it. The loop covers all stored points, whatever
    // pointCount says.
    for (const auto& point : group.points) {
        json.BeginArray()
            .Int(point.heroId)
            .Int(point.command)
            .Int(point.commandArg1)
            .Int(point.commandArg2)
            .Int(point.countdown)
            .Int(point.soldiers)
            .Int(point.soldierKind)
            .EndArray();
    }
    json.EndArray();
    json.EndObject();
}

// Whether a battlefield is open is not read from the battlefield itself; the caller works it out
// from the world's battlefield index and passes it in.
void DumpBattlefield(WarJson& json, const WarBattlefield& field, bool open) {
    json.BeginObject();
    json.Key("id").Int(field.id).Key("open").Int(open ? 1 : 0).Key("pointCount").Int(field.pointCount);
    json.Key("end1").Pair(field.end1X, field.end1Y).Key("end2").Pair(field.end2X, field.end2Y);
    json.Key("winnerSide").Int(field.winnerSide);
    json.Key("soldiersLost").Pair(field.soldiersLost[0], field.soldiersLost[1]);
    json.Key("heroesLost").Pair(field.heroesLost[0], field.heroesLost[1]);
    json.Key("frames").Int(field.frames);
    json.Key("groups").BeginArray();
    // Both groups are written even if one has no power, so a reader can rely on two entries in
    // index order.
    DumpGroup(json, field.groups[0]);
    DumpGroup(json, field.groups[1]);
    json.EndArray();
    json.EndObject();
}

void DumpNpc(WarJson& json, int32_t powerId, const WarPowerNpc& npc) {
    json.BeginObject();
    json.Key("power").Int(powerId).Key("mainCity").Int(npc.mainCity);
    json.Key("cities").BeginArray();
    for (const auto& [cityId, city] : npc.cities) json.Pair(cityId, city.countdown);
    json.EndArray();
    json.Key("heroes").BeginArray();
    // The type is the position in the outer list, so each hero becomes [type, heroId, homeCity]:
    // hero 12 in heroes[2] with home city 5 gives [2,12,5].
    for (size_t type = 0; type < npc.heroes.size(); ++type) {
        for (const auto& [heroId, hero] : npc.heroes[type])
            json.BeginArray().Int(static_cast<int64_t>(type)).Int(heroId).Int(hero.homeCity).EndArray();
    }
    json.EndArray();
    json.Key("attackCities");
    PairList(json, npc.attackCities, false);
    json.EndObject();
}

// Writes [busCode, word, word, ...]. In a world-info event of kind 3 the 256 name bytes fill 64
// words, 6 to 69, and one string replaces them. Such an event needs at least 70 words; a shorter
// one is written as plain numbers, so the name is not read past the end.
void DumpEvent(WarJson& json, uint32_t busCode, const int32_t* words, size_t count) {
    constexpr size_t kNameWords = kWorldCityNameBytes / sizeof(int32_t);
    json.BeginArray().Int(busCode);
    bool worldCity = busCode == war::kBusWorldInfo && count > 0 && words[0] == kWorldCityKind &&
                     count >= kWorldCityNameWord + kNameWords;
    size_t end = worldCity ? kWorldCityNameWord : count;
    for (size_t i = 0; i < end; ++i) json.Int(words[i]);
    if (worldCity) {
        const char* name = reinterpret_cast<const char*>(words + kWorldCityNameWord);
        // strnlen stops at the terminator or after 256 bytes, so a name that fills its field needs
        // no terminator, and bytes behind a terminator stay out of the text.
        json.String(std::string_view(name, strnlen(name, kWorldCityNameBytes)));
        // Words behind the name follow as numbers, starting at word 70.
        for (size_t i = kWorldCityNameWord + kNameWords; i < count; ++i) json.Int(words[i]);
    }
    json.EndArray();
}

}  // namespace

void AppendWarDumpLine(const WarObject& war, const WarDumpInput& input, std::string& out) {
    WarJson json;
    json.BeginObject();
    json.Key("at").String(input.at);
    json.Key("frameNum").Int(war.frameNum).Key("randIndex").Int(war.randIndex).Key("month").Int(war.month);
    // No disaster is -1, since 0 is a real disaster index.
    json.Key("disaster").Int(war.disaster ? war.disaster->index : -1).Key("nextId").Int(war.nextId);
    // Each client has its own power here, so the shared form writes 0; otherwise equal states
    // would give different digests.
    json.Key("ownPower").Int(input.shared ? 0 : PowerId(war.ownPower));

    json.Key("powers").BeginArray();
    for (const auto& [id, power] : war.powers) DumpPower(json, power);
    json.EndArray();
    json.Key("cities").BeginArray();
    for (const auto& [id, city] : war.Cities()) DumpCity(json, city);
    json.EndArray();
    json.Key("armies").BeginArray();
    for (const auto& [id, army] : war.Armies()) DumpArmy(json, army);
    json.EndArray();
    json.Key("heroes").BeginArray();
    for (const auto& [id, hero] : war.heroes) DumpHero(json, hero);
    json.EndArray();

    // Gathers the ids still in the index once, so each battlefield below needs a single lookup.
    // One that is stored but no longer indexed is written with open 0.
    std::set<int32_t> open;
    for (const auto& [key, id] : war.BattlefieldIndex()) open.insert(id);
    json.Key("battlefields").BeginArray();
    for (const auto& [id, field] : war.battlefields) DumpBattlefield(json, field, open.count(id) != 0);
    json.EndArray();
    json.Key("npcs").BeginArray();
    for (const auto& [id, npc] : war.powerNpcs) DumpNpc(json, id, npc);
    json.EndArray();

    json.Key("lines");
    // Null means the roads were not asked for, whereas an empty array means there are none.
    if (input.withLines) {
        json.BeginArray();
        war.Lines().ForEach([&json](int32_t, int32_t, const WarLine& line) {
            json.BeginArray().Int(line.x).Int(line.y).Int(line.joins).EndArray();
        });
        json.EndArray();
    } else {
        json.Null();
    }

    json.Key("events").BeginArray();
    // Unlike the lines, missing events or requests give an empty array and not null.
    if (input.events) {
        input.events->ForEach(
            [&json](uint32_t busCode, const int32_t* words, size_t count) { DumpEvent(json, busCode, words, count); });
    }
    json.EndArray();
    json.Key("sent").BeginArray();
    if (input.sent) {
        for (const WarDumpSent& sent : *input.sent) {
            // Each request is a flat array, its command first and its values after it.
            json.BeginArray().Int(sent.command);
            for (int32_t value : sent.values) json.Int(value);
            json.EndArray();
        }
    }
    json.EndArray();
    json.EndObject();
    // Appending leaves earlier text in place, so a caller can collect several lines in one string.
    out += json.Text();
    out += '\n';
}
