/*
 * Builds a frame front to back. A Create call must come first, since it sets the starting length;
 * the writes then append behind it. Each write asks Fits before Append copies anything, and Append
 * updates length_ and the frame's length field together, so the buffer holds a consistent frame
 * after every call, including a refused one.
 */
#include "net/Sm_w.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace {
// The storage always holds the longest header, so that a header written into
// an undersized writer stays inside its buffer.
constexpr unsigned kLongestHeader = 8;
} // namespace

Sm_w::Sm_w(int capacity) : capacity_(capacity > 0 ? static_cast<unsigned>(capacity) : 0u) {
    const unsigned storage = std::max(capacity_, kLongestHeader);
    buffer_ = std::make_unique<char[]>(storage); // value-initialised: zero-filled
}

void Sm_w::WriteHeader(unsigned length, unsigned short command) {
    // Calling a Create method again restarts the frame, because later appends overwrite whatever
    // followed the header.
    length_ = length;
    GetBuff()->SetLength(static_cast<std::uint16_t>(length));
    // The keep-alive frame has only a length, so no type is written into it.
    if (length >= TCP_MSG_BASE::kHeaderSize) GetBuff()->SetType(command);
}

void Sm_w::CreateTcp() {
    WriteHeader(TCP_MSG_BASE::kLengthSize, 0);
}

void Sm_w::CreateCommand(unsigned short command) {
    WriteHeader(TCP_MSG_BASE::kHeaderSize, command);
}

// Headers do not test the capacity; the storage always holds the longest one.
void Sm_w::CreateUser(unsigned short command, unsigned int user) {
    WriteHeader(kLongestHeader, command);
    // The user field takes bytes 4 to 7, lowest byte first.
    for (unsigned i = 0; i < 4; ++i)
        buffer_[4 + i] = static_cast<char>((user >> (8 * i)) & 0xFF);
}

bool Sm_w::Fits(unsigned n) const {
    const unsigned long long after = static_cast<unsigned long long>(length_) + n;
    // The capacity itself is out of reach: with capacity 12 and a 4-byte header, 7 more bytes fit
    // but 8 do not.
    return after < capacity_ && after <= TCP_MSG_BASE::kMaxFrame;
}

void Sm_w::Append(const void* data, unsigned n) {
    // Append makes no check of its own; callers must have passed Fits for all n bytes.
    if (n > 0) std::memcpy(buffer_.get() + length_, data, n);
    length_ += n;
    GetBuff()->SetLength(static_cast<std::uint16_t>(length_));
}

int Sm_w::AddBuff(const char* data, unsigned n) {
    if (!Fits(n) || (n > 0 && data == nullptr)) return 0;
    Append(data, n);
    return 1;
}

template <typename T> int Sm_w::WriteLittleEndian(T value) {
    using U = std::make_unsigned_t<T>;
    // Shifting the unsigned form gives the same bytes for negative values on any host.
    const U bits = static_cast<U>(value);
    char bytes[sizeof(T)];
    for (unsigned i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    return AddBuff(bytes, sizeof(T));
}

int Sm_w::WriteBuff8(char value) {
    return WriteLittleEndian<std::int8_t>(static_cast<std::int8_t>(value));
}
int Sm_w::WriteBuff16(short value) {
    return WriteLittleEndian<std::int16_t>(value);
}
int Sm_w::WriteBuff32(int value) {
    return WriteLittleEndian<std::int32_t>(value);
}
int Sm_w::WriteBuff64(long long value) {
    return WriteLittleEndian<std::int64_t>(value);
}

int Sm_w::WriteData(const char* data, unsigned short n) {
    // Count and bytes are tested as one, so a refused item never leaves a count without its body.
    if (!Fits(2u + n) || (n > 0 && data == nullptr)) return 0;
    const char count[2] = {static_cast<char>(n & 0xFF), static_cast<char>(n >> 8)};
    Append(count, 2);
    Append(data, n);
    return 1;
}

int Sm_w::WriteString(std::string_view text) {
    // The cast below would otherwise wrap, turning 65536 bytes into a count of 0.
    if (text.size() > 0xFFFF) return 0;
    return WriteData(text.data(), static_cast<unsigned short>(text.size()));
}

int Sm_w::WriteTCP_MES_BASE(const TCP_MSG_BASE* message) {
    if (message == nullptr) return 0;
    return AddBuff(message->Bytes(), message->GetLength());
}
