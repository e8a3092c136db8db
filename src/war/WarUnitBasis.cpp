/*
 * Moves heroes and resources into and out of a city or army and answers what it holds. The
 * increase and reduce methods post frame events through the world; code that edits the maps
 * directly, as AttritionSoldier does, announces nothing. Soldier and money sums ask the world's
 * tables for the category of a kind, so the unit must be attached to a world first. Spent kinds
 * may stay in the store at 0, so emptiness is judged by amounts and not by entries.
 */
#include "war/WarUnitBasis.h"

#include <algorithm>

#include "war/WarArith.h"
#include "war/WarObject.h"
#include "war/WarRecords.h"

using war::WrapAdd;
using war::WrapNeg;
using war::WrapSub;

// Adds the ids and points each hero the world knows at this unit, so that both sides agree; an
// unknown id is still added. One event covers the whole batch, and an empty batch posts none.
void WarUnitBasis::increaseH(const WarIdSet& heroMap) {
    for (const auto& [heroId, unused] : heroMap) {
        if (WarHero* hero = world ? world->GetHero(heroId) : nullptr) hero->unit = id;
        heroes[heroId] = 0;
    }
    if (!heroMap.empty()) world->PostFrameEvent(war::FE_CityHeroChange, {id});
}

// Only the set changes here. The hero's own unit field is left alone; the increaseH of the
// receiving unit is what rewrites it.
void WarUnitBasis::reduceH(const WarIdSet& heroMap) {
    for (const auto& [heroId, unused] : heroMap) heroes.erase(heroId);
    if (!heroMap.empty()) world->PostFrameEvent(war::FE_CityHeroChange, {id});
}

void WarUnitBasis::increaseM(const WarAmounts& resourceMap) {
    for (const auto& [kind, amount] : resourceMap) {
        // Skipping zero before operator[] runs keeps it from creating an entry or an event.
        if (amount == 0) continue;
        int32_t& stored = resources[kind];
        stored = WrapAdd(stored, amount);
        world->PostFrameEvent(war::FE_CityMoneyChange, {id, kind, amount});
    }
}

void WarUnitBasis::reduceM(const WarAmounts& resourceMap) {
    for (const auto& [kind, amount] : resourceMap) {
        if (amount == 0) continue;
        int32_t& stored = resources[kind];
        stored = WrapSub(stored, amount);
        // The store stops at 0, while the event carries the full amount asked for: taking 50 from
        // a stored 30 leaves 0 and reports -50.
        if (stored <= 0) stored = 0;
        world->PostFrameEvent(war::FE_CityMoneyChange, {id, kind, WrapNeg(amount)});
    }
}

void WarUnitBasis::increaseHM(const WarIdSet& heroMap, const WarAmounts& resourceMap) {
    increaseH(heroMap);
    increaseM(resourceMap);
}

void WarUnitBasis::reduceHM(const WarIdSet& heroMap, const WarAmounts& resourceMap) {
    reduceH(heroMap);
    reduceM(resourceMap);
}

bool WarUnitBasis::IsNullNull() const {
    if (!heroes.empty()) return false;
    return std::none_of(resources.begin(), resources.end(), [](const auto& entry) { return entry.second > 0; });
}

int32_t WarUnitBasis::Amount(int32_t kind) const {
    auto found = resources.find(kind);
    return found == resources.end() ? 0 : found->second;
}

void WarUnitBasis::AddAllExp(int32_t n) {
    if (heroes.empty() || !world) return;
    // Whole shares only: 100 among 3 heroes gives 33 each and drops 1. The test for an empty set
    // above also prevents a division by zero. An id the world does not know still counts in the
    // divisor.
    int32_t share = n / static_cast<int32_t>(heroes.size());
    for (const auto& [heroId, unused] : heroes) {
        if (WarHero* hero = world->GetHero(heroId)) hero->AddExp(share);
    }
}

