/*
 * Plays a stream through a WarManager and turns the war states it leads to into text lines for the
 * sink. Each message goes through Handle, which compares the war before and after the manager took
 * it to tell whether the war started or its frame number moved. Meanwhile the two handlers set in
 * the constructor gather requests in sent_ and records in events_, and WriteLine puts both into
 * the next full dump line and then empties them.
 */
#include "WarReplay.h"

#include <cstring>

#include "net/MessageNumber.h"
#include "net/Sm_r.h"
#include "net/Sm_w.h"
#include "war/WarObject.h"
#include "war/session/WarDigest.h"

namespace {

void FlattenLines(const WarObject& war, std::vector<WarLine>& out) {
    out.clear();
    war.Lines().ForEach([&out](int32_t, int32_t, const WarLine& line) { out.push_back(line); });
}

// Whether the war's roads are still `known`, walked in the same order.
bool SameLines(const WarObject& war, const std::vector<WarLine>& known) {
    size_t at = 0;
    bool same = true;
    war.Lines().ForEach([&](int32_t, int32_t, const WarLine& line) {
        if (same && at < known.size()) {
            const WarLine& was = known[at];
            same = line.x == was.x && line.y == was.y && line.joins == was.joins;
        }
        // Counts on past the end of known, so a war with more roads fails the size check below
        // just as one with fewer does.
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
        // A tail of fewer than four bytes is left out: a request of 14 bytes gives one value, from
        // bytes 8 to 11.
        for (unsigned at = kBody; at + sizeof(int32_t) <= request.GetLen(); at += sizeof(int32_t)) {
            int32_t value = 0;
            std::memcpy(&value, bytes + at, sizeof value);
            sent.values.push_back(value);
        }
        sent_.push_back(std::move(sent));
    });
    manager_.SetRecordHandler([this](const WarRecords& records) {
        if (options_.dump) events_.Append(records);
    });
}

WarStreamResult WarReplay::Run(const char* bytes, size_t size) {
    return ReadWarStream(bytes, size, [this](int32_t type, Sm_r& body) { Handle(type, body); });
}

int32_t WarReplay::FramePeriod() {
    const WarObject* war = manager_.Get();
    return war ? war->framePeriod : 0;
}

void WarReplay::Handle(int32_t type, Sm_r& body) {
    const WarObject* before = manager_.Get();
    const bool wasStarted = before && before->Started();
    // Must be read before News, which can change the war in place; afterwards the old number is
    // gone.
    const int32_t frameBefore = before ? before->frameNum : 0;
    manager_.News(type, body);
    const WarObject* war = manager_.Get();
    if (!war) return;
    // The war has to be the same object as before, so a war that this message put in place counts
    // neither as started nor as a frame run.
    if (type == net::ToClient::kWarStart && war == before && !wasStarted && war->Started()) {
        if (options_.dump && !options_.shared) WriteLine(*war, true);
    } else if (war == before && war->frameNum != frameBefore) {
        ++framesRun_;
        // With from 10 and every 4 the printed frames are 12, 16, 20 and so on. every divides
        // here, so it must not be 0.
        int32_t frame = war->frameNum;
        // A line not printed leaves its records and requests to the next one printed.
        if (options_.dump && frame >= options_.from && frame % options_.every == 0) WriteLine(*war, false);
    }
}

void WarReplay::WriteLine(const WarObject& war, bool start) {
    if (options_.shared) {
        sink_(WarSharedLine(war));
        return;
    }
    // The comparison has to come before FlattenLines, which overwrites the roads it compares with.
    const bool withLines = start || !SameLines(war, lastLines_);
    if (withLines) FlattenLines(war, lastLines_);
    line_.clear();
    WarDumpInput input{start ? "start" : "frame", withLines, &events_, &sent_};
    AppendWarDumpLine(war, input, line_);
    events_.clear();
    sent_.clear();
    sink_(line_);
}
