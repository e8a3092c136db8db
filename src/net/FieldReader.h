#pragma once
// Reads that store their value only when the read succeeded: the first read
// past the end of the message fails, and so does every read after it, so a
// handler written as a chain of `&&` stops at the first missing field and
// keeps what it read before. A count read from the message bounds a loop
// whose every pass reads at least one field, so no loop outlives the message.
#include <cstdint>
#include <string>

#include "net/Sm_r.h"

class FieldReader {
public:
    explicit FieldReader(Sm_r& reader) : reader_(&reader) {}

    bool Int(int& out) { return Store(reader_->ReadBuff32(), out); }
    // A 16-bit field read as unsigned (hero ids travel so).
    bool U16(int& out) { return Store(static_cast<unsigned short>(reader_->ReadBuff16()), out); }
    bool Byte(int& out) { return Store(static_cast<unsigned char>(reader_->ReadBuff8()), out); }
    bool Text(std::string& out) {
        std::string value = reader_->ReadString();
        if (reader_->EndIsErr()) return false;
        out = std::move(value);
        return true;
    }
    // False once any read failed.
    bool Ok() const { return !reader_->EndIsErr(); }
    Sm_r& Reader() { return *reader_; }

private:
    template <class T> bool Store(T value, int& out) {
        if (reader_->EndIsErr()) return false;
        out = static_cast<int>(value);
        return true;
    }

    Sm_r* reader_;
};
