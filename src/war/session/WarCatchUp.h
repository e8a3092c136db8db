// A war the player comes back to. The server announces the war's stream so
// far (message 1015, with the number of frame ticks it holds) and sends it;
// the client keeps the war messages as they arrive and applies them in
// slices, as many each main-loop frame as its time allows, so that the screen
// goes on drawing and shows how far the war has come. The messages that
// arrive meanwhile are kept behind the others. Once everything kept has been
// applied, and the announced ticks with it, the war plays on live.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class Sm_r;

class WarCatchUp {
public:
    // Applies one message: its type and a reader at its body.
    using Apply = std::function<void(int32_t type, Sm_r& body)>;

    // Message 1015: `ticks` frame ticks follow (a negative count is none).
    void Begin(int32_t ticks);
    void Cancel();
    bool Active() const { return active_; }

    // Keeps one whole frame of a war message, its length field first.
    void Keep(const char* frame, size_t length);
    // Applies kept messages in order while `keepGoing` says so (asked after
    // each frame tick), and not past the war's start (1003); ends the
    // catch-up once everything kept is applied and the announced ticks were
    // among it.
    void Step(const Apply& apply, const std::function<bool()>& keepGoing);

    int32_t TicksApplied() const { return applied_; }
    int32_t TicksAnnounced() const { return announced_; }
    // How far the catch-up has come, 0 to 1.
    float Progress() const;

private:
    bool active_ = false;
    int32_t announced_ = 0;
    int32_t applied_ = 0;
    std::vector<char> kept_;
    size_t next_ = 0;  // the first kept byte not applied yet
};
