/*
 * Derives figures from a power's current state: its flag strings, totals over the world's cities
 * and armies, and the modifiers of its samsara skill. Nothing is cached, so each call walks the
 * world or the hero set again. A modifier first checks that the skill's id matches its own number
 * and otherwise returns 0, so at most one numbered group is in effect at a time. It then scales
 * one of the record's values, usually by 0.0001, and where needed by a hero count or score and by
 * the samsara level.
 */
#include "war/WarPower.h"

#include "war/WarArith.h"
#include "war/WarObject.h"

using war::TruncF;
using war::WrapAdd;

// Counts bytes, not characters. A shorter name comes back whole.
std::string WarPower::GetPowerFalgName() const { return name.substr(0, 3); }

std::string WarPower::GetPowerFalg() const { return slot ? slot->flagAnimation : std::string(); }

std::string WarPower::GetPowerFalgIcon() const { return slot ? slot->flagIcon : std::string(); }

// Appends the ids to the caller's list and returns its full size, so the result is this power's
// city count only if the list came in empty. Cities with a nonzero founded are left out.
int32_t WarPower::GetCityTotal(std::vector<int32_t>& list) const {
    if (world) {
        for (const auto& [cityId, city] : world->Cities()) {
            if (city.power == this && city.founded == 0) list.push_back(cityId);
        }
    }
    return static_cast<int32_t>(list.size());
}

int32_t WarPower::GetCityTotal() const {
    std::vector<int32_t> list;
    return GetCityTotal(list);
}

// Unlike GetCityTotal, this includes cities whose founded is not 0, and it adds the armies in the
// field.
int32_t WarPower::GetMoneySoldierTotal() const {
    int32_t total = 0;
    if (!world) return total;
    for (const auto& [cityId, city] : world->Cities()) {
        if (city.power == this) total = WrapAdd(total, city.GetMoneySoldierTotal());
    }
    for (const auto& [armyId, army] : world->Armies()) {
        if (army.power == this) total = WrapAdd(total, army.GetMoneySoldierTotal());
    }
    return total;
}

int32_t WarPower::LevelId() const { return level ? level->id : 0; }

// False without a skill, so the modifiers below need no null check of their own.
bool WarPower::IsSamsaraCode(int32_t n) const { return samsara && samsara->id == n; }

// Level 0 gives 1.0 and level 500 gives 1.05.
float WarPower::LevelFactor() const { return static_cast<float>(samsaraLevel) * 0.0001f + 1.0f; }

float WarPower::Value(int32_t which) const {
    if (!samsara) return 0.0f;
    if (which == 3) return static_cast<float>(samsara->value3);
    if (which == 4) return static_cast<float>(samsara->value4);
    // Any selector other than 3 or 4 ends up here, not just 5.
    return static_cast<float>(samsara->value5);
}

// Counts the power's heroes (every hero ever created for it) of type a or b.
int32_t WarPower::CountHeroTypes(int32_t a, int32_t b) const {
    int32_t count = 0;
    if (!world) return count;
    for (const auto& [heroId, unused] : heroIds) {
        const WarHero* hero = world->GetHero(heroId);
        // Ids that no longer resolve to a hero, or whose hero has no record, are skipped.
        if (!hero || !hero->record) continue;
        int32_t type = hero->record->type;
        if (type == a || type == b) count += 1;
    }
    return count;
}

int32_t WarPower::GetSamsaraWork1_c() const {
    int32_t score = 0;
    if (!world) return score;
    for (const auto& [heroId, unused] : heroIds) {
        const WarHero* hero = world->GetHero(heroId);
        if (!hero || !hero->record) continue;
        const xmlHero& r = *hero->record;
        // Type 1 scores 2 whatever its quality, so this test must come before the lower qualities.
        // Four heroes of other types with qualities 3, 2, 1 and 0 score 2 + 1 - 1 - 2 = 0. A
        // negative total turns the modifiers built on it around in sign.
        if (r.quality == 3 || r.type == 1) score += 2;
        else if (r.quality == 2) score += 1;
        else if (r.quality == 1) score -= 1;
        else score -= 2;
    }
    return score;
}

float WarPower::GetSamsaraWork1_0() const {
    if (!IsSamsaraCode(1)) return 0.0f;
    // With value3 at 200, a score of 3 and samsara level 500 this is 0.02 * 3 * 1.05 = 0.063.
    return Value(3) * 0.0001f * static_cast<float>(GetSamsaraWork1_c()) * LevelFactor();
}
float WarPower::GetSamsaraWork1_1() const {
    if (!IsSamsaraCode(1)) return 0.0f;
    return Value(4) * 0.0001f * static_cast<float>(GetSamsaraWork1_c()) * LevelFactor();
}
float WarPower::GetSamsaraWork1_2() const {
    if (!IsSamsaraCode(1)) return 0.0f;
    return Value(5) * 0.0001f * static_cast<float>(GetSamsaraWork1_c());
}

