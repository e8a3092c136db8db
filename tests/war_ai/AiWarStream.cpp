/*
 * Generates a computer-power war as a byte stream and reduces such a stream to short digest text.
 * Recording is a loop between a writer and a live war: each tick's bytes go straight into the war,
 * whose own result request sets the winner and thereby ends the ticking. The digest side shares no
 * state with the recorder; it replays finished bytes and hashes each dump line it is given.
 */
#include "AiWarStream.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "WarReplay.h"
#include "WarStream.h"
#include "WarStreamGen.h"
#include "WarStreamWriter.h"
#include "net/Sm_r.h"
#include "net/Sm_w.h"
#include "war/session/WarManager.h"

namespace {

constexpr int32_t kFramePeriod = 300;
constexpr size_t kTableSize = 1024;  // what the server sends
constexpr int32_t kComputerPowerType = 3;
// The replay test expects these same two values, 4 and 5, as the final power states.
constexpr int32_t kStateWon = 4;
constexpr int32_t kStateLost = 5;

// Plays the server's part: writes each message and hands it at once to an
// onlooking client's war, which decides when the war is over.
class Recorder {
public:
    explicit Recorder(const AiWarScenario& scenario) : scenario_(scenario) {
        manager_.SetRequestSender([this](const Sm_w& request) {
            // Only the first reported winner counts; later requests cannot change it.
            if (reported_ < 0) reported_ = ReportedWinner(request);
        });
        manager_.SetRecordHandler([](const WarRecords&) {});
    }

    AiWarRecording Run() {
        writer_.Setup(1, scenario_.patternId, kFramePeriod, 0);
        writer_.RandTable(GenerateRandTable(scenario_.tableSeed, kTableSize));
        writer_.Powers(Powers());
        writer_.Start();
        // The onlooker needs the set-up before the first tick reaches it.
        Feed();
        AiWarRecording recording;
        // The tick that brings the report is still counted, because the count rises after Feed. A
        // frame limit of 0 records the set-up alone.
        while (recording.frames < scenario_.frameLimit && reported_ < 0) {
            writer_.Tick();
            Feed();
            ++recording.frames;
        }
        // At the frame limit nobody has won, so the stream ends without results.
        if (reported_ >= 0) {
            std::vector<std::pair<int32_t, int32_t>> states;
            for (const WarStreamPower& power : Powers())
                states.emplace_back(power.id, power.team == reported_ ? kStateWon : kStateLost);
            writer_.Result(states);
            Feed();
        }
        recording.winningTeam = reported_;
        recording.stream = writer_.Bytes();
        return recording;
    }

private:
    std::vector<WarStreamPower> Powers() const {
        std::vector<WarStreamPower> powers;
        const size_t count = scenario_.levels.size();
        for (size_t i = 0; i < count; ++i) {
            WarStreamPower power;
            power.id = static_cast<int32_t>(i) + 1;
            power.kind = 1;
            power.powerType = kComputerPowerType;
            // Four levels put ids 1 and 2 in team 0, 3 and 4 in team 1; with five, the odd one
            // joins team 1.
            power.team = i < count / 2 ? 0 : 1;
            power.levelId = scenario_.levels[i];
            powers.push_back(power);
        }
        return powers;
    }

    // Hands everything written since the last call to the onlooker's war.
    void Feed() {
        const std::vector<char>& bytes = writer_.Bytes();
        // With 100 bytes fed and 130 written, only the last 30 are passed, so no message reaches
        // the war twice.
        ReadWarStream(bytes.data() + fed_, bytes.size() - fed_,
                      [this](int32_t type, Sm_r& body) { manager_.News(type, body); });
        fed_ = bytes.size();
    }

    // Held by reference: the caller's scenario must outlive the recorder.
    const AiWarScenario& scenario_;
    WarStreamWriter writer_;
    WarManager manager_;
    size_t fed_ = 0;
    // Negative means undecided; 0 is a real team, so tests must compare with < 0.
    int32_t reported_ = -1;
};

}  // namespace

const std::vector<AiWarScenario>& AiWarScenarios() {
    static const std::vector<AiWarScenario> scenarios = {
        {"two_against_two", 3, {34, 40, 80, 70}, 3, 40000, 25},
        {"four_against_four", 7, {80, 70, 80, 60, 34, 40, 34, 36}, 5, 40000, 50},
    };
    return scenarios;
}

AiWarRecording RecordAiWar(const AiWarScenario& scenario) { return Recorder(scenario).Run(); }

int32_t ReportedWinner(const Sm_w& request) {
    // User header (8 bytes), then the winning team.
    constexpr unsigned kBody = 8;
    // Requires 12 bytes, so the copy below stays within the request.
    if (request.GetBuff()->GetType() != 1013 || request.GetLen() < kBody + 4) return -1;
    int32_t team = 0;
    std::memcpy(&team, request.GetBuff()->Bytes() + kBody, sizeof team);
    return team;
}

uint64_t DumpLineDigest(const std::string& line) {
    uint64_t hash = 1469598103934665603ull;
    // Unsigned bytes matter: a sign-extended byte above 127 would flip the hash's upper bits and
    // change the digest.
    for (unsigned char byte : line) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string DigestStream(const std::vector<char>& stream, int32_t every) {
    std::string text;
    WarReplayOptions options;
    options.every = every;
    WarReplay replay(options, [&text](const std::string& line) {
        const bool start = line.compare(0, 14, "{\"at\":\"start\"") == 0;
        const size_t at = line.find("\"frameNum\":");
        // The quoted key and its colon take 11 characters, so parsing starts at the number and
        // stops after its digits; a line without the key gives -1.
        const long frame = at == std::string::npos ? -1 : std::strtol(line.c_str() + at + 11, nullptr, 10);
        char entry[64];
        std::snprintf(entry, sizeof entry, "%s %ld %016" PRIx64 "\n", start ? "start" : "frame", frame,
                      DumpLineDigest(line));
        text += entry;
    });
    WarStreamResult result = replay.Run(stream.data(), stream.size());
    // A failed replay keeps the lines gathered so far and adds the error as a last line, which
    // makes a comparison with golden text fail.
    if (!result.ok) text += "error " + result.error + "\n";
    return text;
}
