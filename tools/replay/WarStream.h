// A recorded stream of server frames, byte for byte as they travel: 16-bit
// little-endian length (header included), 16-bit type, body.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class Sm_r;
struct TCP_MSG_BASE;

struct WarStreamResult {
    bool ok = true;
    std::string error;  // why the stream stopped early
    size_t offset = 0;  // where it stopped
};

// Hands every whole frame to `handle` with a reader standing at its body.
// Keep-alive frames (length 2) are skipped, and so is a frame too short to
// hold a type (length 3). Stops with an error at a length field of 0 or 1 or
// at a frame cut by the end of the stream.
using WarFrameHandler = std::function<void(int32_t type, Sm_r& body)>;
WarStreamResult ReadWarStream(const char* bytes, size_t size, const WarFrameHandler& handle);

// The same walk, handing each whole frame over as it stands (its length
// field, type and body), for a caller that keeps or forwards the bytes.
using WarFrameVisitor = std::function<void(const TCP_MSG_BASE& frame)>;
WarStreamResult VisitWarStream(const char* bytes, size_t size, const WarFrameVisitor& visit);
