#pragma once
// One event of the in-process bus and the first-in first-out list that holds
// events between the moment they are posted and the next main-loop frame.

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

// One event: a numeric code and a private copy of its payload bytes.
class TransmitterNews {
public:
    // The payload is `length` bytes copied from `data`, or `length` zero bytes
    // when `data` is null.
    TransmitterNews(unsigned code, const char* data, unsigned length);

    // Makes this event hold a new code and payload, as the constructor would.
    void Assign(unsigned code, const char* data, unsigned length);

    unsigned GetCode() const { return code_; }
    // The payload bytes; valid as long as this event lives.
    const char* GetData() const { return IsInline() ? inline_.data() : heap_.data(); }
    unsigned GetLength() const { return length_; }

    // Reads a payload that carries one 32-bit number (little-endian, as posted
    // by ListTransmitter::AddNewsNumber). False, with `out` untouched, when the
    // payload is shorter than 4 bytes.
    bool ReadNumber(int32_t& out) const;

private:
    // Most events are a few words: their bytes live inside the event, so
    // posting one costs no allocation beyond the list node.
    static constexpr unsigned kInlineBytes = 64;

    bool IsInline() const { return length_ <= kInlineBytes; }
    char* MutableData() { return IsInline() ? inline_.data() : heap_.data(); }

    unsigned code_;
    unsigned length_;
    std::array<char, kInlineBytes> inline_{};
    std::vector<char> heap_;  // the bytes of a payload longer than kInlineBytes
};

// Events in posting order. Posting and taking never move queued events.
class ListTransmitter {
public:
    // Appends an event holding a copy of `length` bytes from `data` (zero bytes
    // when `data` is null).
    void AddNews(unsigned code, const char* data = nullptr, unsigned length = 0);

    // Appends an event whose payload is the 4 little-endian bytes of `value`.
    void AddNewsNumber(unsigned code, int32_t value);

    // Moves every queued event to the end of `out`, oldest first; the list is
    // empty afterwards. Leaves `out` unchanged when nothing is queued.
    void CreateReadList(std::list<TransmitterNews>& out);

    // Takes back the events of a batch that has been handled (`done` is empty
    // afterwards): later posts reuse them, so a steady stream of events
    // allocates nothing once the first batches have come back.
    void Recycle(std::list<TransmitterNews>& done);

    bool IsEmpty() const { return news_.empty(); }

private:
    // Events kept for reuse beyond this many are freed.
    static constexpr std::size_t kMaxSpare = 4096;

    std::list<TransmitterNews> news_;
    std::list<TransmitterNews> spare_;
};
