#pragma once
// Records every war the player takes part in: each war message from the
// set-up (1000) to the result (1013), byte for byte as received, appended to
// "war-<start UTC>-<war id>.stream" in the folder of recorded wars (the
// stream format that marchfold-replay reads), and a small JSON file of the
// same name beside it: the war id, the recording player's user id, the
// pattern, the powers with their names, teams and kinds, the start time in
// UTC, the number of frames and the result. Each frame is written whole as
// it arrives, so a client that is killed leaves a stream that replays up to
// its last whole frame. The root layer hands it every message before the war
// manager sees it (ScreenTable.cpp installs it).
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class Sm_r;

class WarRecorder {
public:
    // `folder` gives the folder of recorded wars when a war starts (empty: the
    // war is not recorded); `userId` the logged-in player's user id.
    WarRecorder(std::function<std::string()> folder, std::function<std::int32_t()> userId);
    ~WarRecorder();
    WarRecorder(const WarRecorder&) = delete;
    WarRecorder& operator=(const WarRecorder&) = delete;

    // One server message, its reader at the start of the body.
    void News(unsigned short type, Sm_r& reader);

    // The files of the war being recorded (empty when none).
    const std::string& StreamPath() const { return streamPath_; }
    std::string JsonPath() const;
    // Writes the client's shared line of a frame whose digest the server
    // found different beside the recording, as "war-....desync-<frame>.dump"
    // (what marchfold-replay --shared prints for that frame). Returns the
    // file's path, empty when there is no recording or it cannot be written.
    std::string WriteDesyncDump(std::int32_t frame, const std::string& line) const;

private:
    struct Power {
        std::int32_t id, kind, team;
        std::string name;
    };
    void Begin(Sm_r& body);
    void End();
    void WriteJson() const;

    std::function<std::string()> folder_;
    std::function<std::int32_t()> userId_;
    std::FILE* stream_ = nullptr;
    std::string stem_;       // the recording's path without its ending
    std::string streamPath_; // the stem and ".stream"
    std::int32_t warId_ = 0, patternId_ = 0, recordingUser_ = 0;
    std::string startUtc_;
    std::int64_t frames_ = 0;
    std::vector<Power> powers_;
    std::vector<std::pair<std::int32_t, std::int32_t>> result_; // power id, state
    bool hasResult_ = false;
};
