/*
 * Defines the field order of the chat and online-list records. Each record has one field list, and
 * its Read, Write and, where present, WireSize overloads all pass that list to the wire helpers,
 * so reading, writing and sizing cannot drift apart.
 */
#include "net/SocialWire.h"

#include "net/WireFields.h"

namespace {

// Both parameters are generic so that one list serves a mutable record when reading and a const
// one when writing or sizing.
constexpr auto kChatLineFields = [](auto& wire, auto& line) {
    wire.Int32(line.time);
    wire.Int32(line.userId);
    wire.String(line.name);
    wire.String(line.text);
};

constexpr auto kOnlineHeadFields = [](auto& wire, auto& head) {
    wire.Int32(head.total);
    wire.Int32(head.page);
    wire.Int32(head.count);
};

// The order of calls is the wire layout; changing it requires the same change at both ends.
constexpr auto kOnlineEntryFields = [](auto& wire, auto& entry) {
    wire.Int32(entry.userId);
    wire.String(entry.name);
    wire.Int32(entry.territories);
    wire.Int32(entry.state);
    wire.Int32(entry.strength);
    wire.Int32(entry.wins);
    wire.Int32(entry.losses);
};

}  // namespace

namespace social_wire {

bool Read(Sm_r& reader, ChatLineEntry& out) { return wire::ReadRecord(reader, out, kChatLineFields); }
bool Read(Sm_r& reader, OnlineListHead& out) { return wire::ReadRecord(reader, out, kOnlineHeadFields); }
bool Read(Sm_r& reader, OnlineEntry& out) { return wire::ReadRecord(reader, out, kOnlineEntryFields); }
bool Write(Sm_w& writer, const ChatLineEntry& in) { return wire::WriteRecord(writer, in, kChatLineFields); }
bool Write(Sm_w& writer, const OnlineListHead& in) { return wire::WriteRecord(writer, in, kOnlineHeadFields); }
bool Write(Sm_w& writer, const OnlineEntry& in) { return wire::WriteRecord(writer, in, kOnlineEntryFields); }
// Sizes are taken per entry because the strings vary in length.
std::size_t WireSize(const ChatLineEntry& in) { return wire::RecordSize(in, kChatLineFields); }
std::size_t WireSize(const OnlineEntry& in) { return wire::RecordSize(in, kOnlineEntryFields); }

}  // namespace social_wire
