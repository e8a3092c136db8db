// Byte layout of the message writer and bounds of the message reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/Sm_r.h"
#include "net/Sm_w.h"

namespace {

// Builds frames with Sm_w and compares them with hand-written bytes, then gives frames to Sm_r and
// checks the values, the read position and the error flag. A frame opens with a little-endian
// 16-bit length that counts itself, normally followed by a 16-bit type, an optional 32-bit user
// field and the items. Strings and byte blocks carry a 16-bit count in front of their bytes. The
// reader tests use both written frames and raw arrays, the latter where a length or count must be
// wrong. Each test makes its own writers and readers, so nothing carries over between tests.
std::vector<unsigned char> BytesOf(const Sm_w& w) {
    const auto* p = reinterpret_cast<const unsigned char*>(w.GetBuff());
    return {p, p + w.GetLen()};
}

using Bytes = std::vector<unsigned char>;

TEST(SmW, HeaderFormsAndItemsAreLittleEndianAndByteExact) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table must stay without captures.
        void (*build)(Sm_w&);
        Bytes expected;
    };
    const Case cases[] = {
        {"command header then int32",
         [](Sm_w& w) {
             // The four header bytes plus four for the int32 give the 0x08 in the length field, so
             // the length has to follow each append.
             w.CreateCommand(10);
             w.WriteBuff32(30);
         },
         {0x08, 0x00, 0x0A, 0x00, 0x1E, 0x00, 0x00, 0x00}},
        {"user header then string abc",
         [](Sm_w& w) {
             // The user header takes eight bytes; with a two-byte count and three letters the
             // length is 13, or 0x0D.
             w.CreateUser(113, 0);
             w.WriteString("abc");
         },
         {0x0D, 0x00, 0x71, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x61, 0x62, 0x63}},
        {"keep-alive", [](Sm_w& w) { w.CreateTcp(); }, {0x02, 0x00}},
        {"empty string writes only its count",
         [](Sm_w& w) {
             w.CreateCommand(1);
             w.WriteString("");
         },
         {0x06, 0x00, 0x01, 0x00, 0x00, 0x00}},
        {"user field is little-endian",
         [](Sm_w& w) { w.CreateUser(0x1234, 0xA1B2C3D4u); },
         {0x08, 0x00, 0x34, 0x12, 0xD4, 0xC3, 0xB2, 0xA1}},
        {"negative 8, 16 and 64-bit values are two's complement",
         [](Sm_w& w) {
             w.CreateCommand(2);
             w.WriteBuff8(-1);
             w.WriteBuff16(-2);
             // The sum is 4 + 1 + 2 + 8 = 15, or 0x0F. Low bytes go first, so -2 becomes FE FF and
             // -3 becomes FD followed by seven FF.
             w.WriteBuff64(-3);
         },
         {0x0F, 0x00, 0x02, 0x00, 0xFF, 0xFE, 0xFF, 0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
          0xFF}},
        {"byte block",
         [](Sm_w& w) {
             w.CreateCommand(3);
             // The size is passed separately because the block holds a zero byte, which would end
             // it early if it were treated as C text.
             w.WriteData("\x01\x00\x02", 3);
         },
         {0x09, 0x00, 0x03, 0x00, 0x03, 0x00, 0x01, 0x00, 0x02}},
        {"UTF-8 text is counted in bytes",
         [](Sm_w& w) {
             w.CreateCommand(4);
             w.WriteString("\xC3\xA9");
         },
         {0x08, 0x00, 0x04, 0x00, 0x02, 0x00, 0xC3, 0xA9}},
    };
    for (const Case& c : cases) {
        Sm_w w(256);
        c.build(w);
        EXPECT_EQ(BytesOf(w), c.expected) << c.name;
    }
}

// A write is accepted only if the new length is strictly less than the capacity of 8: 4 + 2 = 6
// and 6 + 1 = 7 pass, while 7 + 1 = 8 is refused.
TEST(SmW, LengthMustStayBelowCapacity) {
    Sm_w w(8);
    w.CreateCommand(1);
    EXPECT_EQ(w.WriteBuff16(7), 1);
    EXPECT_EQ(w.GetLen(), 6u);
    EXPECT_EQ(w.WriteBuff8(1), 1);
    EXPECT_EQ(w.GetLen(), 7u);
    EXPECT_EQ(w.WriteBuff8(1), 0);
    EXPECT_EQ(w.GetLen(), 7u);
    // The length field inside the buffer must agree with GetLen, also after a refused write.
    EXPECT_EQ(w.GetBuff()->GetLength(), 7u);
}

