/*
 * Settles a record's size once, in the constructor, so that Word and Text need only compare with
 * size_ before they touch the bytes. Field and HasField go through Word, two words further on. The
 * bytes are not copied, so the buffer must outlive the record.
 */
#include "war_view/WarRecord.h"

#include <algorithm>
#include <cstring>

#include "app/TransmitterNews.h"

WarRecord::WarRecord(const TransmitterNews& news) : WarRecord(news.GetData(), news.GetLength()) {}

WarRecord::WarRecord(const char* bytes, std::size_t length) : bytes_(bytes) {
    constexpr std::size_t kWord = sizeof(std::int32_t);
    if (!bytes || length < 2 * kWord) {
        // Without its size field a record has only its code, if that.
        size_ = bytes && length >= kWord ? kWord : 0;
    } else {
        std::int32_t declared = 0;
        std::memcpy(&declared, bytes + kWord, kWord);
        // A negative size becomes 0 and is then raised to one word, which keeps the code readable.
        // With 12 bytes at hand, a declared 100 gives 12, 8 gives 8 and -5 gives 4.
        size_ = declared < 0 ? 0 : std::min(static_cast<std::size_t>(declared), length);
        size_ = std::max(size_, kWord);
    }
    Word(0, code_);
}

bool WarRecord::Word(std::size_t index, std::int32_t& out) const {
    const std::size_t at = index * sizeof(std::int32_t);
    if (at + sizeof(std::int32_t) > size_) return false;
    std::memcpy(&out, bytes_ + at, sizeof(std::int32_t));
    return true;
}

bool WarRecord::HasField(std::size_t index) const {
    std::int32_t ignored = 0;
    return Word(index + 2, ignored);
}

std::int32_t WarRecord::Field(std::size_t index, std::int32_t fallback) const {
    std::int32_t value = fallback;
    Word(index + 2, value);
    return value;
}

std::string WarRecord::Text(std::size_t offset) const {
    if (offset >= size_) return {};
    const char* start = bytes_ + offset;
    const void* zero = std::memchr(start, 0, size_ - offset);
    const std::size_t length = zero ? static_cast<const char*>(zero) - start : size_ - offset;
    return std::string(start, length);
}
