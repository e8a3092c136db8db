/*
 * Checks that events posted to the bus come out in posting order with their payload intact, and
 * that taking a batch leaves the bus empty. The cases post through AddNews or AddNewsNumber, take
 * the waiting events with CreateReadList and compare codes and bytes. They share one process-wide
 * instance, so the fixture drains it around each case and a failed case leaves nothing for the
 * next. The recycling case uses a separate bus of its own.
 */
#include "app/EventCode.h"
#include "app/MainEvent.h"
#include "app/SceneEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The length is passed on because payloads may hold zero bytes; building the string from the
// pointer alone would stop at the first one.
std::string Payload(const TransmitterNews& news) {
    return std::string(news.GetData(), news.GetLength());
}

class BusTest : public ::testing::Test {
protected:
    // The bus is process-wide: start and end every test with it empty.
    void SetUp() override { Drain(); }
    void TearDown() override { Drain(); }

    // CreateReadList appends, so a fresh list is used here and the result holds just what was
    // waiting in the bus.
    static std::list<TransmitterNews> Drain() {
        std::list<TransmitterNews> batch;
        MainEvent::Instance()->CreateReadList(batch);
        return batch;
    }
};

TEST_F(BusTest, InstanceIsTheOneBus) {
    EXPECT_EQ(MainEvent::Instance(), MainEvent::Instance());
}

TEST_F(BusTest, PayloadIsAPrivateCopy) {
    char bytes[] = {'a', 'b', '\0', 'c'};
    // sizeof counts all 4 bytes, including the zero and the 'c' after it; the array has no
    // terminator to rely on.
    MainEvent::Instance()->AddNews(EventCode::NetMessage, bytes, sizeof bytes);
    // Changes the source after posting. A bus that kept only the pointer would now deliver a
    // payload starting with 'z'.
    bytes[0] = 'z';
    const auto batch = Drain();
    ASSERT_EQ(batch.size(), 1u);
    EXPECT_EQ(batch.front().GetCode(), EventCode::NetMessage);
    EXPECT_EQ(Payload(batch.front()), std::string("ab\0c", 4));
}

TEST_F(BusTest, NullDataGivesZeroBytes) {
    // A null source with a length asks for that many zero bytes, here five; the call with the code
    // alone posts a payload of length 0.
    MainEvent::Instance()->AddNews(EventCode::ClockTick, nullptr, 5);
    MainEvent::Instance()->AddNews(EventCode::NetConnected);
    const auto batch = Drain();
    ASSERT_EQ(batch.size(), 2u);
    EXPECT_EQ(Payload(batch.front()), std::string(5, '\0'));
    EXPECT_EQ(batch.back().GetLength(), 0u);
}

TEST_F(BusTest, CopyingAnEventCopiesThePayload) {
    TransmitterNews original(9, "xyz", 3);
    TransmitterNews copy = original;
    EXPECT_EQ(copy.GetCode(), 9u);
    EXPECT_EQ(Payload(copy), "xyz");
    // The text comparison would also pass if both events shared one buffer, so the addresses are
    // compared too.
    EXPECT_NE(copy.GetData(), original.GetData());
}

TEST_F(BusTest, TakingTheBatchEmptiesTheBusAndKeepsOrder) {
    MainEvent::Instance()->AddNews(EventCode::SwitchToLoginScene);
    MainEvent::Instance()->AddNews(EventCode::NetClosed, "1", 1);
    MainEvent::Instance()->AddNews(EventCode::NetClosed, "2", 1);
    const auto batch = Drain();
    std::vector<std::string> seen;
    for (const TransmitterNews& news : batch) {
        // Joining code and payload lets one comparison check the order and that each payload
        // stayed with its code. The expected codes are written as numbers, so renumbering
        // SwitchToLoginScene (2) or NetClosed (102) fails here.
        seen.push_back(std::to_string(news.GetCode()) + ":" + Payload(news));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"2:", "102:1", "102:2"}));
    EXPECT_TRUE(MainEvent::Instance()->IsEmpty());
}

TEST_F(BusTest, EmptyBusLeavesTheOutputUnchanged) {
    std::list<TransmitterNews> out;
    // Event 42 is put in first: a call that cleared or replaced the output would lose it even with
    // nothing to deliver.
    out.emplace_back(42, "k", 1);
    MainEvent::Instance()->CreateReadList(out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out.front().GetCode(), 42u);
}

TEST_F(BusTest, BatchIsAppendedAfterWhatTheOutputHolds) {
    std::list<TransmitterNews> out;
    out.emplace_back(42, nullptr, 0);
    MainEvent::Instance()->AddNews(43);
    MainEvent::Instance()->CreateReadList(out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out.back().GetCode(), 43u);
}