// Symmetric in its arguments: two 1s give the bonus, a 0 on either side gives the penalty, and
// other pairs give 0. Only the bonus grows with the samsara level.
float WarPower::GetSamsaraWork2(int32_t a, int32_t b) const {
    if (!IsSamsaraCode(2)) return 0.0f;
    if (a == 1) {
        if (b == 1) return Value(3) * 0.0001f * LevelFactor();
        if (b == 0) return Value(3) * -0.0001f;
        return 0.0f;
    }
    if (a == 0 || b == 0) return Value(3) * -0.0001f;
    return 0.0f;
}

float WarPower::GetSamsaraWork3_0(int32_t k) const {
    if (!IsSamsaraCode(3)) return 0.0f;
    // Exactly one case earns the level-scaled bonus. Every other k, negative ones included, gets
    // the flat penalty.
    return k == 0 ? Value(3) * 0.0001f * LevelFactor() : Value(3) * -0.0001f;
}
float WarPower::GetSamsaraWork3_1(int32_t k) const {
    if (!IsSamsaraCode(3)) return 0.0f;
    return k == 0 ? Value(4) * 0.0001f * LevelFactor() : Value(4) * -0.0001f;
}
float WarPower::GetSamsaraWork4_0(int32_t k) const {
    if (!IsSamsaraCode(4)) return 0.0f;
    return (k == 1 || k == 2) ? Value(3) * 0.0001f * LevelFactor() : Value(3) * -0.0001f;
}
float WarPower::GetSamsaraWork4_1(int32_t k) const {
    if (!IsSamsaraCode(4)) return 0.0f;
    return (k == 1 || k == 2) ? Value(4) * 0.0001f * LevelFactor() : Value(4) * -0.0001f;
}

int32_t WarPower::GetSamsaraWork5_c() const { return CountHeroTypes(0, 1); }
float WarPower::GetSamsaraWork5_0() const {
    if (!IsSamsaraCode(5)) return 0.0f;
    return Value(3) * 0.0001f * static_cast<float>(GetSamsaraWork5_c()) * LevelFactor();
}
float WarPower::GetSamsaraWork5_1() const {
    if (!IsSamsaraCode(5)) return 0.0f;
    return Value(4) * 0.0001f * static_cast<float>(GetSamsaraWork5_c());
}
float WarPower::GetSamsaraWork5_2() const {
    if (!IsSamsaraCode(5)) return 0.0f;
    // The minus sign makes this a drawback for a positive value5: it deepens with each hero of
    // type 0 or 1 and ignores the samsara level.
    return Value(5) * -0.0001f * static_cast<float>(GetSamsaraWork5_c());
}

int32_t WarPower::GetSamsaraWork6_c() const { return CountHeroTypes(2, 3); }
float WarPower::GetSamsaraWork6_0() const {
    if (!IsSamsaraCode(6)) return 0.0f;
    return Value(3) * 0.0001f * static_cast<float>(GetSamsaraWork6_c()) * LevelFactor();
}
float WarPower::GetSamsaraWork6_1() const {
    if (!IsSamsaraCode(6)) return 0.0f;
    return Value(4) * 0.0001f * static_cast<float>(GetSamsaraWork6_c()) * LevelFactor();
}
float WarPower::GetSamsaraWork6_2() const {
    if (!IsSamsaraCode(6)) return 0.0f;
    return Value(5) * -0.0001f * static_cast<float>(GetSamsaraWork6_c());
}

float WarPower::GetSamsaraWork7_0() const {
    if (!IsSamsaraCode(7)) return 0.0f;
    return Value(3) * 0.0001f * LevelFactor();
}
float WarPower::GetSamsaraWork7_1() const {
    if (!IsSamsaraCode(7)) return 0.0f;
    return Value(4) * 0.0001f;
}
float WarPower::GetSamsaraWork8_0() const {
    if (!IsSamsaraCode(8)) return 0.0f;
    return Value(3) * 0.0001f * LevelFactor();
}
float WarPower::GetSamsaraWork8_1() const {
    if (!IsSamsaraCode(8)) return 0.0f;
    // Returned as stored, without the 0.0001 scale the other modifiers use.
    return Value(4);
}

// The modifier acts as a speed, so it divides the base time. With value4 at 2500, two heroes of
// type 2 or 3 and samsara level 0 it is 0.5, and 200 / 1.5 is about 133.3 before TruncF. Without
// skill 6 the divisor is 1 and the base stays 200.
int32_t WarPower::GetBuildingProduceTimer() const { return TruncF(200.0f / (1.0f + GetSamsaraWork6_1())); }

// Shares the building timer's modifier, so a change to GetSamsaraWork6_1 shifts both.
int32_t WarPower::GetRecruitProduceTimer() const { return TruncF(150.0f / (1.0f + GetSamsaraWork6_1())); }