// The total covers all stored soldiers whatever the cap; the cap limits only what goes into out,
// filled by ascending kind. With a cap of 100 and stores of 60 and 70, out gets 60 and 40 while
// 130 is returned. Once the cap is used up, later kinds are written as 0. A cap of 0 or less
// leaves out untouched, which the overload without arguments relies on.
int32_t WarUnitBasis::GetMoneySoldierTotal(int32_t cap, WarAmounts& out) const {
    int32_t total = 0;
    int32_t remaining = cap;
    for (const auto& [kind, amount] : resources) {
        if (amount == 0 || !world->Tables().IsSoldierKind(kind)) continue;
        total = WrapAdd(total, amount);
        if (cap > 0) {
            int32_t taken = std::min(amount, remaining);
            out[kind] = taken;
            remaining = WrapSub(remaining, taken);
        }
    }
    return total;
}

int32_t WarUnitBasis::GetMoneySoldierTotal() const {
    WarAmounts unused;
    return GetMoneySoldierTotal(0, unused);
}

int32_t WarUnitBasis::GetMoneyMoneyTotal(WarAmounts& out) const {
    int32_t total = 0;
    for (const auto& [kind, amount] : resources) {
        if (amount == 0 || !world->Tables().IsMoneyKind(kind)) continue;
        total = WrapAdd(total, amount);
        out[kind] = amount;
    }
    return total;
}

int32_t WarUnitBasis::GetMoneyMoneyTotal() const {
    WarAmounts unused;
    return GetMoneyMoneyTotal(unused);
}

// The sum at the end runs over the whole of out, so entries the caller left there are counted too;
// pass an empty map to count this unit alone. The battlefields found for the unit's cell get out
// before that sum, so what they add is included.
int32_t WarUnitBasis::GetSoldierNum(WarAmounts& out) const {
    for (const auto& [kind, amount] : resources) {
        if (world->Tables().IsSoldierKind(kind)) out[kind] = WrapAdd(out[kind], amount);
    }
    if (world) {
        std::vector<int32_t> battlefieldIds;
        world->GetBattlefield(x, y, battlefieldIds);
        for (int32_t battlefieldId : battlefieldIds) {
            if (const WarBattlefield* battlefield = world->GetBattlefield(battlefieldId))
                battlefield->GetCityHeroSoldier(id, out);
        }
    }
    int32_t total = 0;
    for (const auto& [kind, amount] : out) total = WrapAdd(total, amount);
    return total;
}

int32_t WarUnitBasis::GetSoldierNum() const {
    WarAmounts out;
    return GetSoldierNum(out);
}

bool WarUnitBasis::IsSoldier(const std::vector<int32_t>& soldierKinds) const {
    for (int32_t soldierKind : soldierKinds) {
        // A soldier kind is not a resource kind: its record names the resource to look for in the
        // store.
        const xmlSoldier* soldier = world->Tables().XmlSoldier(soldierKind);
        if (soldier && Amount(soldier->resource) > 0) return true;
    }
    return false;
}

// The hero must be in this unit, and at least one of the soldier kinds its record lists must be in
// store here.
bool WarUnitBasis::IsHeroBattle(int32_t heroId) const {
    if (!IsHero(heroId) || !world) return false;
    const WarHero* hero = world->GetHero(heroId);
    if (!hero || !hero->record) return false;
    return IsSoldier(hero->record->soldierKinds);
}

namespace {

// Whether hero h replaces candidate k on a front point (even index).
bool FrontPointPrefers(const WarHero& k, const WarHero& h) {
    // A candidate of another type than 0 yields to a type-0 hero even if that hero is resting. A
    // resting type-0 candidate yields to a rested hero of type 0 or 3. Otherwise the higher
    // GetAttribute0(0) wins, and a tie keeps the candidate.
    if (k.Type() != 0) {
        if (h.Type() == 0) return true;
    } else if (k.IsResting()) {
        if ((h.Type() == 0 || h.Type() == 3) && !h.IsResting()) return true;
    }
    return k.GetAttribute0(0) < h.GetAttribute0(0);
}

// Whether hero h replaces candidate k on a back point (odd index); a rested
// type-1 hero first takes over from a resting type-1 candidate.
bool BackPointPrefers(const WarHero*& k, const WarHero& h) {
    // The candidate is a reference, so this swap reaches the caller even when the function returns
    // false. After it k and h are the same hero, and the last comparison cannot hold.
    if (k->Type() == 1 && h.Type() == 1 && k->IsResting() && !h.IsResting()) k = &h;
    if (k->Type() == 1) {
        if (k->IsResting() && h.Type() == 2 && !h.IsResting()) return true;
    } else if (h.Type() == 1) {
        // Type 1 beats a candidate of another type whatever the attributes or rest.
        return true;
    }
    return k->GetAttribute1(0) < h.GetAttribute1(0);
}

}  // namespace

