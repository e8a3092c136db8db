#include "war/session/WarManager.h"

#include <utility>

#include "app/MainEvent.h"
#include "data/XmlManager.h"
#include "net/MessageNumber.h"
#include "net/Sm_r.h"
#include "net/Sm_w.h"
#include "war/CommonGame.h"
#include "war/WarObject.h"
#include "war/WarTables.h"
#include "war/session/WarMessages.h"

namespace {

// Bus event that opens the game scene (the root layer switches scenes on it).
constexpr unsigned kSwitchToGameScene = 4;

}  // namespace

WarManager* WarManager::Instance() {
    static WarManager manager;
    return &manager;
}

WarManager::WarManager() = default;
WarManager::~WarManager() = default;

WarObject* WarManager::Add(int32_t warId) {
    war_.reset();
    // Rebuilt for every war, so that a war always reads the tables loaded now.
    tables_ = std::make_unique<WarTables>(*XmlManager::Instance());
    records_.clear();
    war_ = std::make_unique<WarObject>(WarContext{tables_.get(), CommonGame::Instance(), &records_});
    war_->warId = warId;
    war_->winLostSender = [this](int32_t winningTeam) { SendRequest(net::ToServer::kWarResult, {winningTeam}); };
    return war_.get();
}

void WarManager::Delete() { war_.reset(); }

void WarManager::SendRequest(int32_t command, std::initializer_list<int32_t> body) const {
    if (!sender_) return;
    Sm_w request(static_cast<int>(16 + 4 * body.size()));
    request.CreateUser(static_cast<unsigned short>(command), 0);
    for (int32_t value : body) request.WriteBuff32(value);
    sender_(request);
}

void WarManager::News(int32_t command, Sm_r& reader) {
    if (command == net::ToClient::kWarSetup) {
        News_Setup(reader);
        return;
    }
    if (!war_) return;
    const bool started = war_->Started();
    ApplyWarMessage(*war_, command, reader, userId_);
    HandOnRecords();
    if (!started && war_->Started()) {
        // The views read the presets of the war's pattern as the current ones.
        CommonGame::Instance()->InitBattlefield(war_->patternId);
        MainEvent::Instance()->AddNews(kSwitchToGameScene);
    }
}

void WarManager::News_Setup(Sm_r& reader) {
    int32_t warId = reader.ReadBuff32();
    int32_t patternId = reader.ReadBuff32();
    int32_t framePeriod = reader.ReadBuff32();
    int32_t warKind = reader.ReadBuff32();
    if (reader.EndIsErr()) return;
    WarObject* war = Add(warId);
    war->patternId = patternId;
    war->framePeriod = framePeriod;
    war->warKind = warKind;
}

void WarManager::HandOnRecords() {
    if (records_.empty()) return;
    if (recordHandler_) {
        recordHandler_(records_);
    } else {
        records_.ForEach([](uint32_t busCode, const int32_t* words, size_t count) {
            // The words go out as their bytes in memory order (the bus copies them).
            MainEvent::Instance()->AddNews(busCode, reinterpret_cast<const char*>(words),
                                           static_cast<unsigned>(count * sizeof(int32_t)));
        });
    }
    records_.clear();
}
