#pragma once
// Watching a recorded war (marchfold --watch FILE): the recorded server
// messages take the connection's place. Each main-loop frame they reach the
// root layer as messages do in a live war, paced by the recording's frame
// length and the chosen speed, so the war scene, the map and the HUD are the
// same as in a live war. The watcher can pause, speed up (×1 to ×16) and
// jump to a minute, which replays the war from its start at full speed.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/MainScene.h"

class WarWatch {
public:
    static constexpr int kSpeeds[] = {1, 2, 4, 8, 16};

    // What marchfold --watch does: loads a recording, takes its player from
    // the JSON file beside it, and installs it. The fog follows that player,
    // or is off with `showAll` (and when the player is unknown, which is
    // said on standard error). The map's scenery comes from `scenerySeed`
    // when one is given, else from the device's own random source.
    bool Open(const std::string& path, bool showAll, std::optional<std::uint32_t> scenerySeed,
              MainScene::Services& services, std::string& error);
    // Reads and indexes a recorded stream; a stream cut short keeps its
    // whole frames. False, with `error`, when there is nothing to watch.
    bool Load(const std::string& path, std::string& error);
    // The messages of a stream already in memory (tests).
    bool LoadBytes(std::vector<char> bytes, std::string& error);
    // Why the recording stops before its end, or "" when it is whole.
    const std::string& Cut() const { return cut_; }
    // The player whose sight the fog shows; 0 when unknown.
    void SetViewer(std::int32_t userId) { viewer_ = userId; }
    std::int32_t Viewer() const { return viewer_; }

    // Makes the root layer take its messages from this recording, and the
    // war scene a watching one (no orders, fog and scenery seed as asked,
    // the watch panel).
    void Install(MainScene::Services& services, bool fog, std::optional<std::uint32_t> scenerySeed = {});

    // Once per main-loop frame, before the events are handled.
    void Pump();

    void SetPaused(bool paused) { paused_ = paused; }
    bool Paused() const { return paused_; }
    // One of kSpeeds; others are ignored.
    void SetSpeed(int speed);
    int Speed() const { return speed_; }
    // Replays the war from its start to the minute's first frame (or the
    // end), at the next pump.
    void JumpToMinute(int minute);

    int FramesPlayed() const { return played_; }
    int FramesTotal() const { return static_cast<int>(ticks_); }
    bool Finished() const { return next_ >= frames_.size(); }
    std::int32_t FramePeriod() const { return framePeriod_; }
    // Whole seconds of war shown and in all.
    int SecondsPlayed() const { return Seconds(played_); }
    int SecondsTotal() const { return Seconds(static_cast<int>(ticks_)); }

private:
    struct Frame {
        std::size_t offset = 0;
        std::size_t length = 0;
        bool tick = false; // a war frame runs on it
    };
    int Seconds(int frames) const;
    // Posts the messages up to and including the next tick.
    void ReleaseFrame();
    void Release(const Frame& frame);
    // Feeds the war manager directly, its records dropped.
    void FastForward(int ticks);

    std::vector<char> bytes_;
    std::string cut_;
    std::vector<Frame> frames_;
    std::size_t ticks_ = 0;
    std::size_t next_ = 0;
    int played_ = 0;
    std::int32_t framePeriod_ = 300;
    std::int32_t viewer_ = 0;
    bool paused_ = false;
    int speed_ = 1;
    int pendingJump_ = -1;
    double budget_ = 0; // war frames due
    double lastPump_ = -1;
};
