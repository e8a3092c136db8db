// One side of a war: a human player, a computer player or the neutral side,
// with its level and its samsara skill (a power-wide modifier of the rules).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "war/WarTypes.h"

struct xmlPatternLevel;
struct xmlSamsaraSkill;
struct PowerResource;
class WarObject;

class WarPower {
public:
    int32_t id = 0;
    int32_t kind = 0;  // 0 human, 1 computer, 2 neutral
    int32_t team = 0;
    int32_t userId = 0;
    int32_t powerType = 0;
    std::string name;
    int32_t stored6 = 0;  // carried by message 1002, not used by the war
    int32_t groupLevel = 0;
    int32_t treasureLevel = 0;
    int32_t stored10 = 0;  // carried by message 1002, not used by the war
    const xmlPatternLevel* level = nullptr;
    const xmlSamsaraSkill* samsara = nullptr;
    int32_t samsaraLevel = 0;
    std::string samsaraQuality;
    std::map<int32_t, std::vector<int16_t>> heroEntries;
    const PowerResource* slot = nullptr;
    int32_t state = 2;
    int32_t soldiersLost = 0;
    int32_t soldiersRecruited = 0;
    WarIdSet heroIds;
    WarObject* world = nullptr;

    std::string GetPowerFalgName() const;
    std::string GetPowerFalg() const;
    std::string GetPowerFalgIcon() const;
    int32_t GetCityTotal(std::vector<int32_t>& list) const;
    int32_t GetCityTotal() const;
    int32_t GetMoneySoldierTotal() const;
    void RunFrame(bool) {}
    int32_t LevelId() const;  // the level record's id, 0 without one

    bool IsSamsaraCode(int32_t n) const;
    int32_t GetSamsaraWork1_c() const;
    float GetSamsaraWork1_0() const;
    float GetSamsaraWork1_1() const;
    float GetSamsaraWork1_2() const;
    float GetSamsaraWork2(int32_t a, int32_t b) const;
    float GetSamsaraWork3_0(int32_t k) const;
    float GetSamsaraWork3_1(int32_t k) const;
    float GetSamsaraWork4_0(int32_t k) const;
    float GetSamsaraWork4_1(int32_t k) const;
    int32_t GetSamsaraWork5_c() const;
    float GetSamsaraWork5_0() const;
    float GetSamsaraWork5_1() const;
    float GetSamsaraWork5_2() const;
    int32_t GetSamsaraWork6_c() const;
    float GetSamsaraWork6_0() const;
    float GetSamsaraWork6_1() const;
    float GetSamsaraWork6_2() const;
    float GetSamsaraWork7_0() const;
    float GetSamsaraWork7_1() const;
    float GetSamsaraWork8_0() const;
    float GetSamsaraWork8_1() const;

    int32_t GetBuildingProduceTimer() const;
    int32_t GetRecruitProduceTimer() const;

private:
    float LevelFactor() const;                  // G
    float Value(int32_t which) const;           // value3..value5 as float
    int32_t CountHeroTypes(int32_t a, int32_t b) const;
};
