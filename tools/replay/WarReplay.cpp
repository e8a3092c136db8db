#include "WarReplay.h"

#include <cstring>

#include "app/EventCode.h"
#include "app/MainEvent.h"
#include "net/MessageNumber.h"
#include "net/Sm_r.h"
#include "net/Sm_w.h"
#include "war/WarObject.h"

namespace {

bool IsWarRecord(unsigned code) {
    return code == EventCode::WarNews || code == EventCode::WarFrameEvent || code == EventCode::WarBattle;
}

void FlattenLines(const WarObject& war, std::vector<WarLine>& out) {
    out.clear();
    war.lines.ForEach([&out](int32_t, int32_t, const WarLine& line) { out.push_back(line); });
}

// Whether the war's roads are still `known`, walked in the same order.
bool SameLines(const WarObject& war, const std::vector<WarLine>& known) {
    size_t at = 0;
    bool same = true;
    war.lines.ForEach([&](int32_t, int32_t, const WarLine& line) {
        if (same && at < known.size()) {
            const WarLine& was = known[at];
            same = line.x == was.x && line.y == was.y && line.joins == was.joins;
        }
        ++at;
    });
    return same && at == known.size();
}

}  // namespace

WarReplay::WarReplay(const WarReplayOptions& options, LineSink sink) : options_(options), sink_(std::move(sink)) {
    manager_.SetUserId(options_.userId);
    manager_.SetRequestSender([this](const Sm_w& request) {
        if (!options_.dump) return;
        // User header: length, command, user field; then the body's int32 values.
        constexpr unsigned kBody = 8;
        const char* bytes = request.GetBuff()->Bytes();
        WarDumpSent sent;
        sent.command = request.GetBuff()->GetType();
        for (unsigned at = kBody; at + sizeof(int32_t) <= request.GetLen(); at += sizeof(int32_t)) {
            int32_t value = 0;
            std::memcpy(&value, bytes + at, sizeof value);
            sent.values.push_back(value);
        }
        sent_.push_back(std::move(sent));
    });
}

WarStreamResult WarReplay::Run(const char* bytes, size_t size) {
    WarStreamResult result = ReadWarStream(bytes, size, [this](int32_t type, Sm_r& body) { Handle(type, body); });
    CollectEvents();
    return result;
}

int32_t WarReplay::FramePeriod() {
    const WarObject* war = manager_.Get();
    return war ? war->framePeriod : 0;
}

void WarReplay::Handle(int32_t type, Sm_r& body) {
    const WarObject* before = manager_.Get();
    const bool wasStarted = before && before->patternInfo;
    const int32_t frameBefore = before ? before->frameNum : 0;
    manager_.News(type, body);
    CollectEvents();
    const WarObject* war = manager_.Get();
    if (!war) return;
    if (type == net::ToClient::kWarStart && war == before && !wasStarted && war->patternInfo) {
        if (options_.dump) WriteLine(*war, true);
    } else if (war == before && war->frameNum != frameBefore) {
        ++framesRun_;
        int32_t frame = war->frameNum;
        if (options_.dump && frame >= options_.from && frame % options_.every == 0) WriteLine(*war, false);
        else {
            events_.clear();
            sent_.clear();
        }
    }
}

void WarReplay::CollectEvents() {
    MainEvent::Instance()->CreateReadList(news_);
    if (options_.dump) {
        for (const TransmitterNews& news : news_) {
            if (!IsWarRecord(news.GetCode())) continue;
            WarDumpEvent event;
            event.busCode = news.GetCode();
            event.payload.assign(news.GetData(), news.GetData() + news.GetLength());
            events_.push_back(std::move(event));
        }
    }
    MainEvent::Instance()->Recycle(news_);
}

void WarReplay::WriteLine(const WarObject& war, bool start) {
    const bool withLines = start || !SameLines(war, lastLines_);
    if (withLines) FlattenLines(war, lastLines_);
    line_.clear();
    WarDumpInput input{start ? "start" : "frame", withLines, &events_, &sent_};
    AppendWarDumpLine(war, input, line_);
    events_.clear();
    sent_.clear();
    sink_(line_);
}
