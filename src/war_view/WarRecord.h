#pragma once
// One record the war posted on the bus (frame event, battle record or world
// notice), read safely: a run of int32 words, its code, its size in bytes,
// then its fields. Reads stop at the record's end, which is the smaller of
// its size field and the bytes that came with it, so a short or lying record
// yields nothing past what it holds.
#include <cstddef>
#include <cstdint>
#include <string>

class TransmitterNews;

class WarRecord {
public:
    explicit WarRecord(const TransmitterNews& news);
    WarRecord(const char* bytes, std::size_t length);

    // The record's code (its first word), or -1 when it has none.
    std::int32_t Code() const { return code_; }
    // Word `index` (0 is the code, 1 the size, 2 the first field); false,
    // with `out` untouched, past the record's end.
    bool Word(std::size_t index, std::int32_t& out) const;
    // Field `index` (0 is the first after the size), or `fallback`.
    std::int32_t Field(std::size_t index, std::int32_t fallback = 0) const;
    bool HasField(std::size_t index) const;
    // The text starting at byte `offset`: up to its first zero byte or the
    // record's end, whichever comes first.
    std::string Text(std::size_t offset) const;
    std::size_t Size() const { return size_; }

private:
    const char* bytes_;
    std::size_t size_ = 0;
    std::int32_t code_ = -1;
};
