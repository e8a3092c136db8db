// The client's half of the desync check, an extension that servers which do
// not know it ignore. After every 20th frame the client sends the digest of
// its war's shared state (request 1014: frame, digest) and keeps the shared
// lines of the last few frames it sent; when the server answers that one
// differs from its own (message 1014), the line of that frame is handed on,
// once per war, so that it can be written beside the recorded war and set
// against the server's state with the replay tool.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>

class Sm_r;
class WarObject;

class WarDesyncCheck {
public:
    static constexpr int32_t kEveryFrames = 20;
    // Lines kept: the server answers within a few frames of a digest.
    static constexpr size_t kKeptLines = 16;

    using Send = std::function<void(int32_t frame, uint64_t digest)>;
    // The frame whose digest differed and the client's shared line of it.
    using Differs = std::function<void(int32_t frame, const std::string& line)>;

    // A new war: nothing kept, nothing reported.
    void Reset();
    // After a frame of the war ran: every 20th frame, its digest is sent.
    void AfterFrame(const WarObject& war, const Send& send);
    // Message 1014 from the server (the reader at its body).
    void OnDiffers(Sm_r& body, const Differs& differs);

private:
    std::deque<std::pair<int32_t, std::string>> kept_;
    bool reported_ = false;
};
