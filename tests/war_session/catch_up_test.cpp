// Catching up on a war the player comes back to: the stream so far, announced
// by message 1015, waits and is applied in slices with its records dropped;
// the war then stands where a war fed the stream directly stands, and plays
// on live. Short, lying and cancelled catch-ups.
#include <fstream>
#include <iterator>

#include "SessionFixture.h"
#include "WarStream.h"
#include "WarStreamGen.h"
#include "net/MessageNumber.h"
#include "net/Sm_r.h"
#include "net/TCP_MSG_BASE.h"
#include "war/session/WarDigest.h"
#include "war/session/WarMessages.h"

namespace {

std::vector<char> Recorded(const char* name) {
    std::ifstream in(SessionStreamDir() + "/" + name + ".stream", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The whole frames of a stream, each as its bytes.
std::vector<std::vector<char>> Frames(const std::vector<char>& stream) {
    std::vector<std::vector<char>> frames;
    VisitWarStream(stream.data(), stream.size(), [&frames](const TCP_MSG_BASE& frame) {
        frames.emplace_back(frame.Bytes(), frame.Bytes() + frame.GetLength());
    });
    return frames;
}

int32_t TicksIn(const std::vector<std::vector<char>>& frames) {
    int32_t ticks = 0;
    for (const auto& frame : frames) ticks += IsFrameTick(*TCP_MSG_BASE::At(frame.data()));
    return ticks;
}

void Deliver(WarManager& manager, const std::vector<char>& frame) {
    Sm_r body(TCP_MSG_BASE::At(frame.data()));
    body.SetReadPosition(TCP_MSG_BASE::kHeaderSize);
    manager.News(TCP_MSG_BASE::At(frame.data())->GetType(), body);
}

void AnnounceCatchUp(WarManager& manager, int32_t ticks) {
    WarStreamWriter announce;
    announce.Raw(net::ToClient::kWarCatchUp, std::string(reinterpret_cast<const char*>(&ticks), sizeof ticks));
    Deliver(manager, announce.Bytes());
}

// Steps the catch-up, `ticks` frames a step at most, until it is over or
// after `most` steps; returns the steps taken.
int StepUntilCaughtUp(WarManager& manager, int ticks, int most = 100000) {
    int steps = 0;
    while (manager.IsCatchingUp() && steps < most) {
        int left = ticks;
        manager.StepCatchUp([&left] { return --left > 0; });
        ++steps;
    }
    return steps;
}

class CatchUpTest : public SessionTest {};

TEST_F(CatchUpTest, AWarCaughtUpOnInSlicesStandsWhereTheWarFedDirectlyStandsAndPlaysOnLive) {
    const auto frames = Frames(Recorded("skirmish"));
    const size_t half = frames.size() / 2;
    WarManager direct;
    direct.SetUserId(kUserId);
    direct.SetRecordHandler([](const WarRecords&) {});
    for (const auto& frame : frames) Deliver(direct, frame);

    std::vector<size_t> handedOn;
    manager.SetRecordHandler([&handedOn](const WarRecords& records) { handedOn.push_back(records.size()); });
    // The server announces the ticks of what it has so far; the rest arrives
    // live while the catch-up goes on.
    const std::vector<std::vector<char>> sofar(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(half));
    AnnounceCatchUp(manager, TicksIn(sofar));
    for (const auto& frame : sofar) Deliver(manager, frame);
    EXPECT_TRUE(manager.IsCatchingUp());
    EXPECT_TRUE(manager.IsLive());
    EXPECT_EQ(manager.Get(), nullptr);  // nothing applied before a step
    EXPECT_EQ(manager.CatchUp().Progress(), 0.0f);

    // The first step ends at the war's start (the war scene opens on it).
    int left = 40;
    manager.StepCatchUp([&left] { return --left > 0; });
    ASSERT_NE(manager.Get(), nullptr);
    EXPECT_TRUE(manager.Get()->Started());
    EXPECT_EQ(manager.CatchUp().TicksApplied(), 0);
    manager.StepCatchUp([&left] { return --left > 0; });
    EXPECT_EQ(manager.CatchUp().TicksApplied(), 40);
    EXPECT_EQ(manager.Get()->frameNum, 40);
    EXPECT_GT(manager.CatchUp().Progress(), 0.0f);
    EXPECT_LT(manager.CatchUp().Progress(), 1.0f);
    for (size_t i = half; i < frames.size(); ++i) Deliver(manager, frames[i]);
    EXPECT_GT(StepUntilCaughtUp(manager, 100), 1);
    EXPECT_FALSE(manager.IsCatchingUp());
    EXPECT_TRUE(handedOn.empty()) << "records of the frames caught up on reach the views";
    EXPECT_EQ(WarSharedLine(*manager.Get()), WarSharedLine(*direct.Get()));
    EXPECT_EQ(manager.Get()->ownPower->id, direct.Get()->ownPower->id);
    EXPECT_EQ(sent, std::vector<std::vector<int32_t>>{}) << "no digests without the desync check";

    // Live again: a tick is applied at once and its records are handed on.
    WarStreamWriter live;
    live.Tick();
    const int32_t before = manager.Get()->frameNum;
    Deliver(manager, live.Bytes());
    EXPECT_EQ(manager.Get()->frameNum, before + 1);
    EXPECT_EQ(handedOn.size(), 1u);
}

TEST_F(CatchUpTest, ShortLyingAndCancelledCatchUpsEndOrWaitSafely) {
    const auto frames = Frames(Recorded("skirmish"));
    const int32_t ticks = TicksIn(frames);
    struct Case {
        const char* name;
        int32_t announced;
        bool cut;              // the announcement has no count
        bool cancel;           // the war is deleted (the connection was lost) midway
        bool activeAfterAll;   // still catching up once everything that came is applied
    };
    const Case cases[] = {
        {"as announced", ticks, false, false, false},
        {"no count", ticks, true, false, false},
        {"a negative count", -5, false, false, false},
        {"more ticks announced than came", ticks + 3, false, false, true},
        {"cancelled", ticks, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        if (c.cut) {
            WarStreamWriter announce;
            announce.Raw(net::ToClient::kWarCatchUp, "");
            Deliver(manager, announce.Bytes());
        } else {
            AnnounceCatchUp(manager, c.announced);
        }
        for (const auto& frame : frames) Deliver(manager, frame);
        if (c.cut) {
            // No catch-up: the stream was applied as it came.
            EXPECT_FALSE(manager.IsCatchingUp());
            ASSERT_NE(manager.Get(), nullptr);
            EXPECT_EQ(manager.Get()->frameNum, ticks);
            continue;
        }
        if (c.cancel) {
            StepUntilCaughtUp(manager, 10, 3);
            manager.Delete();
            EXPECT_FALSE(manager.IsCatchingUp());
            EXPECT_FALSE(manager.IsLive());
            EXPECT_EQ(manager.Get(), nullptr);
            continue;
        }
        StepUntilCaughtUp(manager, ticks + 10);
        EXPECT_EQ(manager.IsCatchingUp(), c.activeAfterAll);
        ASSERT_NE(manager.Get(), nullptr);
        EXPECT_EQ(manager.Get()->frameNum, ticks);
        if (!c.activeAfterAll) continue;
        // The missing ticks come live and end the catch-up.
        WarStreamWriter live;
        for (int i = 0; i < 3; ++i) live.Tick();
        for (const auto& frame : Frames(live.Bytes())) Deliver(manager, frame);
        EXPECT_TRUE(manager.IsCatchingUp());
        StepUntilCaughtUp(manager, 10);
        EXPECT_FALSE(manager.IsCatchingUp());
        EXPECT_EQ(manager.Get()->frameNum, ticks + 3);
    }
}

TEST_F(CatchUpTest, AWarIsLiveFromItsStartUntilItEnds) {
    EXPECT_FALSE(manager.IsLive());
    StartWar(1, {HumanPower(1, kUserId, 0), HumanPower(2, 9002, 1)}, GenerateRandTable(3, 300));
    EXPECT_TRUE(manager.IsLive());
    stream.Tick();
    stream.Result({{1, 4}, {2, 5}});
    Feed();
    EXPECT_FALSE(manager.IsLive());
    Restart();
    StartWar(1, {HumanPower(1, kUserId, 0), HumanPower(2, 9002, 1)}, GenerateRandTable(3, 300));
    stream.PowerLeft(1);  // the own power left
    Feed();
    EXPECT_FALSE(manager.IsLive());
}

}  // namespace