TEST(SmW, CountedItemsAreWrittenWholeOrNotAtAll) {
    // Room for the count (4 + 2 < 9) but not for the bytes as well.
    Sm_w w(9);
    w.CreateCommand(1);
    EXPECT_EQ(w.WriteString("abc"), 0);
    EXPECT_EQ(w.WriteData("xyz", 3), 0);
    // Still just the header: a count left behind without its bytes would make a reader take
    // whatever came next as the text.
    EXPECT_EQ(w.GetLen(), 4u);
    // Two letters need 4 + 2 + 2 = 8, which is below 9, so the earlier refusals have not spoiled
    // the writer.
    EXPECT_EQ(w.WriteString("ab"), 1);
    EXPECT_EQ(w.GetLen(), 8u);
}

TEST(SmW, RefusesTextLongerThanItsCountCanSay) {
    // The capacity has room for the 4 + 2 + 65536 = 65542 bytes, so it is not what refuses the
    // text. A 16-bit count ends at 65535 and would wrap to 0 here.
    Sm_w w(70000);
    w.CreateCommand(1);
    EXPECT_EQ(w.WriteString(std::string(65536, 'x')), 0);
    EXPECT_EQ(w.GetLen(), 4u);
}

// The 16-bit length field caps a frame at 65535 bytes whatever the capacity. After the block the
// length is 65004; 600 more would make 65604, while 531 more lands exactly on the limit.
TEST(SmW, NeverGrowsPastTheLargestFrame) {
    Sm_w w(100000);
    w.CreateCommand(1);
    std::string block(65000, 'x');
    EXPECT_EQ(w.AddBuff(block.data(), static_cast<unsigned>(block.size())), 1);
    EXPECT_EQ(w.AddBuff(block.data(), 600), 0);
    EXPECT_EQ(w.AddBuff(block.data(), 531), 1);
    EXPECT_EQ(w.GetLen(), 65535u);
    EXPECT_EQ(w.GetBuff()->GetLength(), 65535u);
}

// Headers are exempt from the capacity given to the constructor: eight bytes are written although
// 2 was asked for. Items are not exempt, so the single byte after it is refused.
TEST(SmW, HeadersFitEvenInAnUndersizedWriter) {
    Sm_w w(2);
    w.CreateUser(5, 7);
    EXPECT_EQ(w.GetLen(), 8u);
    EXPECT_EQ(w.WriteBuff8(1), 0);
    EXPECT_EQ(BytesOf(w), (Bytes{0x08, 0x00, 0x05, 0x00, 0x07, 0x00, 0x00, 0x00}));
}

