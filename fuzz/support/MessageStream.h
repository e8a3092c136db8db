#pragma once
// The input of the fuzz targets of the client's message handlers: a stream
// of frames, each sized by its own 16-bit length field (at least 3, cut at
// the end of the input), whose third byte picks one of `count` message types
// from `first`, so that every frame reaches a handler. `take(type, reader)`
// gets each frame with its reader placed after that header.
#include <cstddef>
#include <cstdint>

#include "net/Sm_r.h"

namespace fuzz_support {

template <class Take>
void ForEachMessage(const uint8_t* data, size_t size, unsigned short first, unsigned short count, Take take) {
    size_t offset = 0;
    while (offset + 3 <= size) {
        size_t length = data[offset] | (data[offset + 1] << 8);
        if (length < 3) length = 3;
        if (length > size - offset) length = size - offset;
        const auto type = static_cast<unsigned short>(first + data[offset + 2] % count);
        Sm_r reader(data + offset, length);
        if (reader.SetReadPosition(3)) take(type, reader);
        offset += length;
    }
}

} // namespace fuzz_support
