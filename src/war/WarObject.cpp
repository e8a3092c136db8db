/*
 * Creates, finds and removes the pieces of a war, keeping the id maps in step with the indexes
 * built over them. The Add methods take an id from one shared counter, put the record in its map,
 * update the cell or pair index and post a frame event for the views where there is one. The
 * indexes hold raw pointers into the maps, so a removal must clear its index entries before the
 * record is erased. The hostility checks read those indexes and the road joins instead of walking
 * all cities and armies. Ids and random draws come from shared sequences, so the order of calls is
 * part of the result.
 */
#include "war/WarObject.h"

#include <algorithm>

#include "app/ExternFormat.h"
#include "app/ExternGeometry.h"
#include "war/WarArith.h"
#include "war/WarRecords.h"
#include "war/WarSpace.h"

namespace {

// The pointer stays good until that entry is erased, because std::map does not move its elements
// when others come or go.
template <typename Map>
auto* FindIn(Map& map, int32_t key) {
    auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

}  // namespace

// Cities, armies, heroes and battlefields share this counter. It steps before it returns, so with
// nextId at its initial 1 the first id is 2.
int32_t WarObject::NewId() {
    nextId = war::WrapAdd(nextId, 1);
    return nextId;
}

// The index steps before the read: with three entries and randIndex 0, the draws read entries 1,
// 2, 0, 1. An empty table gives 0 and leaves the index where it was.
int32_t WarObject::WarRand() {
    if (randTable.empty()) return 0;
    randIndex = war::WrapAdd(randIndex, 1);
    if (randIndex < 0 || randIndex >= static_cast<int32_t>(randTable.size())) randIndex = 0;
    return randTable[randIndex];
}

std::string WarObject::GetRandCityName(int32_t kind) {
    // The draw comes before the check for an empty pool, so each call uses up one random number
    // and later draws do not depend on how many names are left.
    uint32_t r = static_cast<uint32_t>(WarRand());
    std::vector<int32_t>& pool = cityNamePool[kind];
    const std::vector<xmlCityName>* names = Tables().XmlCityNames(kind);
    // An exhausted or empty pool still draws; the name is then the kind's first.
    if (pool.empty()) return names && !names->empty() ? names->front().name : std::string();
    // The unsigned draw keeps the index in range for negative values: a draw of -1 becomes
    // 4294967295, which modulo a pool of 3 gives 0, where a signed remainder would give -1.
    size_t i = r % pool.size();
    int32_t position = pool[i];
    std::string name;
    if (names && position >= 0 && position < static_cast<int32_t>(names->size())) name = (*names)[position].name;
    // Kinds up to 2 use up the position they drew, so a name is not repeated while the pool lasts;
    // higher kinds keep their pool and may repeat.
    if (kind <= 2) pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
    return name;
}

WarPower* WarObject::GetPower(int32_t id) { return FindIn(powers, id); }

WarPowerNpc* WarObject::GetPowerNpc(int32_t id) { return FindIn(powerNpcs, id); }

WarPowerNpc* WarObject::GetPowerNpc(const WarPower* power) { return power ? GetPowerNpc(power->id) : nullptr; }

// Powers are keyed by their own id, so this walks them all; if two had the same user, the lower
// power id would win.
WarPower* WarObject::GetPowerU(int32_t userId) {
    for (auto& [id, power] : powers) {
        if (power.userId == userId) return &power;
    }
    return nullptr;
}

WarCity* WarObject::GetCity(int32_t id) { return FindIn(cities_, id); }

WarArmy* WarObject::GetArmy(int32_t id) { return FindIn(armies_, id); }

// Trying one map after the other is unambiguous because cities and armies draw their ids from the
// same counter.
WarUnitBasis* WarObject::GetUnitBasis(int32_t id) {
    if (WarCity* city = GetCity(id)) return city;
    return GetArmy(id);
}

WarHero* WarObject::GetHero(int32_t id) { return FindIn(heroes, id); }

WarBattlefield* WarObject::GetBattlefield(int32_t id) { return FindIn(battlefields, id); }

// Finds open battlefields only: the pair index drops a battlefield when it closes, while a lookup
// by id can still find its record.
WarBattlefield* WarObject::GetBattlefield(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    int32_t* id = FindIn(battlefieldIndex_, GetPairKey(x1, y1, x2, y2));
    return id ? GetBattlefield(*id) : nullptr;
}

// Appends to the list without clearing it and returns its whole length, so the result counts this
// cell's battlefields only if the list came in empty, as IsXYBattlefield passes it.
int32_t WarObject::GetBattlefield(int32_t x, int32_t y, std::vector<int32_t>& list) {
    // Most of the work is avoided here: a cell that is no end of an open battlefield needs no look
    // at its surroundings.
    if (!IsOpenEnd(x, y)) return static_cast<int32_t>(list.size());
    war::VisitSpace(x, y, 1, Width(), Height(), [&](int32_t cx, int32_t cy) {
        if (!IsLine(cx, cy)) return;
        if (WarBattlefield* battlefield = GetBattlefield(x, y, cx, cy)) list.push_back(battlefield->id);
    });
    return static_cast<int32_t>(list.size());
}

bool WarObject::IsXYBattlefield(int32_t x, int32_t y) {
    std::vector<int32_t> list;
    return GetBattlefield(x, y, list) > 0;
}

WarCity* WarObject::GetCity(int32_t x, int32_t y) {
    WarCity* const* city = cityGrid_.Find(x, y);
    return city ? *city : nullptr;
}

bool WarObject::IsCity(int32_t x, int32_t y) const {
    return cityGrid_.Contains(x, y);
}

// Goes by the armies' present positions rather than armyGrid_, and appends ids in ascending order
// without clearing the list.
void WarObject::GetArmy(int32_t x, int32_t y, std::vector<int32_t>& list) const {
    for (const auto& [id, army] : armies_) {
        if (GetGeXY(army.px, army.py) == XY{x, y}) list.push_back(id);
    }
}

// Finds the nearest map city of the power's team, leaving out founded cities and excludeId. Null
// means that no such city lies closer than the starting bound of 99999.
WarCity* WarObject::GetRecentlyCity(const WarPower* power, int32_t x, int32_t y, int32_t excludeId) {
    auto [fromX, fromY] = GetXYB(x, y);
    WarCity* best = nullptr;
    int32_t bound = 99999;
    for (auto& [id, city] : cities_) {
        if (city.founded != 0 || id == excludeId || !IsPowerFF(city.power, power)) continue;
        auto [cityX, cityY] = GetXYB(city.x, city.y);
        // Distances are compared as whole numbers, and only a smaller one replaces the best. At
        // 120.9 and 120.2 both count as 120, so the city with the lower id is kept.
        int32_t distance = war::TruncD(externTwoPointDistance(fromX, fromY, cityX, cityY));
        if (distance < bound) {
            bound = distance;
            best = &city;
        }
    }
    return best;
}

bool WarObject::IsSee(int32_t x, int32_t y) const {
    return sight_.Contains(x, y);
}

WarPower& WarObject::AddPower(int32_t id) {
    auto [entry, created] = powers.try_emplace(id);
    WarPower& power = entry->second;
    // The starting level is given only on creation, so asking again for an existing power does not
    // reset it.
    if (created) power.level = Tables().XmlPatternLevel(0);
    power.id = id;
    power.world = this;
    return power;
}

WarPowerNpc& WarObject::AddPowerNpc(WarPower& power) {
    WarPowerNpc& npc = powerNpcs[power.id];
    npc.power = &power;
    npc.world = this;
    return npc;
}

// The name draw moves the shared random index, so the order in which cities are created decides
// their names.
WarCity& WarObject::NewCity(int32_t x, int32_t y, int32_t kind, WarPower* power, int32_t founded) {
    int32_t id = NewId();
    WarCity& city = cities_[id];
    city.id = id;
    city.world = this;
    city.founded = founded;
    city.x = x;
    city.y = y;
    city.kind = Tables().XmlCity(kind);
    city.power = power;
    city.name = GetRandCityName(kind);
    // The grid keeps the address of the map's own element, which holds until DeleteCity erases
    // both.
    cityGrid_.At(x, y) = &city;
    ForgetJoinedCities(x, y);
    return city;
}

int32_t WarObject::AddCity(int32_t x, int32_t y, int32_t kind, WarPower* power) {
    const int32_t id = NewCity(x, y, kind, power, 0).id;
    if (WarPowerNpc* npc = GetPowerNpc(power)) npc->AddCity(id);
    return id;
}

// A city already on the cell takes the heroes and resources if it is friendly; otherwise they go
// to the nearest friendly map city, and 0 is returned if there is none. Only an empty cell gets a
// new founded city.
int32_t WarObject::AddCityS(WarPower* power, int32_t x, int32_t y, const WarIdSet& heroMap,
                            const WarAmounts& resourceMap, XY target) {
    if (WarCity* standing = GetCity(x, y)) {
        WarCity* receiver = IsPowerFF(standing->power, power) ? standing : GetRecentlyCity(power, x, y, 0);
        if (!receiver) return 0;
        receiver->increaseHM(heroMap, resourceMap);
        PostFrameEvent(war::FE_CityUpdate, {receiver->id});
        return receiver->id;
    }
    // The final 1 marks the city as founded, which lets DeleteCity remove it and keeps it out of
    // GetRecentlyCity.
    WarCity& city = NewCity(x, y, 3, power, 1);
    const int32_t id = city.id;
    city.grade = 8;
    city.target = target;
    city.increaseHM(heroMap, resourceMap);
    if (WarPowerNpc* npc = GetPowerNpc(power)) npc->AddCity(id);
    PostFrameEvent(war::FE_CitySAdd, {id});
    return id;
}

WarHero* WarObject::AddHero(int32_t xmlId, const std::vector<int16_t>& attributes, WarPower* power,
                            int32_t cityId) {
    const xmlHero* record = Tables().XmlHero(xmlId);
    // An unknown record leaves before NewId is called, so a failed call does not shift later ids.
    if (!record) return nullptr;
    // The record id goes in front of the counter: record 12 with counter value 345 gives hero
    // 12345.
    int32_t id = war::WrapAdd(war::WrapMul(record->id, 1000), NewId());
    WarHero& hero = heroes[id];
    hero.id = id;
    hero.attributes = attributes;
    hero.unit = cityId;
    hero.record = record;
    hero.power = power;
    hero.world = this;
    if (WarCity* city = GetCity(cityId)) city->increaseH({{id, 0}});
    if (power) power->heroIds[id] = 0;
    if (WarPowerNpc* npc = GetPowerNpc(power)) npc->AddHero(id, cityId, record);
    return &hero;
}

int32_t WarObject::AddArmy(WarPower* power, int32_t x, int32_t y, const WarIdSet& heroMap,
                           const WarAmounts& resourceMap) {
    int32_t id = NewId();
    WarArmy& army = armies_[id];
    army.id = id;
    army.world = this;
    // Position and power must be set before IndexArmy, which files the army by its cell and copies
    // its power into the entry.
    std::tie(army.px, army.py) = GetXYB(x, y);
    army.power = power;
    IndexArmy(army);
    army.increaseHM(heroMap, resourceMap);
    // The name comes from the first hero the army holds, so the heroes have to be added before
    // this point.
    const WarHero* leader = army.heroes.empty() ? nullptr : GetHero(army.heroes.begin()->first);
    if (army.heroes.empty()) {
        army.name = Tables().XmlText(10015);
    } else {
        std::string format = Tables().XmlText(10014);
        std::string leaderName = leader && leader->record ? leader->record->name : std::string();
        army.name = externToSprintf(format.c_str(), leaderName.c_str(), "", "", "");
    }
    PostFrameEvent(war::FE_ArmyAdd, {id});
    return id;
}

int32_t WarObject::AddBattlefield(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // A pair of cells has at most one open battlefield; asking again returns its id without a
    // second event.
    if (WarBattlefield* open = GetBattlefield(x1, y1, x2, y2)) return open->id;
    int32_t id = NewId();
    WarBattlefield& battlefield = battlefields[id];
    battlefield.id = id;
    battlefield.world = this;
    // Without a map city at either end the count stays 8. A map city's grade replaces it, and with
    // one at both ends the second counts: grades 5 and 3 give 3.
    battlefield.pointCount = 8;
    WarCity* a = GetCity(x1, y1);
    WarCity* b = GetCity(x2, y2);
    if (a && a->founded == 0) battlefield.pointCount = a->grade;
    if (b && b->founded == 0) battlefield.pointCount = b->grade;
    // The ends are stored with the smaller packed cell first, so end1 and end2 do not depend on
    // which side the caller named first.
    bool firstSmaller = PackCell(x1, y1) < PackCell(x2, y2);
    battlefield.end1X = firstSmaller ? x1 : x2;
    battlefield.end1Y = firstSmaller ? y1 : y2;
    battlefield.end2X = firstSmaller ? x2 : x1;
    battlefield.end2Y = firstSmaller ? y2 : y1;
    battlefield.Init();
    battlefieldIndex_[GetPairKey(x1, y1, x2, y2)] = id;
    // Both ends go in even if already present, so a cell shared by two battlefields is listed
    // twice and remains an open end when one of them closes.
    for (int32_t end : {PackCell(x1, y1), PackCell(x2, y2)})
        openEnds_.insert(std::upper_bound(openEnds_.begin(), openEnds_.end(), end), end);
    WarCity* attacked = a && a->founded == 0 ? a : (b && b->founded == 0 ? b : nullptr);
    if (attacked) PostWorldCity(attacked->power ? attacked->power->id : 0, 1, attacked->name);
    PostFrameEvent(war::FE_BattlefieldAdd, {id});
    return id;
}

void WarObject::DeleteArmy(int32_t id) {
    // The cell index holds a pointer to the army, so it has to be taken out before the erase
    // destroys the army.
    if (WarArmy* army = GetArmy(id)) UnindexArmy(*army);
    armies_.erase(id);
    ++removals_;
    PostFrameEvent(war::FE_ArmyDelete, {id});
}

void WarObject::DeleteCity(int32_t id) {
    WarCity* city = GetCity(id);
    // Map cities are permanent here; only founded ones can be deleted, and an unknown id does
    // nothing.
    if (!city || city->founded != 1) return;
    if (WarPowerNpc* npc = GetPowerNpc(city->power)) npc->DeleteCity(id);
    cityGrid_.Erase(city->x, city->y);
    // Neighbours may have kept a pointer to this city in their joined lists, so they are made to
    // rebuild them before it is erased.
    ForgetJoinedCities(city->x, city->y);
    cities_.erase(id);
    ++removals_;
    PostFrameEvent(war::FE_CitySDelete, {id});
}

// Takes the pair key, not the battlefield id. The battlefield leaves the index and the open ends,
// but its record stays in battlefields.
void WarObject::DeletePBattlefield(int32_t key) {
    auto entry = battlefieldIndex_.find(key);
    if (entry == battlefieldIndex_.end()) return;
    if (const WarBattlefield* closed = GetBattlefield(entry->second)) {
        // Takes out one copy per end, matching the one AddBattlefield put in. The stored ends must
        // not change while it is open, since erase needs an entry that exists.
        for (int32_t end : {PackCell(closed->end1X, closed->end1Y), PackCell(closed->end2X, closed->end2Y)})
            openEnds_.erase(std::lower_bound(openEnds_.begin(), openEnds_.end(), end));
    }
    // Posted before the index entry is erased, because the id is read from that entry.
    PostFrameEvent(war::FE_BattlefieldDelete, {entry->second});
    battlefieldIndex_.erase(entry);
    ++removals_;
}

void WarObject::UnlockSee(int32_t x, int32_t y) {
    // A disaster with index 2 replaces the usual radius of 4 with its strength: strength 2
    // uncovers radius 2.
    int32_t r = disaster && disaster->index == 2 ? disaster->strength : 4;
    war::VisitSpace(x, y, r, Width(), Height(), [this](int32_t cx, int32_t cy) { sight_.At(cx, cy) = 1; });
    sightRadius_ = -1;  // the sight is no longer the seers' alone: rebuilt whole next frame
}

// A missing power is friendly to nobody, not even to another missing one, so a city without a
// power counts as hostile to everyone.
bool WarObject::IsPowerFF(const WarPower* a, const WarPower* b) const { return a && b && a->team == b->team; }

bool WarObject::IsHostile(int32_t x, int32_t y, const WarPower* power) {
    if (WarCity* city = GetCity(x, y); city && !IsPowerFF(city->power, power)) return true;
    const std::vector<IndexedArmy>* cell = armyGrid_.Find(x, y);
    if (!cell) return false;
    for (const IndexedArmy& entry : *cell) {
        // An army of the asking power itself is never hostile (an army keeps
        // its power for life), so only the others need looking up.
        if (power && entry.power == power) continue;
        // The position is checked again so that an army filed here but no longer standing here is
        // passed over. One that moved in is found only after IndexArmy has run for it.
        if (entry.army->GetXY() == XY{x, y} && !IsPowerFF(entry.army->power, power)) return true;
    }
    return false;
}

void WarObject::IndexArmy(WarArmy& army) {
    const XY cell = army.GetXY();
    // An army that is still in its filed cell costs nothing more, so this can be called after
    // every move.
    if (army.indexed && army.indexedCell == cell) return;
    UnindexArmy(army);
    std::vector<IndexedArmy>& entries = armyGrid_.At(cell.x, cell.y);
    // Inserting at the lower bound keeps the cell sorted by id, which the binary search in
    // UnindexArmy relies on.
    entries.insert(std::lower_bound(entries.begin(), entries.end(), army.id), IndexedArmy{army.id, &army, army.power});
    army.indexed = true;
    army.indexedCell = cell;
}

void WarObject::UnindexArmy(WarArmy& army) {
    if (!army.indexed) return;
    // A cell keeps its (maybe empty) list, so that armies passing through
    // reuse it instead of allocating again.
    if (std::vector<IndexedArmy>* entries = armyGrid_.Find(army.indexedCell.x, army.indexedCell.y)) {
        auto found = std::lower_bound(entries->begin(), entries->end(), army.id);
        if (found != entries->end() && found->id == army.id) entries->erase(found);
    }
    army.indexed = false;
}

// Looks only at the cells joined by road, not at (x, y) itself; a cell without a road has no joins
// and gives false.
bool WarObject::AroundIsHostile(int32_t x, int32_t y, const WarPower* power) {
    std::array<XY, 4> joins;
    const int32_t count = GetLineJoins(x, y, joins);
    return std::any_of(joins.begin(), joins.begin() + count, [&](const XY& c) { return IsHostile(c.x, c.y, power); });
}

std::span<WarCity* const> WarObject::JoinedCities(WarCity& city) {
    // The kept list is used until a neighbour change sets the count to -1 or the road version
    // moves on. The span points into the city itself, so it must not outlive the city or be held
    // across a rebuild.
    if (city.joinedCount_ < 0 || city.joinedRoads_ != roadsVersion_) {
        std::array<XY, 4> joins;
        const int32_t count = GetLineJoins(city.x, city.y, joins);
        city.joinedCount_ = 0;
        city.joinedRoads_ = roadsVersion_;
        for (int32_t i = 0; i < count; ++i)
            if (WarCity* next = GetCity(joins[i].x, joins[i].y)) city.joinedCities_[city.joinedCount_++] = next;
    }
    return {city.joinedCities_.data(), static_cast<size_t>(city.joinedCount_)};
}

// Only marks the neighbours; each one rebuilds its list when JoinedCities is next called for it.
void WarObject::ForgetJoinedCities(int32_t x, int32_t y) {
    // Every city that can be joined to the cell stands on one of its four
    // neighbours, whatever their roads.
    for (int32_t dir : {1, 2, 4, 8}) {
        int32_t nx = 0;
        int32_t ny = 0;
        if (!GetXY(x, y, dir, nx, ny)) continue;
        if (WarCity* next = GetCity(nx, ny)) next->joinedCount_ = -1;
    }
}

// Appends joined cells that hold a city not friendly to the power. Armies are not considered,
// unlike in AroundIsHostile.
void WarObject::GetDangerous(const WarPower* power, int32_t x, int32_t y, XYList& list) {
    std::array<XY, 4> joins;
    const int32_t count = GetLineJoins(x, y, joins);
    for (int32_t i = 0; i < count; ++i) {
        const XY& cell = joins[i];
        WarCity* city = GetCity(cell.x, cell.y);
        if (city && !IsPowerFF(city->power, power)) list.push_back(cell);
    }
}
