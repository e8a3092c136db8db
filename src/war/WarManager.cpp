/*
 * Routes each server message to the current war and sends the war's requests back through the
 * installed sender. A setup message creates the war, random table and power messages fill it, and
 * the start message builds it and opens the game scene; other commands go to the war itself.
 * Without a war, everything but a setup is dropped.
 */
#include "war/WarManager.h"

#include <string>
#include <utility>
#include <vector>

#include "app/MainEvent.h"
#include "net/MessageNumber.h"
#include "net/Sm_r.h"
#include "net/Sm_w.h"
#include "war/WarData.h"
#include "war/WarObject.h"
#include "war/WarPowerRecord.h"

namespace {

// Bus event that opens the game scene (the root layer switches scenes on it).
constexpr unsigned kSwitchToGameScene = 4;

// Fields are overwritten when a known power arrives again, while its hero values accumulate. The
// level and samsara ids are resolved to table entries here, so later code reads them through the
// power.
void ApplyPowerRecord(WarObject& war, const WarPowerRecord& record) {
    WarPower& power = war.AddPower(record.id);
    power.kind = record.kind;
    power.userId = record.userId;
    power.powerType = record.powerType;
    power.name = record.name;
    power.stored6 = record.stored6;
    power.team = record.team;
    power.groupLevel = record.groupLevel;
    power.treasureLevel = record.treasureLevel;
    power.stored10 = record.stored10;
    power.level = war::XmlPatternLevel(record.levelId);
    power.samsara = war::XmlSamsaraSkill(record.samsaraId);
    power.samsaraLevel = record.samsaraLevel;
    power.samsaraQuality = record.samsaraQuality;
    // A power sent again keeps the hero entries it had; repeated keys append.
    for (const auto& [key, values] : record.heroes) {
        std::vector<int16_t>& entry = power.heroEntries[key];
        entry.insert(entry.end(), values.begin(), values.end());
    }
}

}  // namespace

WarManager* WarManager::Instance() {
    static WarManager manager;
    return &manager;
}

// Constructor and destructor are defined here because the header only forward-declares WarObject,
// and destroying the unique_ptr map needs the complete type.
WarManager::WarManager() = default;
WarManager::~WarManager() = default;

WarObject* WarManager::Add(int32_t warId) {
    // Every pointer to the earlier war, including one returned by Get, dangles from here on.
    wars_.clear();
    auto war = std::make_unique<WarObject>();
    war->warId = warId;
    war->winLostSender = [this](int32_t winningTeam) { SendRequest(net::ToServer::kWarResult, {winningTeam}); };
    WarObject* result = war.get();
    wars_[warId] = std::move(war);
    return result;
}

WarObject* WarManager::Get() { return wars_.empty() ? nullptr : wars_.begin()->second.get(); }

void WarManager::Delete() { wars_.clear(); }

void WarManager::SendRequest(int32_t command, std::initializer_list<int32_t> body) const {
    // Without a sender the request is dropped silently.
    if (!sender_) return;
    // Each body value takes four bytes, so a request with one value is sized 20.
    Sm_w request(static_cast<int>(16 + 4 * body.size()));
    request.CreateUser(static_cast<unsigned short>(command), 0);
    for (int32_t value : body) request.WriteBuff32(value);
    sender_(request);
}

void WarManager::News(int32_t command, Sm_r& reader) {
    switch (command) {
    case net::ToClient::kWarSetup: News_Setup(reader); return;
    case net::ToClient::kWarRandTable: News_RandTable(reader); return;
    case net::ToClient::kWarPowers: News_Powers(reader); return;
    case net::ToClient::kWarStart: News_Start(); return;
    default:
        if (WarObject* war = Get()) war->News(command, reader);
        return;
    }
}

void WarManager::News_Setup(Sm_r& reader) {
    int32_t warId = reader.ReadBuff32();
    int32_t patternId = reader.ReadBuff32();
    int32_t framePeriod = reader.ReadBuff32();
    int32_t warKind = reader.ReadBuff32();
    // Add deletes the running war, so it is called only once all four fields have been read; a cut
    // message leaves the old war in place.
    if (reader.EndIsErr()) return;
    WarObject* war = Add(warId);
    war->patternId = patternId;
    war->framePeriod = framePeriod;
    war->warKind = warKind;
}

void WarManager::News_RandTable(Sm_r& reader) {
    WarObject* war = Get();
    if (!war) return;
    int32_t count = reader.ReadBuff32();
    std::vector<int32_t> values;
    for (int32_t i = 0; i < count && !reader.EndIsErr(); ++i) values.push_back(reader.ReadBuff16());
    if (reader.EndIsErr()) return;
    // Values are appended only after a complete read, so a cut message adds nothing and several
    // messages can build up one table.
    war->randTable.insert(war->randTable.end(), values.begin(), values.end());
}

void WarManager::News_Powers(Sm_r& reader) {
    WarObject* war = Get();
    if (!war) return;
    int32_t count = reader.ReadBuff32();
    // Every record read completely is applied; the first cut record ends it.
    for (int32_t i = 0; i < count && !reader.EndIsErr(); ++i) {
        WarPowerRecord record;
        if (!ReadWarPowerRecord(reader, record)) return;
        ApplyPowerRecord(*war, record);
        // The user id must be set before this message arrives, or ownPower is not matched to the
        // player.
        if (record.kind == 0 && record.userId == userId_) war->ownPower = war->GetPower(record.id);
    }
}

void WarManager::News_Start() {
    WarObject* war = Get();
    if (!war) return;
    // A second start signal would build the map a second time over the first.
    if (war->patternInfo) return;
    // The war starts before the event is raised, so the scene opens on a war already started.
    war->Start();
    MainEvent::Instance()->AddNews(kSwitchToGameScene);
}