// Goes through the heroes by ascending id, considers those that pass IsHeroBattle and returns the
// id left at the end, or 0 if none qualifies.
int32_t WarUnitBasis::GoBattleGoodHero(int32_t, int32_t point) const {
    if (!world) return 0;
    const WarHero* candidate = nullptr;
    for (const auto& [heroId, unused] : heroes) {
        if (!IsHeroBattle(heroId)) continue;
        const WarHero* hero = world->GetHero(heroId);
        if (!candidate) {
            candidate = hero;
            continue;
        }
        // A negative odd point gives -1 here, matches neither branch and so keeps the first
        // eligible hero.
        int32_t parity = point % 2;
        if (parity == 0) {
            if (FrontPointPrefers(*candidate, *hero)) candidate = hero;
        } else if (parity == 1) {
            if (BackPointPrefers(candidate, *hero)) candidate = hero;
        }
    }
    return candidate ? candidate->id : 0;
}

// Takes n soldiers by ascending kind and returns the part that could not be taken. With 30 and 50
// stored, n = 60 leaves 0 and 20 and returns 0; n = 100 empties both and returns 20.
int32_t WarUnitBasis::AttritionSoldier(int32_t n) {
    for (auto& [kind, amount] : resources) {
        if (!world->Tables().IsSoldierKind(kind)) continue;
        if (n == 0) break;
        if (amount == 0) continue;
        if (amount >= n) {
            amount = WrapSub(amount, n);
            n = 0;
        } else {
            n = WrapSub(n, amount);
            amount = 0;
        }
    }
    return n;
}

// Appends four counters, for types 0 to 3, behind whatever the lists already hold. They are added
// even without a world, so a caller can index them regardless. A hero without a power counts as
// other.
void WarUnitBasis::GetCountHeroType(std::vector<int32_t>& own, std::vector<int32_t>& other) const {
    size_t ownBase = own.size();
    size_t otherBase = other.size();
    own.resize(ownBase + 4, 0);
    other.resize(otherBase + 4, 0);
    if (!world) return;
    for (const auto& [heroId, unused] : heroes) {
        const WarHero* hero = world->GetHero(heroId);
        if (!hero) continue;
        int32_t type = hero->Type();
        if (type < 0 || type > 3) continue;
        if (hero->power && hero->power == world->ownPower) own[ownBase + type] += 1;
        else other[otherBase + type] += 1;
    }
}

void WarUnitBasis::ElseHeroGoHome() {
    if (!world) return;
    // The foreign heroes are grouped by power before any is sent, because CityGoAciton gets this
    // unit by reference and the hero map must not be walked meanwhile. Groups whose power has no
    // npc entry or no existing main city are passed over.
    std::map<int32_t, WarIdSet> byPower;
    for (const auto& [heroId, unused] : heroes) {
        const WarHero* hero = world->GetHero(heroId);
        if (hero && hero->power && hero->power != power) byPower[hero->power->id][heroId] = 0;
    }
    for (const auto& [powerId, heroMap] : byPower) {
        WarPowerNpc* npc = world->GetPowerNpc(powerId);
        if (!npc) continue;
        const WarCity* home = world->GetCity(npc->mainCity);
        if (!home) continue;
        npc->CityGoAciton(*this, world->GetPower(powerId), home->x, home->y, heroMap, WarAmounts());
    }
}

void WarUnitBasis::DisasterLoss() {
    if (!world || !world->disaster) return;
    // -1 marks a slot that the disaster does not use.
    int32_t kinds[2] = {-1, -1};
    switch (world->disaster->index) {
        case 0: kinds[0] = 10, kinds[1] = 11; break;
        case 1: kinds[0] = 0; break;
        case 3: kinds[0] = 99, kinds[1] = 100; break;
        default: return;
    }
    int32_t strength = world->disaster->strength;
    WarAmounts loss;
    for (int32_t kind : kinds) {
        // The count test keeps operator[] from adding an entry for a kind never stored. The losses
        // then go through reduceM, which posts their events.
        if (kind >= 0 && resources.count(kind)) loss[kind] = war::Percent(resources[kind], strength);
    }
    reduceM(loss);
}
