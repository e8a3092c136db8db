// The controller of a computer power: its plan of cities and heroes (a main
// city and a home city per hero) and its march orders. The war model feeds it
// every creation and removal of the power's cities and heroes.
#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "war/WarTypes.h"

struct xmlCity;
struct xmlHero;
class WarObject;
class WarPower;
class WarUnitBasis;

class WarPowerNpc {
public:
    struct _AiCity {
        int32_t cityId = 0;
        int32_t countdown = 11;
        const xmlCity* kindRecord = nullptr;
    };
    struct _AiHero {
        int32_t heroId = 0;
        int32_t homeCity = 0;
        const xmlHero* heroRecord = nullptr;
    };

    static constexpr int32_t kFirstCountdown = 11;

    WarPower* power = nullptr;
    int32_t mainCity = 0;  // 0 before the first city, -1 once every city is lost
    std::map<int32_t, _AiCity> cities;
    std::array<std::map<int32_t, _AiHero>, 4> heroes;  // by hero type 0..3
    std::map<int32_t, int32_t> attackCities;
    WarObject* world = nullptr;

    void AddCity(int32_t cityId);
    void DeleteCity(int32_t cityId);
    void AddHero(int32_t heroId, int32_t cityId, const xmlHero* record);
    // One march order from a city: amounts become percentages of the stock.
    void CityGoAciton(const WarUnitBasis& origin, WarPower* orderPower, int32_t x, int32_t y, const WarIdSet& heroMap,
                      const WarAmounts& resourceMap);
    // The controller's frame: its cities act on their countdowns.
    void RunFrame() {}
};
