#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "net/TCP_MSG_BASE.h"

class TransmitterNews;

// Reads the items of one received frame in order.
//
// The reader never reads outside the frame: a read that would pass the end
// sets the error flag (which stays set), leaves the position where it was and
// yields 0, an empty string or a null pointer. Handlers test EndIsErr() after
// their last read and ignore the message when it is set.
class Sm_r {
public:
    // Reads the frame at `message`, sized by its own length field. The caller
    // guarantees that that many bytes are readable.
    explicit Sm_r(const TCP_MSG_BASE* message);
    // Reads a frame held in a buffer of `size` bytes: the frame's length field is
    // trusted only as far as the buffer goes (a buffer of fewer than two bytes
    // reads as an empty frame).
    Sm_r(const void* bytes, std::size_t size);
    // Reads the frame carried by a bus event 101, bounded by its payload.
    explicit Sm_r(const TransmitterNews& news);

    // Pointer to the next n bytes, or null (error flag set) when they pass the end.
    const char* ReadBuff(int n);
    // Moves to offset p when p is at most the length; false otherwise.
    bool SetReadPosition(unsigned int p);

    std::int8_t ReadBuff8();
    std::int16_t ReadBuff16();
    std::int32_t ReadBuff32();
    std::int64_t ReadBuff64();
    // Reads a 16-bit count into n, then n bytes. On failure n is 0 and the
    // result is null.
    const char* ReadData(unsigned short& n);
    // Reads a string item; the text ends early at its first zero byte.
    std::string ReadString();
    // Reads a whole frame embedded at the position (its own length L at least 2,
    // then L - 2 more bytes); null when it does not fit or the flag is set.
    const TCP_MSG_BASE* ReadTCP_MES_BASE();

    bool EndIsErr() const { return error_; }
    // Sets the error flag for a value read whole that no message may hold
    // (a negative count): the message is then ignored like a cut one.
    void MarkMalformed() { error_ = true; }
    unsigned GetPosition() const { return position_; }
    unsigned GetLength() const { return length_; }

private:
    template <typename T> T ReadLittleEndian();

    const unsigned char* message_;
    unsigned position_ = 0;
    unsigned length_ = 0;
    bool error_ = false;
};
