// The bodies of the war's messages: what each writer puts on the wire is what
// its reader takes back, a body cut anywhere before its last byte is refused
// with nothing stored, and a writer without room for every field says so.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "net/Sm_r.h"
#include "net/Sm_w.h"
#include "net/TCP_MSG_BASE.h"
#include "war/session/WarMessageBodies.h"
#include "war/session/WarPowerWire.h"

namespace {

constexpr unsigned short kAnyType = 1000;

// Writes one body into a frame of its own and gives the frame's bytes.
std::vector<char> Frame(const std::function<bool(Sm_w&)>& write, int capacity = 4096) {
    Sm_w writer(capacity);
    writer.CreateCommand(kAnyType);
    EXPECT_TRUE(write(writer));
    const char* bytes = writer.GetBuff()->Bytes();
    return std::vector<char>(bytes, bytes + writer.GetLen());
}

// A reader standing at the body of the first `size` bytes of `frame`.
Sm_r BodyOf(const std::vector<char>& frame, size_t size) {
    Sm_r reader(frame.data(), size);
    reader.SetReadPosition(TCP_MSG_BASE::kHeaderSize);
    return reader;
}

WarPowerRecord SomePower() {
    WarPowerRecord p;
    p.id = 3;
    p.kind = 1;
    p.userId = 77;
    p.powerType = 2;
    p.name = "Ironmoor";
    p.team = 1;
    p.groupLevel = 4;
    p.treasureLevel = 5;
    p.levelId = 12;
    p.samsaraId = 201;
    p.samsaraLevel = 1250;
    p.samsaraQuality = "orange";
    p.heroes = {{40001, {10, -3, 32767}}, {65535, {}}};
    return p;
}

bool SamePower(const WarPowerRecord& a, const WarPowerRecord& b) {
    return a.id == b.id && a.kind == b.kind && a.userId == b.userId && a.powerType == b.powerType &&
           a.name == b.name && a.stored6 == b.stored6 && a.team == b.team && a.groupLevel == b.groupLevel &&
           a.treasureLevel == b.treasureLevel && a.stored10 == b.stored10 && a.levelId == b.levelId &&
           a.samsaraId == b.samsaraId && a.samsaraLevel == b.samsaraLevel && a.samsaraQuality == b.samsaraQuality &&
           a.heroes == b.heroes;
}

struct Case {
    const char* name;
    std::function<bool(Sm_w&)> write;
    // Reads a body; true when it was read whole and equals what was written.
    std::function<bool(Sm_r&)> readsBack;
    // Reads a body into a record that holds other values; true when the
    // record was left as it was.
    std::function<bool(Sm_r&)> refusesAndKeeps;
};

const WarSetup kSetup{41, 7, 200, 1};
const std::vector<int16_t> kTable{5, -7, -32768, 32767, 0};
const WarRelayedOrder kOrder{2, {103, 12, -1, 100}};
const std::vector<int32_t> kOrderRequest{101, 5, -2, 0};
const WarResultStates kStates{{1, 4}, {2, 5}, {3, 3}};

std::vector<Case> Cases() {
    return {
        {"set-up", [](Sm_w& w) { return WriteWarSetup(w, kSetup); },
         [](Sm_r& r) {
             WarSetup s;
             return ReadWarSetup(r, s) && s.warId == 41 && s.patternId == 7 && s.framePeriod == 200 &&
                    s.warKind == 1;
         },
         [](Sm_r& r) {
             WarSetup s{9, 9, 9, 9};
             return !ReadWarSetup(r, s) && s.warId == 9 && s.patternId == 9 && s.framePeriod == 9 && s.warKind == 9;
         }},
        {"random table", [](Sm_w& w) { return WriteWarRandTable(w, kTable); },
         [](Sm_r& r) {
             std::vector<int16_t> t;
             return ReadWarRandTable(r, t) && t == kTable;
         },
         [](Sm_r& r) {
             std::vector<int16_t> t{1, 2};
             return !ReadWarRandTable(r, t) && t == std::vector<int16_t>{1, 2};
         }},
        {"relayed order", [](Sm_w& w) { return WriteWarRelayedOrder(w, kOrder); },
         [](Sm_r& r) {
             WarRelayedOrder o;
             return ReadWarRelayedOrder(r, o) && o.powerId == 2 && o.data == kOrder.data;
         },
         [](Sm_r& r) {
             WarRelayedOrder o{9, {9}};
             return !ReadWarRelayedOrder(r, o) && o.powerId == 9 && o.data == std::vector<int32_t>{9};
         }},
        {"order request", [](Sm_w& w) { return WriteWarOrderRequest(w, kOrderRequest); },
         [](Sm_r& r) {
             std::vector<int32_t> values;
             return ReadWarOrderRequest(r, values) && values == kOrderRequest;
         },
         [](Sm_r& r) {
             std::vector<int32_t> values{9};
             return !ReadWarOrderRequest(r, values) && values == std::vector<int32_t>{9};
         }},
        {"result", [](Sm_w& w) { return WriteWarResult(w, kStates); },
         [](Sm_r& r) {
             WarResultStates s;
             return ReadWarResult(r, s) && s == kStates;
         },
         [](Sm_r& r) {
             WarResultStates s{{9, 9}};
             return !ReadWarResult(r, s) && s == WarResultStates{{9, 9}};
         }},
        {"power record", [](Sm_w& w) { return WriteWarPowerRecord(w, SomePower()); },
         [](Sm_r& r) {
             WarPowerRecord p;
             return ReadWarPowerRecord(r, p) && SamePower(p, SomePower());
         },
         [](Sm_r& r) {
             WarPowerRecord p;
             p.id = 9;
             p.name = "kept";
             return !ReadWarPowerRecord(r, p) && p.id == 9 && p.name == "kept" && p.heroes.empty();
         }},
        {"power list", [](Sm_w& w) { return WriteWarPowerList(w, {SomePower(), SomePower()}); },
         [](Sm_r& r) {
             std::vector<WarPowerRecord> powers;
             return ReadWarPowerList(r, powers) && powers.size() == 2 && SamePower(powers[0], SomePower()) &&
                    SamePower(powers[1], SomePower());
         },
         nullptr},  // a cut list keeps its whole records: see below
    };
}

TEST(WarMessageBodies, EachReaderTakesBackWhatItsWriterWrote) {
    for (const Case& c : Cases()) {
        const std::vector<char> frame = Frame(c.write);
        Sm_r body = BodyOf(frame, frame.size());
        EXPECT_TRUE(c.readsBack(body)) << c.name;
        EXPECT_EQ(body.GetPosition(), frame.size()) << c.name << ": the reader stops at the body's end";
    }
}

TEST(WarMessageBodies, ABodyCutBeforeItsLastByteIsRefusedWithNothingStored) {
    for (const Case& c : Cases()) {
        const std::vector<char> frame = Frame(c.write);
        if (!c.refusesAndKeeps) continue;
        for (size_t size = TCP_MSG_BASE::kHeaderSize; size < frame.size(); ++size) {
            Sm_r body = BodyOf(frame, size);
            EXPECT_TRUE(c.refusesAndKeeps(body)) << c.name << " cut to " << size << " of " << frame.size() << " bytes";
        }
    }
}

TEST(WarMessageBodies, AWriterWithoutRoomForEveryFieldSaysSo) {
    for (const Case& c : Cases()) {
        const size_t whole = Frame(c.write).size();
        // The writer keeps one byte to spare: a capacity of the frame's size is one too few.
        Sm_w small(static_cast<int>(whole));
        small.CreateCommand(kAnyType);
        EXPECT_FALSE(c.write(small)) << c.name;
    }
}

TEST(WarMessageBodies, ACutPowerListKeepsTheRecordsReadWhole) {
    WarPowerRecord second = SomePower();
    second.id = 4;
    second.name = "Saltreach";
    const std::vector<char> frame = Frame([&](Sm_w& w) { return WriteWarPowerList(w, {SomePower(), second}); });
    const size_t firstEnds = Frame([](Sm_w& w) { return WriteWarPowerList(w, {SomePower()}); }).size();
    for (size_t size = TCP_MSG_BASE::kHeaderSize; size < frame.size(); ++size) {
        Sm_r body = BodyOf(frame, size);
        std::vector<WarPowerRecord> powers{second};
        EXPECT_FALSE(ReadWarPowerList(body, powers)) << "cut to " << size;
        if (size < firstEnds) {
            EXPECT_TRUE(powers.empty()) << "cut to " << size;
        } else {
            ASSERT_EQ(powers.size(), 1u) << "cut to " << size;
            EXPECT_TRUE(SamePower(powers[0], SomePower())) << "cut to " << size;
        }
    }
}

// A body whose list claims fewer than no elements is refused like a cut one,
// whatever follows the count.
TEST(WarMessageBodies, AListWithANegativeCountIsRefused) {
    struct NegativeCase {
        const char* name;
        std::function<void(Sm_w&)> before;  // the fields ahead of the count
        std::function<bool(Sm_r&)> refused;
    };
    const std::vector<NegativeCase> cases = {
        {"random table", [](Sm_w&) {},
         [](Sm_r& r) {
             std::vector<int16_t> t{1};
             return !ReadWarRandTable(r, t) && t == std::vector<int16_t>{1};
         }},
        {"relayed order", [](Sm_w& w) { w.WriteBuff32(2); },
         [](Sm_r& r) {
             WarRelayedOrder o{9, {9}};
             return !ReadWarRelayedOrder(r, o) && o.powerId == 9;
         }},
        {"order request", [](Sm_w&) {},
         [](Sm_r& r) {
             std::vector<int32_t> values{9};
             return !ReadWarOrderRequest(r, values) && values == std::vector<int32_t>{9};
         }},
        {"result", [](Sm_w&) {},
         [](Sm_r& r) {
             WarResultStates s{{9, 9}};
             return !ReadWarResult(r, s) && s == WarResultStates{{9, 9}};
         }},
        {"power list", [](Sm_w&) {},
         [](Sm_r& r) {
             std::vector<WarPowerRecord> powers{SomePower()};
             return !ReadWarPowerList(r, powers) && powers.empty();
         }},
    };
    for (const NegativeCase& c : cases) {
        for (int32_t count : {-1, INT32_MIN}) {
            const std::vector<char> frame = Frame([&](Sm_w& w) {
                c.before(w);
                bool ok = w.WriteBuff32(count) != 0;
                for (int i = 0; i < 8; ++i) ok = ok && w.WriteBuff32(7) != 0;
                return ok;
            });
            Sm_r body = BodyOf(frame, frame.size());
            EXPECT_TRUE(c.refused(body)) << c.name << " with count " << count;
        }
    }
}

// A power record whose hero list claims a negative count is refused; in a
// list it ends the list there.
TEST(WarMessageBodies, APowerWithANegativeHeroCountEndsTheList) {
    WarPowerRecord first = SomePower();
    first.heroes.clear();
    // Two records; the second's hero count, its last field, becomes -1.
    std::vector<char> bytes = Frame([&](Sm_w& w) { return WriteWarPowerList(w, {first, first}); });
    for (size_t i = bytes.size() - 4; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xFF);
    Sm_r body = BodyOf(bytes, bytes.size());
    std::vector<WarPowerRecord> powers;
    EXPECT_FALSE(ReadWarPowerList(body, powers));
    ASSERT_EQ(powers.size(), 1u);
    EXPECT_TRUE(SamePower(powers[0], first));
}

}  // namespace
