// A small writer of compact JSON: no spaces, integers as integers, floats by
// %.9g of their value widened to double, strings as their bytes with quote,
// backslash and control bytes escaped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class WarJson {
public:
    // Keys and values are written in call order; commas are placed by the writer.
    WarJson& BeginObject();
    WarJson& EndObject();
    WarJson& BeginArray();
    WarJson& EndArray();
    WarJson& Key(std::string_view key);
    WarJson& Int(int64_t value);
    WarJson& Float(float value);
    WarJson& String(std::string_view bytes);
    WarJson& Null();
    // [a,b] in one call, for the many pairs of the dump.
    WarJson& Pair(int64_t a, int64_t b);

    const std::string& Text() const { return text_; }

private:
    void Separate();

    std::string text_;
    bool needComma_ = false;
};
