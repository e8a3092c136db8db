#pragma once
// Frames built byte by byte for tests, so that a frame can also
// be cut short anywhere.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One server frame: 16-bit length, 16-bit type, body.
class Frame {
public:
    explicit Frame(unsigned short type);
    Frame& I32(int value);
    Frame& U16(unsigned short value);
    Frame& Str(const std::string& text);
    // The whole frame, or its first `size` bytes with the length field saying so.
    std::vector<uint8_t> Bytes() const;
    std::vector<uint8_t> Cut(size_t size) const;
    size_t Size() const { return bytes_.size(); }

private:
    std::vector<uint8_t> bytes_;
};
