#include "war/session/WarCatchUp.h"

#include <algorithm>

#include "net/MessageNumber.h"
#include "net/Sm_r.h"
#include "net/TCP_MSG_BASE.h"
#include "war/session/WarMessages.h"

void WarCatchUp::Begin(int32_t ticks) {
    Cancel();
    active_ = true;
    announced_ = std::max(ticks, 0);
}

void WarCatchUp::Cancel() {
    active_ = false;
    announced_ = 0;
    applied_ = 0;
    kept_.clear();
    next_ = 0;
}

void WarCatchUp::Keep(const char* frame, size_t length) {
    // Only a frame whose length field is its length: Step walks by that field.
    if (!active_ || length < TCP_MSG_BASE::kHeaderSize || TCP_MSG_BASE::At(frame)->GetLength() != length) return;
    kept_.insert(kept_.end(), frame, frame + length);
}

void WarCatchUp::Step(const Apply& apply, const std::function<bool()>& keepGoing) {
    if (!active_) return;
    bool go = true;
    while (go && next_ < kept_.size()) {
        const TCP_MSG_BASE* frame = TCP_MSG_BASE::At(kept_.data() + next_);
        next_ += frame->GetLength();
        Sm_r body(frame);
        body.SetReadPosition(TCP_MSG_BASE::kHeaderSize);
        const bool tick = IsFrameTick(*frame);
        apply(frame->GetType(), body);
        if (tick) {
            ++applied_;
            go = keepGoing();
        }
        // The start opens the war scene: the slice ends there, so that the
        // scene shows the catch-up from its beginning.
        if (frame->GetType() == net::ToClient::kWarStart) go = false;
    }
    if (next_ == kept_.size()) {
        kept_.clear();
        next_ = 0;
        if (applied_ >= announced_) active_ = false;
    }
}

float WarCatchUp::Progress() const {
    if (!active_) return 1.0f;
    if (announced_ == 0) return 0.0f;
    return std::min(1.0f, static_cast<float>(applied_) / static_cast<float>(announced_));
}
