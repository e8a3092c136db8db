#include "WarStream.h"

#include "net/Sm_r.h"
#include "net/TCP_MSG_BASE.h"

WarStreamResult ReadWarStream(const char* bytes, size_t size, const WarFrameHandler& handle) {
    size_t offset = 0;
    while (offset < size) {
        size_t remaining = size - offset;
        if (remaining < TCP_MSG_BASE::kLengthSize)
            return {false, "stream cut inside a frame's length field", offset};
        const auto* frame = reinterpret_cast<const unsigned char*>(bytes + offset);
        size_t length = static_cast<size_t>(frame[0] | (frame[1] << 8));
        if (length < TCP_MSG_BASE::kLengthSize)
            return {false, "frame length field of " + std::to_string(length), offset};
        if (length > remaining) return {false, "stream cut inside a frame", offset};
        if (length >= TCP_MSG_BASE::kHeaderSize) {
            Sm_r reader(bytes + offset, length);
            reader.SetReadPosition(TCP_MSG_BASE::kLengthSize);
            int32_t type = static_cast<uint16_t>(reader.ReadBuff16());
            handle(type, reader);
        }
        offset += length;
    }
    return {true, "", offset};
}
