#include "war/session/WarManager.h"

#include <utility>

#include "app/EventCode.h"
#include "app/MainEvent.h"
#include "data/XmlManager.h"
#include "net/MessageNumber.h"
#include "net/Sm_r.h"
#include "net/Sm_w.h"
#include "war/CommonGame.h"
#include "war/WarObject.h"
#include "war/WarTables.h"
#include "war/session/WarMessages.h"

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

void WarManager::Delete() {
    war_.reset();
    catchUp_.Cancel();
}

bool WarManager::IsLive() const { return catchUp_.Active() || (war_ && war_->Started() && !war_->Ended()); }

void WarManager::SendRequest(int32_t command, std::initializer_list<int32_t> body) const {
    if (!sender_) return;
    Sm_w request(static_cast<int>(16 + 4 * body.size()));
    request.CreateUser(static_cast<unsigned short>(command), 0);
    for (int32_t value : body) request.WriteBuff32(value);
    sender_(request);
}

void WarManager::News(int32_t command, Sm_r& reader) {
    if (command == net::ToClient::kWarCatchUp) {
        const int32_t ticks = reader.ReadBuff32();
        if (!reader.EndIsErr()) catchUp_.Begin(ticks);
        return;
    }
    if (command == net::ToClient::kWarDigestDiffers) {
        desync_.OnDiffers(reader, desyncHandler_);
        return;
    }
    if (catchUp_.Active()) {
        Sm_r whole = reader;
        whole.SetReadPosition(0);
        const unsigned length = whole.GetLength();
        if (const char* frame = whole.ReadBuff(static_cast<int>(length))) catchUp_.Keep(frame, length);
        return;
    }
    Apply(command, reader);
}

void WarManager::StepCatchUp(const std::function<bool()>& keepGoing) {
    catchUp_.Step([this](int32_t type, Sm_r& body) { Apply(type, body); }, keepGoing);
}

void WarManager::Apply(int32_t command, Sm_r& reader) {
    if (command == net::ToClient::kWarSetup) {
        News_Setup(reader);
        return;
    }
    if (!war_) return;
    const bool started = war_->Started();
    const int32_t frame = war_->frameNum;
    ApplyWarMessage(*war_, command, reader, userId_);
    HandOnRecords();
    // Digests of the frames caught up on would come too late to compare.
    if (desyncHandler_ && war_->frameNum != frame && !catchUp_.Active())
        desync_.AfterFrame(*war_, [this](int32_t at, uint64_t digest) { SendDigest(at, digest); });
    if (!started && war_->Started()) {
        // The views read the presets of the war's pattern as the current ones.
        CommonGame::Instance()->InitBattlefield(war_->patternId);
        MainEvent::Instance()->AddNews(EventCode::SwitchToGameScene);
    }
}

void WarManager::News_Setup(Sm_r& reader) {
    WarSetup setup;
    if (!ReadWarSetup(reader, setup)) return;
    ApplyWarSetup(*Add(setup.warId), setup);
    desync_.Reset();
}

void WarManager::SendDigest(int32_t frame, uint64_t digest) const {
    // The 64-bit digest travels as two 32-bit halves, low half first.
    SendRequest(net::ToServer::kWarDigest,
                {frame, static_cast<int32_t>(static_cast<uint32_t>(digest)), static_cast<int32_t>(digest >> 32)});
}

void WarManager::HandOnRecords() {
    if (records_.empty()) return;
    if (catchUp_.Active()) {
        // The views are built afresh from the war once it is caught up.
        records_.clear();
        return;
    }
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
