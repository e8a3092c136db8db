#pragma once

#include <cstring>
#include <memory>

#include "net/TCP_MSG_BASE.h"

// Cuts a received byte stream into frames. Bytes are received straight into
// the free space at the end of one 65 535-byte buffer; Commit hands over every
// whole frame and moves what is left (an incomplete frame, or a lone length
// byte) to the start of the buffer, so that it always begins at a frame
// boundary. Since no frame is longer than the buffer, a stream of valid frames
// never overflows it.
class FrameAssembly {
public:
    enum class Result {
        Ok,
        BadLength, // a length field below 2 cannot describe a frame
        Overflow,  // more bytes committed than the free space holds
    };

    static constexpr unsigned kCapacity = TCP_MSG_BASE::kMaxFrame;

    FrameAssembly() : buffer_(std::make_unique<char[]>(kCapacity)) {}

    char* FreeSpace() { return buffer_.get() + pending_; }
    unsigned FreeSize() const { return kCapacity - pending_; }
    unsigned Pending() const { return pending_; }
    void Clear() { pending_ = 0; }

    // Takes `n` bytes just written into FreeSpace(). Calls onFrame(bytes, length)
    // for every whole frame in order; keep-alive frames (length 2) are dropped.
    // On BadLength the frames before the bad one have been handed over and the
    // buffer is cleared.
    template <typename OnFrame> Result Commit(unsigned n, OnFrame&& onFrame) {
        if (n > FreeSize()) return Result::Overflow;
        pending_ += n;
        unsigned start = 0;
        while (pending_ - start >= TCP_MSG_BASE::kLengthSize) {
            const unsigned length = TCP_MSG_BASE::At(buffer_.get() + start)->GetLength();
            if (length < TCP_MSG_BASE::kLengthSize) {
                pending_ = 0;
                return Result::BadLength;
            }
            if (length > pending_ - start) break;
            if (length != TCP_MSG_BASE::kLengthSize) onFrame(buffer_.get() + start, length);
            start += length;
        }
        pending_ -= start;
        if (start > 0 && pending_ > 0) std::memmove(buffer_.get(), buffer_.get() + start, pending_);
        return Result::Ok;
    }

    // Copies `n` bytes in (at most the free space) and commits them.
    template <typename OnFrame> Result Append(const char* data, unsigned n, OnFrame&& onFrame) {
        if (n > FreeSize()) return Result::Overflow;
        if (n > 0) std::memcpy(FreeSpace(), data, n);
        return Commit(n, onFrame);
    }

private:
    std::unique_ptr<char[]> buffer_;
    unsigned pending_ = 0;
};
