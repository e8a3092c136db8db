// A record the war posted on the event bus for the views (frame events under
// bus code 1000103): a run of int32 values, its code, its size in bytes, then
// its fields. Reads never run past the payload.
#pragma once

#include <cstddef>
#include <cstdint>

class TransmitterNews;

class WarBusRecord {
public:
    explicit WarBusRecord(const TransmitterNews& news);

    // The record's code, or 0 for a payload too short to hold one.
    int32_t Code() const { return Word(0, 0); }
    // Field i (0 is the first after the size), or `fallback` past the payload.
    int32_t Field(size_t i, int32_t fallback = 0) const { return Word(2 + i, fallback); }

private:
    int32_t Word(size_t i, int32_t fallback) const;

    const char* data_;
    size_t length_;
};
