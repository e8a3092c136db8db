// Feeds a recorded stream to a WarManager exactly as the game scene does and
// writes the canonical dump after the start and after every frame.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "war/session/WarDump.h"
#include "WarStream.h"
#include "war/WarTypes.h"
#include "war/session/WarManager.h"

struct WarReplayOptions {
    int32_t userId = 0;
    int32_t from = 0;    // print frames whose number is at least this
    int32_t every = 1;   // ... and a multiple of this
    bool dump = true;    // false: run only (benchmark)
    // Print the shared lines of the frames instead (no start line): what the
    // desync digests are taken of, and what a client writes when its digest
    // differs from the server's.
    bool shared = false;
};

class WarReplay {
public:
    // Receives each dump line, newline included.
    using LineSink = std::function<void(const std::string& line)>;

    WarReplay(const WarReplayOptions& options, LineSink sink);

    WarStreamResult Run(const char* bytes, size_t size);

    int64_t FramesRun() const { return framesRun_; }
    // The frame length of the war the stream left, 0 without one.
    int32_t FramePeriod();

private:
    void Handle(int32_t type, Sm_r& body);
    // The start line always prints the roads; a frame line when they changed.
    void WriteLine(const WarObject& war, bool start);

    WarReplayOptions options_;
    LineSink sink_;
    WarManager manager_;
    // What the war posted and sent since the last line printed.
    WarRecords events_;
    std::vector<WarDumpSent> sent_;
    std::vector<WarLine> lastLines_;
    std::string line_;
    int64_t framesRun_ = 0;
};
