/*
 * Prepares a war session for a test and feeds it messages. Fixture tables load first, with chosen
 * files replaced by text in memory, and the presets are rebuilt from them. A test then writes
 * frames into `stream`, and Feed hands the new ones to `manager`, whose requests come back as rows
 * of integers in `sent`. The tables, the presets and the record bus are shared by the whole
 * process, so SetUp reloads and drains them before each test.
 */
#include "SessionFixture.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "BusRecords.h"
#include "WarStream.h"
#include "data/XmlManager.h"
#include "net/Sm_r.h"
#include "net/Sm_w.h"
#include "war/CommonGame.h"

std::string SessionDataDir() { return std::string(MARCHFOLD_SESSION_TEST_DIR) + "/data"; }

std::string SessionStreamDir() { return std::string(MARCHFOLD_SESSION_TEST_DIR) + "/streams"; }

// A failed load ends only this function, before Init; the caller runs on with the test marked as
// failed.
void LoadSessionData(const std::map<std::string, std::string>& replaced) {
    XmlManager& xml = *XmlManager::Instance();
    xml.Reset();
    xml.SetReportSink([](const std::string&) {});
    const std::string folder = SessionDataDir();
    XmlLoadResult result = xml.LoadAll([&](const std::string& name, std::string& text) {
        auto found = replaced.find(name);
        if (found != replaced.end()) {
            text = found->second;
            return true;
        }
        std::ifstream in(folder + "/" + name, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // Reading through the buffer iterators leaves the stream's state alone, so this tells
        // whether the file opened; an empty file counts as read.
        return static_cast<bool>(in);
    });
    ASSERT_TRUE(result.ok) << result.message;
    CommonGame::Instance()->Init();
}

// Values are not escaped, so they must already be valid attribute text. {"5", "x"} gives <r a0="5"
// a1="x"/>.
std::string XmlRows(const std::vector<std::vector<std::string>>& rows) {
    std::string text = "<?xml version=\"1.0\"?>\n<root>\n";
    for (const auto& row : rows) {
        text += "<r";
        for (size_t i = 0; i < row.size(); ++i) text += " a" + std::to_string(i) + "=\"" + row[i] + "\"";
        text += "/>\n";
    }
    return text + "</root>\n";
}

std::vector<std::vector<int32_t>> DrainWarRecords() {
    std::vector<std::vector<int32_t>> records = mftest::DrainBusRecords();
    // The bus is already emptied here, so records with codes outside 1000102 to 1000104 are lost
    // to later callers.
    std::erase_if(records, [](const std::vector<int32_t>& record) {
        const uint32_t busCode = static_cast<uint32_t>(record[0]);
        return busCode < 1000102 || busCode > 1000104;
    });
    return records;
}

std::vector<std::vector<int32_t>> RecordsWithCode(const std::vector<std::vector<int32_t>>& all, uint32_t busCode,
                                                  int32_t code) {
    std::vector<std::vector<int32_t>> found;
    for (const auto& record : all)
        if (record.size() >= 2 && static_cast<uint32_t>(record[0]) == busCode && record[1] == code)
            found.push_back(record);
    return found;
}

// Destroys the previous war, so references to it from War() or an earlier Reset() must not be used
// afterwards.
WarObject& HandMadeWar::Reset() {
    records_.clear();
    war_ = std::make_unique<WarObject>(WarContext{&tables_, CommonGame::Instance(), &records_});
    return *war_;
}

namespace {

WarStreamPower PowerOf(int32_t id, int32_t kind, int32_t team, int32_t levelId, const std::string& name) {
    WarStreamPower power;
    power.id = id;
    power.kind = kind;
    power.team = team;
    power.levelId = levelId;
    power.name = name + std::to_string(id);
    return power;
}

}  // namespace

WarStreamPower HumanPower(int32_t id, int32_t userId, int32_t team, int32_t levelId, std::vector<uint16_t> heroes) {
    WarStreamPower power = PowerOf(id, 0, team, levelId, "Player");
    power.userId = userId;
    // The numbers vary by power and hero: power 1 with hero 101 gets 41, 35, 30 and 28, as 101 % 7
    // is 3.
    for (uint16_t hero : heroes) power.heroes.push_back({hero, {int16_t(40 + id), 35, 30, int16_t(25 + hero % 7)}});
    return power;
}

WarStreamPower ComputerPower(int32_t id, int32_t team, int32_t levelId, int32_t powerType) {
    WarStreamPower power = PowerOf(id, 1, team, levelId, "Computer");
    power.powerType = powerType;
    return power;
}

void SessionTest::SetUp() {
    LoadSessionData();
    DrainWarRecords();
    manager.SetUserId(kUserId);
    manager.SetRequestSender([this](const Sm_w& request) {
        std::vector<int32_t> values = {request.GetBuff()->GetType()};
        // Values start at byte 8, and a tail shorter than four bytes is dropped: lengths 16 and 18
        // both give two values.
        for (unsigned at = 8; at + 4 <= request.GetLen(); at += 4) {
            int32_t value = 0;
            std::memcpy(&value, request.GetBuff()->Bytes() + at, 4);
            values.push_back(value);
        }
        sent.push_back(values);
    });
}

void SessionTest::TearDown() {
    manager.Delete();
    // Keeps this test's leftover records from the next user of the bus.
    DrainWarRecords();
}

void SessionTest::StartWar(int32_t patternId, const std::vector<WarStreamPower>& powers,
                           std::vector<int16_t> randTable) {
    stream.Setup(7, patternId, 250, 0);
    stream.RandTable(randTable);
    stream.Powers(powers);
    stream.Start();
    Feed();
}

void SessionTest::Feed() {
    const std::vector<char>& bytes = stream.Bytes();
    // Starts behind the bytes already fed: with 100 fed and 140 written, 40 are read.
    WarStreamResult result = ReadWarStream(bytes.data() + fed_, bytes.size() - fed_,
                                           [this](int32_t type, Sm_r& body) { manager.News(type, body); });
    ASSERT_TRUE(result.ok) << result.error;
    fed_ = bytes.size();
}

void SessionTest::Restart() {
    manager.Delete();
    stream = WarStreamWriter();
    // Must go back to zero with the new stream, or Feed would start past its end. `sent` keeps its
    // earlier requests.
    fed_ = 0;
}

std::vector<int32_t> SessionTest::CityIdsOf(int32_t powerId) {
    std::vector<int32_t> ids;
    for (const auto& [id, city] : War().Cities())
        if (city.power && city.power->id == powerId) ids.push_back(id);
    return ids;
}
