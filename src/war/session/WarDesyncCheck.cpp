/*
 * Sends a digest on every 20th frame and keeps the line behind it, so that a later answer naming
 * that frame can find its text; one match silences the rest until Reset.
 */
#include "war/session/WarDesyncCheck.h"

#include "net/Sm_r.h"
#include "war/WarObject.h"
#include "war/session/WarDigest.h"

void WarDesyncCheck::Reset() {
    kept_.clear();
    reported_ = false;
}

void WarDesyncCheck::AfterFrame(const WarObject& war, const Send& send) {
    if (war.frameNum <= 0 || war.frameNum % kEveryFrames != 0) return;
    std::string line = WarSharedLine(war);
    send(war.frameNum, WarLineDigest(line));
    kept_.emplace_back(war.frameNum, std::move(line));
    while (kept_.size() > kKeptLines) kept_.pop_front();
}

void WarDesyncCheck::OnDiffers(Sm_r& body, const Differs& differs) {
    const int32_t frame = body.ReadBuff32();
    body.ReadBuff64();  // the server's digest, for its log
    if (body.EndIsErr() || reported_) return;
    for (const auto& [kept, line] : kept_) {
        // A frame already pushed out of the 16 kept lines matches nothing and leaves reported_
        // unset.
        if (kept != frame) continue;
        reported_ = true;
        if (differs) differs(frame, line);
        return;
    }
}