TEST(SmW, WrapsAnInnerMessageAfterRoute) {
    Sm_w inner(256);
    inner.CreateUser(1010, 0);
    inner.WriteBuff32(-1);
    // The outer frame needs 4 + 4 + 12 = 20 bytes, and the 16 extra bytes keep that strictly below
    // the capacity.
    Sm_w outer(inner.GetLen() + 16);
    outer.CreateCommand(31);
    outer.WriteBuff32(2);
    EXPECT_EQ(outer.WriteTCP_MES_BASE(inner.GetBuff()), 1);
    // The inner frame is embedded with its own length (0x0C) and type (1010 is F2 03) intact, so
    // it can be read as a frame again.
    EXPECT_EQ(BytesOf(outer), (Bytes{0x14, 0x00, 0x1F, 0x00, 0x02, 0x00, 0x00, 0x00, //
                                     0x0C, 0x00, 0xF2, 0x03, 0x00, 0x00, 0x00, 0x00, //
                                     0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(SmR, ReadsBackWhatTheWriterWrote) {
    Sm_w w(256);
    w.CreateUser(140, 9);
    w.WriteBuff8(-5);
    w.WriteBuff16(-300);
    w.WriteBuff32(-70000);
    w.WriteBuff64(-5000000000LL);
    w.WriteString("name");
    w.WriteData("\x00\x01", 2);

    Sm_r r(w.GetBuff());
    // Skips the length field, so the first read yields the type.
    ASSERT_TRUE(r.SetReadPosition(2));
    EXPECT_EQ(static_cast<unsigned short>(r.ReadBuff16()), 140);
    EXPECT_EQ(r.ReadBuff32(), 9);
    EXPECT_EQ(r.ReadBuff8(), -5);
    EXPECT_EQ(r.ReadBuff16(), -300);
    EXPECT_EQ(r.ReadBuff32(), -70000);
    EXPECT_EQ(r.ReadBuff64(), -5000000000LL);
    EXPECT_EQ(r.ReadString(), "name");
    // Starts at a wrong value to prove that ReadData sets the count itself.
    unsigned short n = 99;
    const char* data = r.ReadData(n);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(data[1], 1);
    EXPECT_FALSE(r.EndIsErr());
    // Equal to the written length, so the reads used up each item exactly and left no bytes over.
    EXPECT_EQ(r.GetPosition(), w.GetLen());
}

TEST(SmR, TypeReadsAsUnsigned) {
    Sm_w w(16);
    w.CreateCommand(40000);
    Sm_r r(w.GetBuff());
    r.SetReadPosition(2);
    // ReadBuff16 is signed and gives -25536 for 40000; the cast restores the type number.
    EXPECT_EQ(static_cast<unsigned short>(r.ReadBuff16()), 40000);
}

// Frames given as raw bytes; the reader must stay inside them.
TEST(SmR, FailedReadsSetTheFlagKeepThePositionAndYieldZero) {
    struct Case {
        const char* name;
        Bytes frame;
        unsigned start;
        int (*read)(Sm_r&); // returns a value that must be 0 on failure
    };
    // In each row the length field matches the array size, so the failure comes from the item
    // being read and not from the frame's own length.
    const Case cases[] = {
        {"string count 5 with 3 bytes left",
         {0x09, 0x00, 0x01, 0x00, 0x05, 0x00, 'a', 'b', 'c'},
         4,
         [](Sm_r& r) { return static_cast<int>(r.ReadString().size()); }},
        {"byte block count past the end",
         {0x07, 0x00, 0x01, 0x00, 0xFF, 0xFF, 0x00},
         4,
         [](Sm_r& r) {
             // Preset to 1 so that a count left untouched on failure makes the result nonzero.
             unsigned short n = 1;
             const char* p = r.ReadData(n);
             return static_cast<int>(n) + (p != nullptr ? 1 : 0);
         }},
        {"int32 with 3 bytes left",
         {0x07, 0x00, 0x01, 0x00, 0x11, 0x22, 0x33},
         4,
         [](Sm_r& r) { return r.ReadBuff32(); }},
        {"int64 with 7 bytes left",
         {0x0B, 0x00, 0x01, 0x00, 1, 2, 3, 4, 5, 6, 7},
         4,
         [](Sm_r& r) { return static_cast<int>(r.ReadBuff64()); }},
        {"type of a frame of length 3",
         {0x03, 0x00, 0x01},
         2,
         [](Sm_r& r) { return static_cast<int>(r.ReadBuff16()); }},
        {"int8 at the end",
         {0x04, 0x00, 0x01, 0x00},
         4,
         [](Sm_r& r) { return static_cast<int>(r.ReadBuff8()); }},
        {"embedded frame longer than what is left",
         {0x0A, 0x00, 0x1F, 0x00, 0x08, 0x00, 0x01, 0x00, 0x00, 0x00},
         4,
         [](Sm_r& r) { return r.ReadTCP_MES_BASE() != nullptr ? 1 : 0; }},
        {"embedded frame with length 1",
         {0x08, 0x00, 0x1F, 0x00, 0x01, 0x00, 0x00, 0x00},
         4,
         [](Sm_r& r) { return r.ReadTCP_MES_BASE() != nullptr ? 1 : 0; }},
        {"embedded frame with length 0",
         {0x08, 0x00, 0x1F, 0x00, 0x00, 0x00, 0x00, 0x00},
         4,
         [](Sm_r& r) { return r.ReadTCP_MES_BASE() != nullptr ? 1 : 0; }},
        {"negative raw read",
         {0x08, 0x00, 0x1F, 0x00, 0x00, 0x00, 0x00, 0x00},
         4,
         [](Sm_r& r) { return r.ReadBuff(-1) != nullptr ? 1 : 0; }},
    };
    for (const Case& c : cases) {
        Sm_r r(c.frame.data(), c.frame.size());
        ASSERT_TRUE(r.SetReadPosition(c.start)) << c.name;
        EXPECT_EQ(c.read(r), 0) << c.name;
        EXPECT_TRUE(r.EndIsErr()) << c.name;
        // A failed read must undo partial progress: in the first row the count at 4 is readable,
        // yet the position has to be 4 again and not 6.
        EXPECT_EQ(r.GetPosition(), c.start) << c.name;
        // The flag never clears, even after a read that would fit.
        r.SetReadPosition(0);
        r.ReadBuff8();
        EXPECT_TRUE(r.EndIsErr()) << c.name;
    }
}

TEST(SmR, SetReadPositionAcceptsTheLengthButNotBeyond) {
    const Bytes frame{0x06, 0x00, 0x01, 0x00, 0x07, 0x00};
    Sm_r r(TCP_MSG_BASE::At(frame.data()));
    EXPECT_TRUE(r.SetReadPosition(6));
    EXPECT_EQ(r.GetPosition(), 6u);
    EXPECT_FALSE(r.SetReadPosition(7));
    EXPECT_EQ(r.GetPosition(), 6u);
    // A refused seek leaves the flag alone, unlike a failed read, so callers must check the return
    // value.
    EXPECT_FALSE(r.EndIsErr());
}

TEST(SmR, StringEndsAtItsFirstZeroByteButConsumesItsCount) {
    const Bytes frame{0x0B, 0x00, 0x01, 0x00, 0x04, 0x00, 'a', 0x00, 'b', 'c', 0x2A};
    Sm_r r(frame.data(), frame.size());
    r.SetReadPosition(4);
    EXPECT_EQ(r.ReadString(), "a");
    // The text starts at 6 and its count is 4, so the next read is at 10. Stopping after the zero
    // byte would give 'b' instead.
    EXPECT_EQ(r.ReadBuff8(), 0x2A);
    EXPECT_FALSE(r.EndIsErr());
}

TEST(SmR, EmbeddedFrameIsReturnedInPlace) {
    const Bytes frame{0x0C, 0x00, 0x1F, 0x00, 0x01, 0x00, 0x00, 0x00, 0x04, 0x00, 0x1E, 0x00};
    Sm_r r(frame.data(), frame.size());
    r.SetReadPosition(4);
    EXPECT_EQ(r.ReadBuff32(), 1);
    const TCP_MSG_BASE* inner = r.ReadTCP_MES_BASE();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetLength(), 4);
    EXPECT_EQ(inner->GetType(), 30);
    // The result points into the caller's buffer at offset 8, past the header and the int32, so it
    // is valid only as long as that buffer.
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(inner), frame.data() + 8);
    EXPECT_EQ(r.GetPosition(), 12u);
    EXPECT_FALSE(r.EndIsErr());
}

TEST(SmR, BufferSizeBoundsALengthFieldThatLies) {
    // The frame claims 200 bytes but the buffer holds 6.
    const Bytes frame{0xC8, 0x00, 0x01, 0x00, 0x02, 0x00};
    Sm_r r(frame.data(), frame.size());
    // The smaller of the claimed length and the buffer size wins.
    EXPECT_EQ(r.GetLength(), 6u);
    r.SetReadPosition(4);
    EXPECT_EQ(r.ReadString(), "");
    EXPECT_TRUE(r.EndIsErr());

    const unsigned char lone = 0x05;
    Sm_r tiny(&lone, 1);
    // One byte cannot hold the two-byte length field, so nothing is readable, not even that byte.
    EXPECT_EQ(tiny.GetLength(), 0u);
    EXPECT_EQ(tiny.ReadBuff8(), 0);
    EXPECT_TRUE(tiny.EndIsErr());
}

} // namespace
