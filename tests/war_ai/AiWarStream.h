// Wars played by computer powers only, recorded as the server would send
// them to an onlooker: the set-up, then frame ticks until a client reports the
// war decided (then the results) or until a frame limit. The recorded streams
// are checked in; the tests replay them and compare per-frame digests of the
// canonical dump with the golden files beside them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Sm_w;

struct AiWarScenario {
    std::string name;             // file names: streams/<name>.stream, golden/<name>.digest
    int32_t patternId = 0;
    std::vector<int32_t> levels;  // one computer power per entry: the first half team 0, the rest team 1
    uint32_t tableSeed = 1;       // the random table the server would send
    int32_t frameLimit = 0;       // the server stops ticking here if the war is still open
    int32_t digestEvery = 1;      // golden digests of every K-th frame
};

// The scenarios whose streams are checked in.
const std::vector<AiWarScenario>& AiWarScenarios();

struct AiWarRecording {
    std::vector<char> stream;
    int32_t frames = 0;
    int32_t winningTeam = -1;  // -1: the frame limit came first
};

// Plays the war and records its stream. The data tables must be loaded.
AiWarRecording RecordAiWar(const AiWarScenario& scenario);

// The winning team a client reports in a result request (1013); -1 for any
// other request.
int32_t ReportedWinner(const Sm_w& request);

// The 64-bit FNV-1a steps over one dump line, started from 1469598103934665603
// rather than the usual offset basis 14695981039346656037: the golden digests
// were made with this start and stay as they are.
uint64_t DumpLineDigest(const std::string& line);
// The golden digest text of a stream: one line "start|frame <frameNum> <digest>"
// per printed dump line. Runs the replay tool's own replay.
std::string DigestStream(const std::vector<char>& stream, int32_t every);
