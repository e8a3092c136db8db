// A battlefield between two hostile neighbouring cities: two rows of battle
// points on which heroes lead soldiers, act on a countdown and exchange blows.
#pragma once

#include <cstdint>
#include <vector>

#include "war/WarTypes.h"

class WarObject;
class WarPower;
class WarCity;
class WarHero;

class WarBattlefield {
public:
    static constexpr int32_t kCountdown = 35;

    // Init changes the hero id alone; the command, its arguments, the countdown and the soldiers
    // keep their earlier values. Empty and the command setters take the world as an argument
    // because a point holds no pointer to it.
    struct HeroInfo {
        enum eCommandType : int32_t { CT_RandAttack = 0, CT_Supplement = 1, CT_ChangeHero = 2 };

        int32_t battlefieldId = 0;
        int32_t side = 0;
        int32_t index = 0;
        int32_t heroId = 0;
        int32_t command = CT_RandAttack;
        int32_t commandArg1 = 0;
        int32_t commandArg2 = 0;
        int32_t countdown = 0;
        int32_t soldiers = 0;
        int32_t soldierKind = 0;

        // The records these post go to `world`.
        void Init(int32_t hero) { heroId = hero; }
        void Empty(WarObject& world);
        void SetCT(WarObject& world, int32_t c, int32_t a1, int32_t a2);
        void ChangeCT(WarObject& world, int32_t c, int32_t a1, int32_t a2);
        bool RunFrame();  // countdown step; true when the point is due
    };

    // Names a point by side and index rather than by address, so a list of these stays usable even
    // if a vector of points moves its storage.
    struct GPValue {
        int32_t side = 0;
        int32_t index = 0;
        int32_t distance = 0;
    };

    // One side of the field. Its power, city and world are plain pointers: copying a group copies
    // the addresses, and destroying it frees none of them.
    struct CoordinateFightGroup {
        int32_t battlefieldId = 0;
        int32_t side = 0;
        int32_t direction = 0;
        int32_t unitId = 0;
        WarPower* power = nullptr;
        int32_t founded = 0;
        int32_t automatic = 1;
        int32_t pointCount = 0;
        // Several methods below take a HeroInfo by reference; resizing this vector during such a
        // call would leave that reference dangling.
        std::vector<HeroInfo> points;
        // The city on this side's end, looked up at the start of each frame.
        WarCity* city = nullptr;
        WarObject* world = nullptr;

        bool IsHeroInfo() const;
        void HeroInfoForceClean();
        void HeroInfoNormalToCity();
        void CityRecoverySoldier(HeroInfo& point);
        void PointDeath(HeroInfo& point);
        void SetCTDefault(HeroInfo& point);
        bool IsCitySupplementSoldier(WarAmounts stock, const WarHero& hero) const;
        void CitySupplementSoldier(HeroInfo& point);
        void ChangeHeroInfo(HeroInfo& point, int32_t heroId);
    };

    int32_t id = 0;
    // Separate from the pointCount in each group, which starts at 0 instead of 8.
    int32_t pointCount = 8;
    int32_t end1X = 0;
    int32_t end1Y = 0;
    int32_t end2X = 0;
    int32_t end2Y = 0;
    // Starts at -1, which is no valid index: test for it before using the value on groups or the
    // loss arrays, which have entries 0 and 1.
    int32_t winnerSide = -1;
    int32_t soldiersLost[2] = {0, 0};
    int32_t heroesLost[2] = {0, 0};
    int32_t frames = 0;
    CoordinateFightGroup groups[2];
    WarObject* world = nullptr;

    void Init();
    // On true the frame walk in WarObject deletes this battlefield, so no pointer to it may be
    // kept past that call.
    bool RunFrame();
    // The battle-point order gets here only when the hero exists and belongs to the ordering
    // power.
    void SetHeroInfo(int32_t side, int32_t point, int32_t heroId, int32_t command, int32_t arg1, int32_t arg2);
    bool IsOpPower(const WarPower* power) const;
    bool GetPosition() const;
    void GetCityHeroSoldier(int32_t cityId, WarAmounts& out) const;
    // The order handler calls this only with a power that is not null and for which IsOpPower is
    // true.
    void SetAutomatic(const WarPower* power, int32_t flag);  // order 141

    int32_t RunFrame_GetInterval(int32_t sideA, int32_t pointA, int32_t sideB, int32_t pointB) const;
    bool RunFrame_EndClean(WarCity* end1City, WarCity* end2City);
    // Attacks from a point; false when no enemy point was found.
    bool RunFrame_CT_RandAttack(int32_t side, int32_t point, std::vector<GPValue>& fallen);
    void RunFrame_ToHurtA(CoordinateFightGroup& attacker, CoordinateFightGroup& defender, HeroInfo& attackPoint,
                          HeroInfo& defendPoint, int32_t distance, int32_t command, int32_t& damage);
    void RunFrame_WinLost(WarCity* winner, WarCity* loser, CoordinateFightGroup& winnerGroup,
                          CoordinateFightGroup& loserGroup);

private:
    void RunFrame_DuePoints();
    void RunFrame_AutoPlace();
    bool RunFrame_Decide();
    void RunFrame_NoTargetAttack(int32_t side, HeroInfo& point);
};