// A handler that posts while a batch is handled: the new event waits for the
// next batch, where it still precedes what the network pump posts at the start
// of that frame (posting order).
class PostingScene : public SceneEvent {
public:
    std::vector<unsigned> handled;
    void FEventWork(TransmitterNews* news) override {
        handled.push_back(news->GetCode());
        if (news->GetCode() == EventCode::NetConnected) {
            MainEvent::Instance()->AddNews(EventCode::SwitchToWorldScene);
        }
    }
};

TEST_F(BusTest, EventsPostedWhileHandlingWaitForTheNextFrame) {
    PostingScene scene;
    auto runFrame = [&scene] {
        // The batch is a local list taken once before the loop, so an event posted by FEventWork
        // lands in the bus and not in the list being walked.
        std::list<TransmitterNews> batch;
        MainEvent::Instance()->CreateReadList(batch);
        for (TransmitterNews& news : batch)
            scene.FEventWork(&news);
    };
    MainEvent::Instance()->AddNews(EventCode::NetConnected);
    runFrame();
    EXPECT_EQ(scene.handled, (std::vector<unsigned>{EventCode::NetConnected}));
    // SwitchToWorldScene has been waiting since the first frame, so this event comes second in the
    // next batch.
    MainEvent::Instance()->AddNews(EventCode::NetMessage); // posted by the pump
    runFrame();
    EXPECT_EQ(scene.handled,
              (std::vector<unsigned>{EventCode::NetConnected, EventCode::SwitchToWorldScene,
                                     EventCode::NetMessage}));
}

TEST_F(BusTest, NumberPayloadRoundTripsLittleEndian) {
    MainEvent::Instance()->AddNewsNumber(EventCode::SelectChatChannel, -2);
    MainEvent::Instance()->AddNewsNumber(EventCode::SelectChatChannel, 0x01020304);
    const auto batch = Drain();
    ASSERT_EQ(batch.size(), 2u);
    int32_t value = 0;
    ASSERT_TRUE(batch.front().ReadNumber(value));
    EXPECT_EQ(value, -2);
    // Four different bytes make the order visible: 0x01020304 is stored lowest byte first, as 04
    // 03 02 01. The -2 above covers the sign.
    EXPECT_EQ(Payload(batch.back()), std::string("\x04\x03\x02\x01", 4));
}

TEST_F(BusTest, ShortPayloadReadsNoNumber) {
    const TransmitterNews news(EventCode::SelectChatChannel, "abc", 3);
    // 77 is a marker: three bytes are too few for an int32_t, so the read must fail and leave the
    // variable alone.
    int32_t value = 77;
    EXPECT_FALSE(news.ReadNumber(value));
    EXPECT_EQ(value, 77);
}

// Events handed back after a batch carry whatever is posted next, whichever
// way the payload moves between the inline and the heap storage.
TEST_F(BusTest, RecycledEventsCarryTheNextPayloadsWhole) {
    const std::string longText(300, 'L');
    const std::string shortText = "short";
    ListTransmitter bus;
    std::list<TransmitterNews> batch;
    bus.AddNews(1, longText.data(), static_cast<unsigned>(longText.size()));
    bus.AddNews(2, shortText.data(), static_cast<unsigned>(shortText.size()));
    bus.AddNews(3, nullptr, 70);
    bus.CreateReadList(batch);
    // Hands back three events, so the first three posts below can reuse them and the fourth finds
    // none left. A length or byte kept from an earlier payload would show in the comparisons.
    bus.Recycle(batch);
    EXPECT_TRUE(batch.empty());

    bus.AddNews(4, shortText.data(), static_cast<unsigned>(shortText.size()));  // was long
    bus.AddNews(5, longText.data(), static_cast<unsigned>(longText.size()));    // was short
    bus.AddNews(6, nullptr, 8);                                                 // was 70 zero bytes
    bus.AddNews(7);                                                             // a fresh event
    bus.CreateReadList(batch);
    ASSERT_EQ(batch.size(), 4u);
    auto it = batch.begin();
    EXPECT_EQ(it->GetCode(), 4u);
    // The increment moves to the next event after the payload is read, so the code has to be
    // checked first.
    EXPECT_EQ(Payload(*it++), shortText);
    EXPECT_EQ(it->GetCode(), 5u);
    EXPECT_EQ(Payload(*it++), longText);
    EXPECT_EQ(it->GetCode(), 6u);
    EXPECT_EQ(Payload(*it++), std::string(8, '\0'));
    EXPECT_EQ(it->GetCode(), 7u);
    EXPECT_EQ(it->GetLength(), 0u);
}

}  // namespace
