#pragma once
// The chat and online-list messages on the wire, defined once for the client
// and the reference server: a chat line (103, and each line of the history
// 102) and an online-list entry (104). Readers store whole entries only: a
// read that passes the end of the frame makes them return false and leaves
// the entry to be dropped; writers return false when the writer had no room
// left for every field.
#include <cstddef>
#include <cstdint>
#include <string>

class Sm_r;
class Sm_w;

// One chat line: in message 103 after its channel, in the history 102 after
// the channel and the count.
struct ChatLineEntry {
    int32_t time = 0;  // seconds since 1970, UTC
    int32_t userId = 0;
    std::string name;
    std::string text;
};

// The head of the online list 104, before its `count` entries.
struct OnlineListHead {
    int32_t total = 0;  // players online
    int32_t page = 0;
    int32_t count = 0;
};

// One player of the online list.
struct OnlineEntry {
    int32_t userId = 0;
    std::string name;
    int32_t territories = 0;
    int32_t state = 0;  // free to invite, or at war
    int32_t strength = 0;
    int32_t wins = 0;
    int32_t losses = 0;
};

namespace social_wire {

bool Read(Sm_r& reader, ChatLineEntry& out);
bool Read(Sm_r& reader, OnlineListHead& out);
bool Read(Sm_r& reader, OnlineEntry& out);
bool Write(Sm_w& writer, const ChatLineEntry& in);
bool Write(Sm_w& writer, const OnlineListHead& in);
bool Write(Sm_w& writer, const OnlineEntry& in);
// Bytes an entry takes on the wire.
std::size_t WireSize(const ChatLineEntry& in);
std::size_t WireSize(const OnlineEntry& in);

}  // namespace social_wire
