/*
 * Appends fields in little-endian order and returns the frame as a copy. The stored length stays
 * zero while the frame grows; Cut writes the real one into each copy, so a frame can be extended
 * or cut repeatedly.
 */
#include "Frame.h"

#include <algorithm>

Frame::Frame(unsigned short type) {
    bytes_ = {0, 0};
    U16(type);
}

Frame& Frame::I32(int value) {
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
}

Frame& Frame::U16(unsigned short value) {
    bytes_.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes_.push_back(static_cast<uint8_t>(value >> 8));
    return *this;
}

Frame& Frame::Str(const std::string& text) {
    // The length prefix has 16 bits, so text must stay within 65535 bytes.
    U16(static_cast<unsigned short>(text.size()));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
}

std::vector<uint8_t> Frame::Bytes() const {
    return Cut(bytes_.size());
}

std::vector<uint8_t> Frame::Cut(size_t size) const {
    std::vector<uint8_t> out(bytes_.begin(),
                             bytes_.begin() + static_cast<long>(std::min(size, bytes_.size())));
    // An 8-byte frame cut to 6 starts with 06 00; a cut below two bytes has no room for the
    // length.
    if (out.size() >= 2) {
        out[0] = static_cast<uint8_t>(out.size() & 0xFF);
        out[1] = static_cast<uint8_t>(out.size() >> 8);
    }
    return out;
}
