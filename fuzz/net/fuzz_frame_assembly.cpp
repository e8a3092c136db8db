// Feeds an arbitrary byte stream in arbitrary chunks to the frame assembly
// that LSocket::Run uses, and compares the frames with a one-pass parse of
// the whole stream. Input: repeated {2-byte chunk size, chunk bytes}. Each
// chunk is cut to the free space, as a read into that space would be.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "net/FrameAssembly.h"

namespace {

using Frames = std::vector<std::vector<char>>;

void Check(bool condition) {
    if (!condition) std::abort();
}

// Frames of a complete stream, up to the first length field below 2; `end`
// is where the whole frames stop.
Frames Parse(const std::vector<char>& stream, bool& bad, std::size_t& end) {
    Frames frames;
    bad = false;
    std::size_t at = 0;
    while (stream.size() - at >= 2) {
        const unsigned length = static_cast<unsigned char>(stream[at]) |
                                (static_cast<unsigned char>(stream[at + 1]) << 8);
        if (length < 2) {
            bad = true;
            break;
        }
        if (length > stream.size() - at) break;
        if (length != 2)
            frames.emplace_back(stream.begin() + static_cast<long>(at),
                                stream.begin() + static_cast<long>(at + length));
        at += length;
    }
    end = at;
    return frames;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FrameAssembly assembly; // made once, as in the connection
    assembly.Clear();
    Frames got;
    std::vector<char> fed;
    bool closed = false;
    std::size_t at = 0;
    while (at + 2 <= size && !closed) {
        std::size_t chunk = static_cast<std::size_t>(data[at] | (data[at + 1] << 8));
        at += 2;
        if (chunk > size - at) chunk = size - at;
        while (chunk > 0 && !closed) {
            const std::size_t piece = chunk < assembly.FreeSize() ? chunk : assembly.FreeSize();
            Check(piece > 0); // valid or not, the stream never fills the buffer
            const char* bytes = reinterpret_cast<const char*>(data + at);
            fed.insert(fed.end(), bytes, bytes + piece);
            const auto result = assembly.Append(bytes, static_cast<unsigned>(piece),
                                                [&](const char* frame, unsigned length) {
                                                    Check(length >= 3);
                                                    got.emplace_back(frame, frame + length);
                                                });
            Check(result != FrameAssembly::Result::Overflow);
            closed = result == FrameAssembly::Result::BadLength;
            at += piece;
            chunk -= piece;
        }
    }
    bool bad = false;
    std::size_t end = 0;
    const Frames expected = Parse(fed, bad, end);
    Check(got == expected);
    Check(closed == bad);
    // What is pending is exactly the unfinished tail of the stream.
    if (!closed) Check(assembly.Pending() == fed.size() - end);
    return 0;
}
