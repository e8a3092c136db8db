#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "net/TCP_MSG_BASE.h"

// Builds one outgoing frame in a zero-filled buffer of fixed capacity.
//
// A header operation (CreateTcp, CreateCommand, CreateUser) starts the frame;
// every append then keeps the frame's length field equal to the bytes written.
// An append that would bring the length to the capacity or beyond (or past the
// largest frame) writes nothing and returns 0; a count-prefixed item (string,
// byte block) is written whole or not at all.
class Sm_w {
public:
    explicit Sm_w(int capacity);

    Sm_w(const Sm_w&) = delete;
    Sm_w& operator=(const Sm_w&) = delete;

    // Keep-alive frame: the two bytes 02 00.
    void CreateTcp();
    // Command header: length 4, then the 16-bit command.
    void CreateCommand(unsigned short command);
    // User header: length 8, the 16-bit command, then the 32-bit user field.
    void CreateUser(unsigned short command, unsigned int user);

    int AddBuff(const char* data, unsigned n);
    int WriteBuff8(char value);
    int WriteBuff16(short value);
    int WriteBuff32(int value);
    int WriteBuff64(long long value);
    // 16-bit byte count, then the bytes.
    int WriteData(const char* data, unsigned short n);
    // 16-bit byte count, then the UTF-8 bytes of the text, no terminator. A text
    // of more than 65 535 bytes cannot be described by the count and is refused.
    int WriteString(std::string_view text);
    // Appends a whole finished frame, sized by its own length field.
    int WriteTCP_MES_BASE(const TCP_MSG_BASE* message);

    TCP_MSG_BASE* GetBuff() { return TCP_MSG_BASE::At(buffer_.get()); }
    const TCP_MSG_BASE* GetBuff() const { return TCP_MSG_BASE::At(buffer_.get()); }
    unsigned GetLen() const { return length_; }

private:
    bool Fits(unsigned n) const;
    void Append(const void* data, unsigned n);
    void WriteHeader(unsigned length, unsigned short command);
    template <typename T> int WriteLittleEndian(T value);

    std::unique_ptr<char[]> buffer_;
    unsigned capacity_;
    unsigned length_ = 0;
};
