// Small fixture data and a fixture war for the war tests: a handful of city
// kinds, resources, soldiers, buildings, heroes, skills and one pattern,
// loaded into XmlManager from XML text, and a war on that pattern with three
// powers (1 on team 0, 2 on team 1, the neutral power 10).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "WarFixtureData.h"
#include "WarRecordLists.h"
#include "war/WarObject.h"
#include "data/XmlManager.h"
#include "war/CommonGame.h"

// The records of one bus code and record code, without bus code, code and size.
std::vector<std::vector<int32_t>> RecordsOf(const WarRecordList& all, uint32_t busCode, int32_t code);

class WarTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A new war in place of the current one, with the same three powers and
    // the neutral power, for the next case of a table.
    void Restart();

    // A map city of a kind at a cell with resources, owned by a power.
    WarCity& MakeCity(int32_t x, int32_t y, int32_t kind, int32_t powerId, const WarAmounts& resources = {});
    // A founded city (kind 3) at a cell.
    WarCity& MakeFounded(int32_t x, int32_t y, int32_t powerId, const WarAmounts& resources = {});
    WarHero& MakeHero(int32_t xmlId, int32_t powerId, int32_t cityId, std::vector<int16_t> attributes = {});
    // Joins two neighbouring cells by a road.
    void Road(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { war->AddLine(x1, y1, x2, y2); }
    // Makes a power a computer power with a controller.
    WarPowerNpc& MakeNpc(WarPower& power);
    // Sets the random table and restarts its index.
    void SetRand(std::vector<int32_t> values);
    // How many cities and armies list each hero.
    std::map<int32_t, int> HeroListings() const;
    // Every record the war posted since the last call.
    WarRecordList DrainRecords() { return ::DrainRecords(records); }

    WarTables tables{*XmlManager::Instance()};
    CommonGame presets;
    WarRecords records;
    std::unique_ptr<WarObject> war;
    BattlefieldInfo info;
    WarPower* p1 = nullptr;  // team 0
    WarPower* p2 = nullptr;  // team 1
    WarPower* p3 = nullptr;  // team 0, an ally of p1
    WarPower* neutral = nullptr;
};
