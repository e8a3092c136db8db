// Fixture data and helpers for the war session tests: the small data folder
// beside these tests (six patterns, four city kinds, a few heroes and
// levels), a WarManager fed through a stream writer, and power builders.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "WarRecordLists.h"
#include "WarStreamWriter.h"
#include "data/XmlManager.h"
#include "war/WarObject.h"
#include "war/session/WarManager.h"

// The folder holding the fixture's "xml/" files.
std::string SessionDataDir();
// The folder of the recorded streams and their golden dumps.
std::string SessionStreamDir();

// Loads the fixture tables, with some files replaced by the given texts
// (file name to XML text), and rebuilds the war presets from them.
void LoadSessionData(const std::map<std::string, std::string>& replaced = {});
// An XML document of <r> records whose attributes stand in the given order.
std::string XmlRows(const std::vector<std::vector<std::string>>& rows);

// Every war record posted on the bus since the last call: [busCode, code, size, fields...].
std::vector<std::vector<int32_t>> DrainWarRecords();
// The records of one bus code and record code.
std::vector<std::vector<int32_t>> RecordsWithCode(const std::vector<std::vector<int32_t>>& all, uint32_t busCode,
                                                  int32_t code);

// A war built by hand on the loaded tables and the client's presets, without
// messages, with a record buffer of its own.
class HandMadeWar {
public:
    HandMadeWar() { Reset(); }
    // A new empty war in place of the last one.
    WarObject& Reset();
    WarObject& War() { return *war_; }
    // Every record posted since the last call.
    WarRecordList DrainRecords() { return ::DrainRecords(records_); }

private:
    WarTables tables_{*XmlManager::Instance()};
    WarRecords records_;
    std::unique_ptr<WarObject> war_;
};

// Power records for message 1002.
WarStreamPower HumanPower(int32_t id, int32_t userId, int32_t team, int32_t levelId = 10,
                          std::vector<uint16_t> heroes = {101, 102});
WarStreamPower ComputerPower(int32_t id, int32_t team, int32_t levelId = 10, int32_t powerType = 3);

class SessionTest : public ::testing::Test {
public:
    static constexpr int32_t kUserId = 5001;

protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the set-up (1000 to 1003) of a war on a pattern and feeds it.
    void StartWar(int32_t patternId, const std::vector<WarStreamPower>& powers, std::vector<int16_t> randTable);
    // Feeds every frame written to `stream` since the last call.
    void Feed();
    WarObject& War() { return *manager.Get(); }
    // Forgets the current war and the stream, for a test that starts another.
    void Restart();
    // The ids of the cities a power owns, ascending.
    std::vector<int32_t> CityIdsOf(int32_t powerId);

    WarManager manager;
    WarStreamWriter stream;
    std::vector<std::vector<int32_t>> sent;  // requests: [command, values...]

private:
    size_t fed_ = 0;
};
