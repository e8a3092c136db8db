// A city: map city (kinds 0 to 2) or a city founded by an army (kind 3). It
// builds, recruits, earns a monthly income and runs standing orders.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "war/WarUnitBasis.h"

struct xmlCity;

class WarCity : public WarUnitBasis {
public:
    static constexpr int32_t kQueueLimit = 5;
    static constexpr int32_t kMaxBuildingLevel = 15;
    static constexpr int32_t kAgentPeriod = 600;

    // Standing orders: work to queue and supplies to ship to another city.
    struct Agent {
        std::vector<int32_t> builds;
        std::vector<int32_t> recruits;
        WarAmounts shipments;  // resource kind to percentage
        int32_t targetCity = 0;
        void Empty();
    };

    const xmlCity* kind = nullptr;
    int32_t grade = 0;
    int32_t founded = 0;
    XY target{-1, -1};
    std::map<int32_t, int32_t> buildings;  // building kind to level 0..15
    WarIdSet recruitKinds;
    std::vector<int32_t> buildQueue;
    int32_t buildTimer = 0;
    std::vector<int32_t> recruitQueue;
    int32_t recruitTimer = 0;
    Agent agent;
    int32_t agentTimer = 0;

    void PowerChange(WarPower* newPower) override;
    int32_t KindId() const;  // the kind record's id, -1 without one

    int32_t GetAttribute2() const;
    int32_t GetAttribute3() const;
    int32_t GetSelfRecruit() const;
    int32_t GetRecruitYield(int32_t resourceKind) const;
    void GetRecruitMoney(int32_t resourceKind, WarAmounts& out) const;
    int32_t GetBuildingLevel(int32_t buildingKind) const;
    int32_t GetBuildingYield(int32_t buildingKind) const;
    void GetBuildingBuyMoney(int32_t buildingKind, WarAmounts& out) const;
    int32_t GetBuildingCharacteristic() const;
    bool IsHeroType(int32_t type) const;
    bool IsReduceMoney(const WarAmounts& price);

    void AddBuildingProduce(int32_t buildingKind);
    void ReduceBuildingProduce(int32_t position);
    void AddRecruitProduce(int32_t resourceKind);
    void ReduceRecruitProduce(int32_t position);

    void GoAgent();
    void CopyAgent(Agent& out) const;
    void CityDestroy();
    bool RunFrame(bool monthFlag);

private:
    friend class WarObject;
    // The cities joined to this one by road as WarObject::JoinedCities last
    // found them, under the roads of joinedRoads_; a count of -1 asks for a
    // new search.
    std::array<WarCity*, 4> joinedCities_{};
    int32_t joinedCount_ = -1;
    uint32_t joinedRoads_ = 0;

    // The highest attribute n (0..3) among the city's heroes, 0 without one.
    int32_t BestHeroAttribute(int32_t n) const;
    int32_t BuildRate(int32_t buildingKind) const;
    int32_t BuildingTimer() const;
    int32_t RecruitTimer() const;
    bool RunFrame_Building();
    bool RunFrame_Recruit();
    void RunFrame_MonthIncome();
};
