/*
 * Reads little-endian items from a frame it does not own. Every item read goes through ReadBuff,
 * the one place that checks the bounds and advances the position; the compound reads build on it
 * and put the position back when their body does not fit. Pointers handed out lead into the frame
 * itself, so they last only as long as its buffer.
 */
#include "net/Sm_r.h"

#include <cstring>
#include <type_traits>

#include "app/TransmitterNews.h"

Sm_r::Sm_r(const TCP_MSG_BASE* message)
    : message_(reinterpret_cast<const unsigned char*>(message)),
      length_(message != nullptr ? message->GetLength() : 0u) {}

Sm_r::Sm_r(const void* bytes, std::size_t size)
    : message_(static_cast<const unsigned char*>(bytes)) {
    if (bytes == nullptr || size < TCP_MSG_BASE::kLengthSize) return;
    const unsigned field = TCP_MSG_BASE::At(bytes)->GetLength();
    // The smaller size wins: a field of 10 in a 6-byte buffer gives 6, and a field of 4 gives 4,
    // leaving the last two bytes unread.
    length_ = field < size ? field : static_cast<unsigned>(size);
}

Sm_r::Sm_r(const TransmitterNews& news) : Sm_r(news.GetData(), news.GetLength()) {}

const char* Sm_r::ReadBuff(int n) {
    // The sum is taken in 64 bits so that a large n cannot wrap round and pass the test.
    if (n < 0 || static_cast<unsigned long long>(position_) + static_cast<unsigned>(n) > length_) {
        error_ = true;
        return nullptr;
    }
    const char* at = reinterpret_cast<const char*>(message_) + position_;
    position_ += static_cast<unsigned>(n);
    return at;
}

bool Sm_r::SetReadPosition(unsigned int p) {
    // Moving to the very end is allowed. A refusal does not set the error flag, so callers must
    // test the result.
    if (p > length_) return false;
    position_ = p;
    return true;
}

template <typename T> T Sm_r::ReadLittleEndian() {
    const unsigned char* at = reinterpret_cast<const unsigned char*>(ReadBuff(sizeof(T)));
    if (at == nullptr) return 0;
    using U = std::make_unsigned_t<T>;
    // Assembling single bytes in an unsigned type works at any alignment and on any host byte
    // order: 34 12 gives 0x1234.
    U bits = 0;
    for (unsigned i = 0; i < sizeof(T); ++i)
        bits = static_cast<U>(bits | (static_cast<U>(at[i]) << (8 * i)));
    return static_cast<T>(bits);
}

std::int8_t Sm_r::ReadBuff8() {
    return ReadLittleEndian<std::int8_t>();
}
std::int16_t Sm_r::ReadBuff16() {
    return ReadLittleEndian<std::int16_t>();
}
std::int32_t Sm_r::ReadBuff32() {
    return ReadLittleEndian<std::int32_t>();
}
std::int64_t Sm_r::ReadBuff64() {
    return ReadLittleEndian<std::int64_t>();
}

const char* Sm_r::ReadData(unsigned short& n) {
    n = 0;
    const unsigned start = position_;
    // Without the unsigned cast, a count above 32767 would arrive negative and be refused.
    const auto count = static_cast<std::uint16_t>(ReadBuff16());
    if (error_) return nullptr;
    const char* bytes = ReadBuff(count);
    if (bytes == nullptr) {
        position_ = start; // the item is read whole or not at all
        return nullptr;
    }
    n = count;
    return bytes;
}

std::string Sm_r::ReadString() {
    unsigned short n = 0;
    const char* bytes = ReadData(n);
    if (bytes == nullptr) return {};
    const void* zero = std::memchr(bytes, 0, n);
    const std::size_t size =
        zero != nullptr ? static_cast<std::size_t>(static_cast<const char*>(zero) - bytes) : n;
    // The position is already past the whole item, so bytes after the zero are skipped and the
    // next read starts at the right place.
    return std::string(bytes, size);
}

const TCP_MSG_BASE* Sm_r::ReadTCP_MES_BASE() {
    if (error_) return nullptr;
    const unsigned start = position_;
    const auto length = static_cast<std::uint16_t>(ReadBuff16());
    if (error_) return nullptr;
    if (length < TCP_MSG_BASE::kLengthSize) {
        error_ = true; // a length below its own field cannot describe a frame
        position_ = start;
        return nullptr;
    }
    // The length counts its own two bytes, which are already read: a length of 8 leaves 6 to take.
    if (ReadBuff(length - TCP_MSG_BASE::kLengthSize) == nullptr) {
        position_ = start;
        return nullptr;
    }
    return TCP_MSG_BASE::At(message_ + start);
}
