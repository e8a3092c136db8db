/*
 * Builds the JSON text by appending to text_ in call order, with needComma_ as the only state
 * between calls. Separate runs before each value or opening bracket and writes a comma when one is
 * due. Opening brackets and keys clear the flag and closing brackets set it, so one flag serves
 * any nesting depth.
 */
#include "war/session/WarJson.h"

#include <cstdio>

void WarJson::Separate() {
    if (needComma_) text_ += ',';
    needComma_ = true;
}

WarJson& WarJson::BeginObject() {
    Separate();
    text_ += '{';
    needComma_ = false;
    return *this;
}

WarJson& WarJson::EndObject() {
    text_ += '}';
    needComma_ = true;
    return *this;
}

WarJson& WarJson::BeginArray() {
    Separate();
    text_ += '[';
    needComma_ = false;
    return *this;
}

WarJson& WarJson::EndArray() {
    text_ += ']';
    needComma_ = true;
    return *this;
}

// String places the comma before the key; clearing the flag then keeps one out after the colon.
// Key("a").Int(1).Key("b").Int(2) gives "a":1,"b":2.
WarJson& WarJson::Key(std::string_view key) {
    String(key);
    text_ += ':';
    needComma_ = false;
    return *this;
}

WarJson& WarJson::Int(int64_t value) {
    Separate();
    text_ += std::to_string(value);
    return *this;
}

WarJson& WarJson::Float(float value) {
    Separate();
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    text_ += buffer;
    return *this;
}

WarJson& WarJson::String(std::string_view bytes) {
    Separate();
    text_ += '"';
    for (char c : bytes) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control bytes
        // without this cast.
        auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            text_ += '\\';
            text_ += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            text_ += escape;
        } else {
            text_ += c;
        }
    }
    text_ += '"';
    return *this;
}

WarJson& WarJson::Null() {
    Separate();
    text_ += "null";
    return *this;
}

WarJson& WarJson::Pair(int64_t a, int64_t b) { return BeginArray().Int(a).Int(b).EndArray(); }
