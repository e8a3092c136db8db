// What the war screens read from bytes they did not write: the records on
// the event bus, read field by field and as texts (a notice's name, a chat
// line), and a recorded war's file, walked frame by frame as the watcher
// indexes it. No read may go past the bytes given.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "WarStream.h"
#include "net/TCP_MSG_BASE.h"
#include "war_view/WarRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's size, so that a read past it is caught.
    std::vector<char> bytes(data, data + size);
    const WarRecord record(bytes.data(), bytes.size());
    std::int32_t sink = record.Code();
    for (std::size_t i = 0; i < record.Size() / 4 + 2; ++i) sink ^= record.Field(i, 0);
    for (std::size_t offset : {std::size_t(0), std::size_t(16), std::size_t(24), size / 2, size})
        sink ^= static_cast<std::int32_t>(record.Text(offset).size());
    std::size_t frames = 0;
    VisitWarStream(bytes.data(), bytes.size(), [&](const TCP_MSG_BASE& frame) {
        frames += frame.GetLength();
        sink ^= frame.GetType();
    });
    return sink == 0x7fffffff && frames == 1 ? 1 : 0;
}
