#pragma once

#include <cstdint>

// The first four bytes of a frame: its 16-bit little-endian total length
// (these two bytes included) followed by its 16-bit little-endian type.
//
// A `TCP_MSG_BASE*` always stands for a whole frame starting at that address,
// whose size is its own length field. The fields are kept as bytes so that a
// pointer into any received byte buffer can be viewed as a frame without
// alignment or byte-order concerns.
struct TCP_MSG_BASE {
    unsigned char length[2];
    unsigned char type[2];

    // Largest frame a 16-bit length field can describe.
    static constexpr unsigned kMaxFrame = 65535;
    // Size of the length field alone (a frame of exactly this length is a keep-alive).
    static constexpr unsigned kLengthSize = 2;
    // Size of the length and type fields.
    static constexpr unsigned kHeaderSize = 4;

    std::uint16_t GetLength() const {
        return static_cast<std::uint16_t>(length[0] | (length[1] << 8));
    }
    std::uint16_t GetType() const { return static_cast<std::uint16_t>(type[0] | (type[1] << 8)); }
    void SetLength(std::uint16_t value) {
        length[0] = static_cast<unsigned char>(value & 0xFF);
        length[1] = static_cast<unsigned char>(value >> 8);
    }
    void SetType(std::uint16_t value) {
        type[0] = static_cast<unsigned char>(value & 0xFF);
        type[1] = static_cast<unsigned char>(value >> 8);
    }

    const char* Bytes() const { return reinterpret_cast<const char*>(this); }
    char* Bytes() { return reinterpret_cast<char*>(this); }

    static const TCP_MSG_BASE* At(const void* bytes) {
        return static_cast<const TCP_MSG_BASE*>(bytes);
    }
    static TCP_MSG_BASE* At(void* bytes) { return static_cast<TCP_MSG_BASE*>(bytes); }
};

static_assert(sizeof(TCP_MSG_BASE) == TCP_MSG_BASE::kHeaderSize);
static_assert(alignof(TCP_MSG_BASE) == 1);
