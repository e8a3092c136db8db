/*
 * Turns incoming war messages into a recording: News copies each message's bytes to the open
 * stream, then decodes the few kinds that feed the JSON summary. Begin opens a recording at a
 * set-up message; End closes it at the result, at the next set-up or on destruction. A non-null
 * stream_ means a war is being recorded, while streamPath_ outlives it, so the JSON and a desync
 * dump can still be written after End.
 */
#include "app/WarRecorder.h"

#include "WarRecording.h"
#include "net/FieldReader.h"
#include "net/MessageNumber.h"
#include "net/Sm_r.h"
#include "war/session/WarMessageBodies.h"
#include "war/session/WarPowerWire.h"

#include <ctime>
#include <fstream>

namespace {

// How often the JSON is brought up to date while frames arrive.
constexpr std::int64_t kJsonEveryFrames = 300;

std::string JsonString(const std::string& bytes) {
    std::string out = "\"";
    for (unsigned char c : bytes) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string UtcNow(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, format, &utc);
    return text;
}

} // namespace

WarRecorder::WarRecorder(std::function<std::string()> folder, std::function<std::int32_t()> userId)
    : folder_(std::move(folder)), userId_(std::move(userId)) {}

WarRecorder::~WarRecorder() { End(); }

std::string WarRecorder::JsonPath() const {
    return streamPath_.empty() ? std::string() : RecordingJsonPath(streamPath_);
}

std::string WarRecorder::WriteDesyncDump(std::int32_t frame, const std::string& line) const {
    if (streamPath_.empty()) return {};
    const std::string path = stem_ + ".desync-" + std::to_string(frame) + ".dump";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << line;
    return out ? path : std::string();
}

void WarRecorder::News(unsigned short type, Sm_r& reader) {
    if (!net::IsWarMessage(type)) return;
    // The frame as received: its whole length, from the length field on.
    Sm_r whole = reader;
    // Rewinding is done on a copy, because Begin and the decoding below need `reader` still at the
    // start of the body.
    whole.SetReadPosition(0);
    const unsigned length = whole.GetLength();
    const char* bytes = whole.ReadBuff(static_cast<int>(length));
    if (!bytes) return;
    // Begin runs before the write so that the set-up becomes the first message of its own stream.
    // If it opens nothing, stream_ stays null and messages are skipped until the next set-up.
    if (type == net::ToClient::kWarSetup) Begin(reader);
    if (!stream_) return;
    std::fwrite(bytes, 1, length, stream_);
    std::fflush(stream_);

    Sm_r body = reader;
    FieldReader in(body);
    switch (type) {
    case net::ToClient::kWarPowers: {
        // The records read whole, as the war applies them.
        std::vector<WarPowerRecord> records;
        ReadWarPowerList(body, records);
        for (const WarPowerRecord& record : records)
            powers_.push_back({record.id, record.kind, record.team, record.name});
        WriteJson();
        break;
    }
    case net::ToClient::kWarFrameHold: {
        int hold = 0;
        // A hold message counts as a frame only when its first byte is 0.
        if (in.Byte(hold) && hold == 0) ++frames_;
        break;
    }
    case net::ToClient::kWarFrame: ++frames_; break;
    case net::ToClient::kWarResult:
        // A cut result gives the war no states: the file says it has none.
        result_.clear();
        hasResult_ = ReadWarResult(body, result_);
        // End comes after the result is stored, since it writes the JSON for the last time.
        End(); // the war is over
        return;
    default: break;
    }
    // Frames 300, 600 and so on bring the JSON up to date. The test for more than 0 is needed
    // because 0 % 300 is 0 too.
    if (type == net::ToClient::kWarStart || (frames_ > 0 && frames_ % kJsonEveryFrames == 0)) WriteJson();
}

void WarRecorder::Begin(Sm_r& reader) {
    // A war that never got its result is closed first, so its last JSON is written from its own
    // values before they are replaced below.
    End();
    Sm_r body = reader;
    WarSetup setup;
    if (!ReadWarSetup(body, setup)) return;
    const std::string folder = folder_ ? folder_() : std::string();
    if (folder.empty()) return;
    warId_ = setup.warId;
    patternId_ = setup.patternId;
    recordingUser_ = userId_ ? userId_() : 0;
    startUtc_ = UtcNow("%Y-%m-%dT%H:%M:%SZ");
    frames_ = 0;
    powers_.clear();
    result_.clear();
    hasResult_ = false;
    stem_ = folder + "/war-" + UtcNow("%Y%m%d-%H%M%S") + "-" + std::to_string(setup.warId);
    streamPath_ = stem_ + ".stream";
    stream_ = std::fopen(streamPath_.c_str(), "wb");
    // With the path cleared, WriteJson and WriteDesyncDump do nothing for this war.
    if (!stream_) streamPath_.clear();
    else WriteJson();
}

void WarRecorder::End() {
    // Makes a second End harmless, such as the destructor's after a result.
    if (!stream_) return;
    std::fclose(stream_);
    stream_ = nullptr;
    WriteJson();
}

void WarRecorder::WriteJson() const {
    if (streamPath_.empty()) return;
    std::string json = "{\"warId\":" + std::to_string(warId_) + ",\"userId\":" + std::to_string(recordingUser_) +
                       ",\"pattern\":" + std::to_string(patternId_) + ",\"powers\":[";
    for (std::size_t i = 0; i < powers_.size(); ++i) {
        const Power& p = powers_[i];
        json += (i ? "," : "") + std::string("{\"id\":") + std::to_string(p.id) + ",\"name\":" + JsonString(p.name) +
                ",\"team\":" + std::to_string(p.team) + ",\"kind\":" + std::to_string(p.kind) + "}";
    }
    json += "],\"startUtc\":" + JsonString(startUtc_) + ",\"frames\":" + std::to_string(frames_) + ",\"result\":";
    if (!hasResult_) {
        json += "null";
    } else {
        json += "[";
        for (std::size_t i = 0; i < result_.size(); ++i)
            json += (i ? "," : "") + std::string("[") + std::to_string(result_[i].first) + "," +
                    std::to_string(result_[i].second) + "]";
        json += "]";
    }
    json += "}\n";
    const std::string path = JsonPath();
    // The text goes to a temporary file that is then renamed over the old one, so a failed write
    // leaves the previous JSON in place.
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << json;
        if (!out) return;
    }
    std::rename(tmp.c_str(), path.c_str());
}
