// The controller of a computer power: its plan of cities and heroes (a main
// city and a home city per hero) and the turns its cities take. It runs inside
// the lockstep frame on every client alike, reads only the war state and gives
// its orders as march orders applied at once, so every client computes the
// same orders. The war model feeds it every creation and removal of the
// power's cities and heroes.
#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "war/WarTypes.h"

struct xmlCity;
struct xmlHero;
class WarCity;
class WarObject;
class WarPower;
class WarUnitBasis;

class WarPowerNpc {
public:
    struct _AiCity {
        int32_t cityId = 0;
        int32_t countdown = 11;  // frames until the city takes its next turn
        const xmlCity* kindRecord = nullptr;
    };
    struct _AiHero {
        int32_t heroId = 0;
        int32_t homeCity = 0;
        const xmlHero* heroRecord = nullptr;
    };
    // Heroes grouped by hero type 0..3 (hero id to 0).
    using HeroesByType = std::array<WarIdSet, 4>;
    // Heroes grouped by home city (city id to hero id to 0).
    using HeroesByHome = std::map<int32_t, WarIdSet>;

    static constexpr int32_t kFirstCountdown = 11;
    static constexpr int32_t kMainCityPeriod = 100;
    static constexpr int32_t kCityPeriod = 240;
    // Reserves: the main city attacks only while this many soldiers stay.
    static constexpr int32_t kMainSoldierReserve = 30000;

    WarPower* power = nullptr;
    int32_t mainCity = 0;  // 0 before the first city, -1 once every city is lost
    std::map<int32_t, _AiCity> cities;
    std::array<std::map<int32_t, _AiHero>, 4> heroes;  // by hero type 0..3
    std::map<int32_t, int32_t> attackCities;  // enemy city id to frames it stays reserved
    WarObject* world = nullptr;

    void AddCity(int32_t cityId);
    void DeleteCity(int32_t cityId);
    void AddHero(int32_t heroId, int32_t cityId, const xmlHero* record);
    // One frame: the reservations run down and every city whose countdown
    // reaches 0 takes its turn.
    void RunFrame();
    // One march order from a unit: amounts become percentages of the stock.
    void CityGoAciton(const WarUnitBasis& origin, WarPower* orderPower, int32_t x, int32_t y, const WarIdSet& heroMap,
                      const WarAmounts& resourceMap);
    // The frames between two turns of a city: 100 for the main city, 240 for
    // any other, shortened by the power's level.
    int32_t GetCountdown(int32_t cityId) const;

    // The turns of one city and their steps. RunFrame runs them; each can be
    // run alone.
    void GoAiCity(WarCity& city);
    void GoAiCityS(WarCity& city);
    void GoAiInitCity_Transport(WarCity& main);
    void GoAiInitCity_Attack(WarCity& main);
    void GoAiCity_Attack(WarCity& city);
    // The cells of the power's own map cities and of its enemies' map cities,
    // in city id order, leaving out the reserved cities.
    void GetRelationCity(XYList& own, XYList& enemy) const;
    // The city's known heroes: those at home by type, the others by home.
    void GetHeroAscription(const WarCity& city, HeroesByType& byType, HeroesByHome& byHome) const;
    // The city's known heroes by type, whatever their home.
    void GetHeroAscription(const WarCity& city, HeroesByType& byType) const;
    // Chooses heroes beyond the first `keep`: whole passes over the types,
    // each moving the smallest id of every type that has one into chosen.
    static void ReduceHeroAscription(HeroesByType& byType, int32_t keep, WarIdSet& chosen);
    bool IsAttackCity(int32_t cityId) const;
    void AddAttackCity(int32_t cityId, int32_t enemyCount);

private:
    // Every hero whose home is `from` gets `to` as home.
    void DeleteHero(int32_t from, int32_t to);
    // The known hero's type, -1 for a hero the controller does not know.
    int32_t GetHeroType(int32_t heroId) const;
    int32_t SoldierMax(const WarIdSet& heroMap) const;
    // Sends resources from a unit to a city's cell with no heroes.
    void Ship(const WarUnitBasis& origin, const WarCity& target, const WarAmounts& resourceMap);
};
