// What cities and armies share: a cell, an owner, heroes and a resource store.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "war/WarTypes.h"

class WarObject;
class WarPower;

class WarUnitBasis {
public:
    virtual ~WarUnitBasis() = default;

    int32_t id = 0;
    int32_t x = 0;
    int32_t y = 0;
    WarPower* power = nullptr;
    std::string name;
    WarIdSet heroes;
    WarAmounts resources;
    WarObject* world = nullptr;

    virtual void PowerChange(WarPower* newPower) { power = newPower; }

    void increaseH(const WarIdSet& heroMap);
    void reduceH(const WarIdSet& heroMap);
    void increaseM(const WarAmounts& resourceMap);
    void reduceM(const WarAmounts& resourceMap);
    void increaseHM(const WarIdSet& heroMap, const WarAmounts& resourceMap);
    void reduceHM(const WarIdSet& heroMap, const WarAmounts& resourceMap);

    bool IsHero(int32_t heroId) const { return heroes.count(heroId) != 0; }
    int32_t GetHeroNum() const { return static_cast<int32_t>(heroes.size()); }
    bool IsNullHero() const { return heroes.empty(); }
    bool IsNullNull() const;
    // The stored amount of a kind; 0 for a kind never stored (no entry is made).
    int32_t Amount(int32_t kind) const;

    void AddAllExp(int32_t n);
    int32_t GetMoneySoldierTotal(int32_t cap, WarAmounts& out) const;
    int32_t GetMoneySoldierTotal() const;
    int32_t GetMoneyMoneyTotal(WarAmounts& out) const;
    int32_t GetMoneyMoneyTotal() const;
    int32_t GetSoldierNum(WarAmounts& out) const;
    int32_t GetSoldierNum() const;
    bool IsSoldier(const std::vector<int32_t>& soldierKinds) const;
    bool IsHeroBattle(int32_t heroId) const;
    int32_t GoBattleGoodHero(int32_t battlefieldId, int32_t point) const;
    int32_t AttritionSoldier(int32_t n);
    void GetCountHeroType(std::vector<int32_t>& own, std::vector<int32_t>& other) const;
    void ElseHeroGoHome();
    // The disaster losses of a month tick (kinds 10 and 11, 0, or 99 and 100).
    void DisasterLoss();
};
