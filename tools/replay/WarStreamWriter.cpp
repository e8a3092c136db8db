/*
 * Turns war messages into complete frames and appends them to one growing byte buffer. Apart from
 * KeepAlive, the methods fill a temporary Frame whose finished bytes Append copies, so the buffer
 * ends on a frame boundary after each call. The order of messages is not checked here; the caller
 * has to write them in the sequence the war expects.
 */
#include "WarStreamWriter.h"

#include <algorithm>

#include "net/MessageNumber.h"
#include "net/Sm_w.h"
#include "war/session/WarMessageBodies.h"
#include "war/session/WarPowerWire.h"

class WarStreamWriter::Frame {
public:
    // The command is set on construction, so a message without a body, such as Start, can be
    // appended right away.
    explicit Frame(uint16_t type) : writer_(TCP_MSG_BASE::kMaxFrame + 1) { writer_.CreateCommand(type); }
    Sm_w* operator->() { return &writer_; }
    Sm_w& Writer() { return writer_; }
    const Sm_w& Get() const { return writer_; }

private:
    Sm_w writer_;
};

void WarStreamWriter::Append(const Frame& frame) {
    const char* data = frame.Get().GetBuff()->Bytes();
    bytes_.insert(bytes_.end(), data, data + frame.Get().GetLen());
}

void WarStreamWriter::Setup(int32_t warId, int32_t patternId, int32_t framePeriod, int32_t warKind) {
    Frame frame(net::ToClient::kWarSetup);
    WriteWarSetup(frame.Writer(), WarSetup{warId, patternId, framePeriod, warKind});
    Append(frame);
}

void WarStreamWriter::RandTable(const std::vector<int16_t>& values) {
    // At two bytes a value this makes 60000 bytes, which leaves room for the header within a
    // 16-bit length. 70000 values go out as 30000, 30000 and 10000.
    constexpr size_t kPerFrame = 30000;
    size_t at = 0;
    // The test comes last so that an empty table still sends one frame.
    do {
        size_t count = std::min(kPerFrame, values.size() - at);
        Frame frame(net::ToClient::kWarRandTable);
        WriteWarRandTable(frame.Writer(), std::vector<int16_t>(values.begin() + at, values.begin() + at + count));
        Append(frame);
        at += count;
    } while (at < values.size());
}

void WarStreamWriter::Powers(const std::vector<WarStreamPower>& powers) {
    Frame frame(net::ToClient::kWarPowers);
    WriteWarPowerList(frame.Writer(), powers);
    Append(frame);
}

void WarStreamWriter::Start() { Append(Frame(net::ToClient::kWarStart)); }

void WarStreamWriter::Hold(uint8_t hold) {
    Frame frame(net::ToClient::kWarFrameHold);
    frame->WriteBuff8(static_cast<char>(hold));
    Append(frame);
}

void WarStreamWriter::Order(int32_t powerId, const std::vector<int32_t>& data) {
    Frame frame(net::ToClient::kWarOrder);
    WriteWarRelayedOrder(frame.Writer(), WarRelayedOrder{powerId, data});
    Append(frame);
}

void WarStreamWriter::Tick() { Append(Frame(net::ToClient::kWarFrame)); }

void WarStreamWriter::PowerLeft(int32_t powerId) {
    Frame frame(net::ToClient::kWarPowerLeft);
    frame->WriteBuff32(powerId);
    Append(frame);
}

void WarStreamWriter::Result(const std::vector<std::pair<int32_t, int32_t>>& states) {
    Frame frame(net::ToClient::kWarResult);
    WriteWarResult(frame.Writer(), states);
    Append(frame);
}

void WarStreamWriter::KeepAlive() {
    // The length field alone, low byte first: its 2 counts just itself, and no type follows.
    bytes_.push_back(2);
    bytes_.push_back(0);
}

void WarStreamWriter::Raw(uint16_t type, const std::string& body) {
    Frame frame(type);
    frame->AddBuff(body.data(), static_cast<unsigned>(body.size()));
    Append(frame);
}
