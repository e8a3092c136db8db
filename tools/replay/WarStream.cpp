/*
 * Walks the length-prefixed frames of a byte buffer in place; ReadWarStream builds on
 * VisitWarStream and adds a reader for each frame.
 */
#include "WarStream.h"

#include "net/Sm_r.h"
#include "net/TCP_MSG_BASE.h"

WarStreamResult VisitWarStream(const char* bytes, size_t size, const WarFrameVisitor& visit) {
    size_t offset = 0;
    while (offset < size) {
        size_t remaining = size - offset;
        if (remaining < TCP_MSG_BASE::kLengthSize)
            return {false, "stream cut inside a frame's length field", offset};
        const TCP_MSG_BASE* frame = TCP_MSG_BASE::At(bytes + offset);
        const size_t length = frame->GetLength();
        // A length of 0 would never move offset and loop for ever, and 1 would land inside the
        // length field.
        if (length < TCP_MSG_BASE::kLengthSize)
            return {false, "frame length field of " + std::to_string(length), offset};
        // Checked before the visit, so a visitor gets only frames that lie wholly inside the
        // buffer.
        if (length > remaining) return {false, "stream cut inside a frame", offset};
        if (length >= TCP_MSG_BASE::kHeaderSize) visit(*frame);
        offset += length;
    }
    return {true, "", offset};
}

WarStreamResult ReadWarStream(const char* bytes, size_t size, const WarFrameHandler& handle) {
    return VisitWarStream(bytes, size, [&handle](const TCP_MSG_BASE& frame) {
        Sm_r reader(&frame);
        reader.SetReadPosition(TCP_MSG_BASE::kHeaderSize);
        handle(frame.GetType(), reader);
    });
}
