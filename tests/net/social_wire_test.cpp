// The chat line and online-list records: their bytes on the wire, a reader
// that takes back what the writer wrote, a record cut anywhere refused with
// nothing stored, and a size that is the bytes written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/SocialWire.h"
#include "net/Sm_r.h"
#include "net/Sm_w.h"

namespace {

// The bytes of `record` written after a command header.
template <typename Record> std::vector<unsigned char> BodyOf(const Record& record) {
    Sm_w w(256);
    w.CreateCommand(0);
    EXPECT_TRUE(social_wire::Write(w, record));
    const char* bytes = w.GetBuff()->Bytes();
    return std::vector<unsigned char>(bytes + 4, bytes + w.GetLen());
}

// Reads a record from the first `size` bytes of `body`, into `out`.
template <typename Record> bool ReadCut(const std::vector<unsigned char>& body, size_t size, Record& out) {
    std::vector<unsigned char> frame{0, 0, 0, 0};
    frame.insert(frame.end(), body.begin(), body.begin() + static_cast<std::ptrdiff_t>(size));
    frame[0] = static_cast<unsigned char>(frame.size());
    frame[1] = static_cast<unsigned char>(frame.size() >> 8);
    Sm_r r(frame.data(), frame.size());
    r.SetReadPosition(4);
    return social_wire::Read(r, out);
}

TEST(SocialWire, EachRecordHasItsBytes) {
    EXPECT_EQ(BodyOf(ChatLineEntry{0x01020304, 7, "Al", "hi"}),
              (std::vector<unsigned char>{4, 3, 2, 1, 7, 0, 0, 0, 2, 0, 'A', 'l', 2, 0, 'h', 'i'}));
    EXPECT_EQ(BodyOf(OnlineListHead{40, 1, 2}),
              (std::vector<unsigned char>{40, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0}));
    EXPECT_EQ(BodyOf(OnlineEntry{9, "Bo", 1, 10, 300, 4, 5}),
              (std::vector<unsigned char>{9, 0, 0, 0, 2, 0, 'B', 'o', 1, 0, 0, 0, 10, 0, 0, 0, 0x2C, 1, 0, 0, 4, 0, 0, 0,
                                          5, 0, 0, 0}));
}

TEST(SocialWire, ARecordReadsBackWholeAndACutOneStoresNothing) {
    const ChatLineEntry line{1700000000, 7, "Brenna", "over the ford"};
    const std::vector<unsigned char> lineBytes = BodyOf(line);
    EXPECT_EQ(lineBytes.size(), social_wire::WireSize(line));
    ChatLineEntry readLine;
    ASSERT_TRUE(ReadCut(lineBytes, lineBytes.size(), readLine));
    EXPECT_EQ(std::vector<std::string>({readLine.name, readLine.text}), std::vector<std::string>({line.name, line.text}));
    EXPECT_EQ(readLine.time, line.time);
    EXPECT_EQ(readLine.userId, 7);
    for (size_t size = 0; size < lineBytes.size(); ++size) {
        ChatLineEntry kept{1, 2, "kept", "kept"};
        EXPECT_FALSE(ReadCut(lineBytes, size, kept)) << "cut to " << size;
        EXPECT_EQ(kept.name + kept.text, "keptkept") << "cut to " << size;
        EXPECT_EQ(kept.time + kept.userId, 3) << "cut to " << size;
    }

    const OnlineEntry entry{9, "Aldo", 1, 10, 300, 4, 5};
    const std::vector<unsigned char> entryBytes = BodyOf(entry);
    EXPECT_EQ(entryBytes.size(), social_wire::WireSize(entry));
    OnlineEntry readEntry;
    ASSERT_TRUE(ReadCut(entryBytes, entryBytes.size(), readEntry));
    EXPECT_EQ(readEntry.name, "Aldo");
    EXPECT_EQ((std::vector<int32_t>{readEntry.userId, readEntry.territories, readEntry.state, readEntry.strength,
                                    readEntry.wins, readEntry.losses}),
              (std::vector<int32_t>{9, 1, 10, 300, 4, 5}));
    for (size_t size = 0; size < entryBytes.size(); ++size) {
        OnlineEntry kept{1, "kept"};
        EXPECT_FALSE(ReadCut(entryBytes, size, kept)) << "cut to " << size;
        EXPECT_EQ(kept.userId, 1) << "cut to " << size;
        EXPECT_EQ(kept.name, "kept") << "cut to " << size;
    }
}

TEST(SocialWire, AWriterWithoutRoomSaysSo) {
    const ChatLineEntry line{1, 2, "name", "a line"};
    // A writer keeps one byte to spare: the header and the record exactly is one too few.
    Sm_w small(static_cast<int>(4 + social_wire::WireSize(line)));
    small.CreateCommand(0);
    EXPECT_FALSE(social_wire::Write(small, line));
}

}  // namespace
