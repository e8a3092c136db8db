// The network pump: socket activity becomes bus events 100, 101 and 102, and
// in-game requests leave wrapped in a command-31 frame.
#include <gtest/gtest.h>

#include <list>
#include <vector>

#include "LoopbackPeer.h"
#include "app/EventCode.h"
#include "app/MainEvent.h"
#include "net/MessageNumber.h"
#include "net/Sm_r.h"
#include "net/Sm_w.h"
#include "net/workRunSys.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Runs the shared workRunSys pump against a loopback peer and compares what it posts on the
// MainEvent bus with expected codes and payloads. Starting, closing or receiving posts nothing by
// itself: a RunNoWhile step turns it into events, which Drain then collects. Pump and bus are
// singletons, so the fixture resets and empties them around each test. The sending tests read the
// raw bytes at the peer instead, and the last two tests check the default settings and the
// argument parser without a connection.
struct Posted {
    unsigned code;
    Bytes payload;
    // Compares code and payload, which lets whole event lists be checked at once, order included.
    bool operator==(const Posted&) const = default;
};

class PumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        net().Reset();
        // Comes after the reset so that events from an earlier test, or from the reset itself,
        // cannot be taken for this test's.
        Drain();
    }
    void TearDown() override {
        net().Reset();
        Drain();
    }

    static workRunSys& net() { return *workRunSys::Instance(); }

    // Takes the pending events off the bus and copies their payloads, because the list they are
    // read from ends with this call. Events without data become empty payloads.
    static std::vector<Posted> Drain() {
        std::list<TransmitterNews> news;
        MainEvent::Instance()->CreateReadList(news);
        std::vector<Posted> posted;
        for (const TransmitterNews& n : news) {
            const auto* p = reinterpret_cast<const unsigned char*>(n.GetData());
            posted.push_back({n.GetCode(), Bytes(p, p + n.GetLength())});
        }
        return posted;
    }

    // Returns void because the ASSERT macros need it. Leaves the pump connected and the bus empty.
    void ConnectToPeer() {
        NetSettings settings;
        settings.accountServerPort = peer.Port();
        // Must precede the start, which takes the port from these settings; the host stays at its
        // default, 127.0.0.1.
        net().SetSettings(settings);
        // kStarted says only that the attempt is under way, not that it has succeeded.
        ASSERT_EQ(net().StartAccountServer(), LSocket::kStarted);
        ASSERT_TRUE(peer.Accept());
        // The connection shows up on the bus only when the pump runs.
        EXPECT_TRUE(Drain().empty());
        std::vector<Posted> posted;
        // Connecting may take several steps, so this pumps until the first event, with a bound so
        // that a failure cannot hang the test.
        for (int i = 0; i < 1000 && posted.empty(); ++i) {
            net().RunNoWhile();
            posted = Drain();
        }
        ASSERT_EQ(posted, (std::vector<Posted>{{EventCode::NetConnected, {}}}));
    }

    LoopbackPeer peer;
};

TEST_F(PumpTest, ConnectFramesAndCloseBecomeBusEventsInOrder) {
    ConnectToPeer();
    EXPECT_EQ(net().host, "127.0.0.1");
    EXPECT_EQ(net().port, peer.Port());

    const Bytes first{0x08, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00}; // version result 0
    const Bytes second{0x06, 0x00, 0x67, 0x00, 0x01, 0x02};
    Bytes stream = first;
    // A keep-alive between the two frames, all in one 16-byte write: the pump has to split the
    // stream by length fields and post nothing for the keep-alive.
    stream.insert(stream.end(), {0x02, 0x00});
    stream.insert(stream.end(), second.begin(), second.end());
    ASSERT_TRUE(peer.Write(stream));
    // Closing before the pump runs leaves data and end of stream waiting together. Frames must
    // come out first and the close only on the following step.
    peer.CloseClient();
    // A single step follows, so the bytes must have arrived before it runs.
    ASSERT_TRUE(WaitReadable(net().GetSocketForTest()));
    net().RunNoWhile();
    EXPECT_EQ(Drain(), (std::vector<Posted>{{EventCode::NetMessage, first},
                                            {EventCode::NetMessage, second}}));
    net().RunNoWhile();
    EXPECT_EQ(Drain(), (std::vector<Posted>{{EventCode::NetClosed, {}}}));
    net().RunNoWhile();
    // The close is reported once, not on every later step.
    EXPECT_TRUE(Drain().empty());
}

TEST_F(PumpTest, PayloadOfAMessageEventReadsAsTheFrame) {
    ConnectToPeer();
    Sm_w w(64);
    w.CreateCommand(net::ToClient::kLoginResult);
    w.WriteBuff32(0);
    w.WriteBuff32(4711);
    const auto* bytes = reinterpret_cast<const unsigned char*>(w.GetBuff());
    ASSERT_TRUE(peer.Write(Bytes(bytes, bytes + w.GetLen())));
    ASSERT_TRUE(WaitReadable(net().GetSocketForTest()));
    net().RunNoWhile();
    std::list<TransmitterNews> news;
    MainEvent::Instance()->CreateReadList(news);
    ASSERT_EQ(news.size(), 1u);
    // The payload is the complete frame including its length field, hence the seek to 2 before the
    // type is read.
    Sm_r r(news.front());
    ASSERT_TRUE(r.SetReadPosition(2));
    EXPECT_EQ(static_cast<unsigned short>(r.ReadBuff16()), net::ToClient::kLoginResult);
    EXPECT_EQ(r.ReadBuff32(), 0);
    EXPECT_EQ(r.ReadBuff32(), 4711);
    EXPECT_FALSE(r.EndIsErr());
}

TEST_F(PumpTest, RequestsAreWrappedWithTheirRoute) {
    ConnectToPeer();
    Sm_w inner(256);
    inner.CreateUser(net::ToServer::kWarOrder, 0);
    inner.WriteBuff32(1);
    inner.WriteBuff32(130);
    // Keeps the request as it was before sending, to show that it arrives unchanged inside the
    // wrapper.
    const Bytes innerBytes(reinterpret_cast<const unsigned char*>(inner.GetBuff()),
                           reinterpret_cast<const unsigned char*>(inner.GetBuff()) +
                               inner.GetLen());
    for (int route : {net::kRouteWorld, net::kRouteWar}) {
        const unsigned sent = route == net::kRouteWorld ? net().Send_1(inner.GetBuff())
                                                        : net().Send_2(inner.GetBuff());
        // The return value counts the whole wrapper: 8 bytes of header and route plus the 16-byte
        // request make 24.
        EXPECT_EQ(sent, 8 + inner.GetLen());
        // The total of 24 fits in the low byte, so the high byte is a fixed zero.
        Bytes expected{static_cast<unsigned char>(8 + inner.GetLen()),
                       0x00,
                       0x1F,
                       0x00,
                       static_cast<unsigned char>(route),
                       0x00,
                       0x00,
                       0x00};
        expected.insert(expected.end(), innerBytes.begin(), innerBytes.end());
        // Reading exactly one frame leaves the stream at a frame boundary for the second route.
        EXPECT_EQ(peer.Read(expected.size()), expected) << "route " << route;
    }
}

TEST_F(PumpTest, WrapperThatWouldExceedTheLargestFrameIsNotSent) {
    ConnectToPeer();
    std::vector<unsigned char> big(65535, 0);
    // The length field reads 65535, in line with the buffer size. The request is itself a frame of
    // the largest size, but the 8 wrapper bytes would make it 65543.
    big[0] = 0xFF;
    big[1] = 0xFF;
    EXPECT_EQ(net().Send_1(TCP_MSG_BASE::At(big.data())), 0u);
    EXPECT_EQ(net().Send_1(nullptr), 0u);
    net().RunNoWhile();
    EXPECT_TRUE(Drain().empty()); // still connected, nothing reported
}

TEST_F(PumpTest, FailedStartIsSeenAsClosedOnTheNextStep) {
    // Taken while the listener is still open, since the attempt below needs a port on which
    // nothing listens any more.
    const int port = peer.Port();
    peer.CloseListener();
    // The start still reports success; the refusal shows up only while pumping, as a close event
    // with the reason kept in GetCloseReason.
    EXPECT_EQ(net().Start("127.0.0.1", port), LSocket::kStarted);
    EXPECT_TRUE(Drain().empty());
    std::vector<Posted> posted;
    for (int i = 0; i < 1000 && posted.empty(); ++i) {
        net().RunNoWhile();
        posted = Drain();
    }
    EXPECT_EQ(posted, (std::vector<Posted>{{EventCode::NetClosed, {}}}));
    EXPECT_EQ(net().GetCloseReason(), CloseReason::Refused);
}

TEST_F(PumpTest, CloseIsReportedOnTheNextStep) {
    ConnectToPeer();
    net().Close();
    // Close posts nothing itself, so code that waits for the event has to keep pumping.
    EXPECT_TRUE(Drain().empty());
    net().RunNoWhile();
    EXPECT_EQ(Drain(), (std::vector<Posted>{{EventCode::NetClosed, {}}}));
}

TEST(NetSettingsDefaults, AccountServerIsLoopbackOnPort2000WithBoundedWaits) {
    const NetSettings settings;
    EXPECT_EQ(settings.accountServerHost, "127.0.0.1");
    EXPECT_EQ(settings.accountServerPort, 2000);
    // Only a range is required, so the defaults can be tuned as long as each wait stays above zero
    // and within ten seconds.
    EXPECT_GT(settings.limits.connectMs, 0);
    EXPECT_LE(settings.limits.connectMs, 10000);
    EXPECT_GT(settings.limits.resolveMs, 0);
    EXPECT_LE(settings.limits.resolveMs, 10000);
}

TEST(NetArguments, OptionsSetTheSettingsAndBadValuesChangeNothing) {
    struct Case {
        std::vector<const char*> argv;
        bool ok;
        std::string host;
        int port, resolveMs, connectMs;
    };
    // Failing rows expect the defaults throughout. With host "h" and port 70000 the host is valid,
    // yet it must not be applied because the port is out of range. Options unknown to this parser,
    // such as --fullscreen, are passed over without an error.
    const Case cases[] = {
        {{"marchfold"}, true, "127.0.0.1", 2000, 3000, 3000},
        {{"marchfold", "--server", "game.example", "--fullscreen"},
         true,
         "game.example",
         2000,
         3000,
         3000},
        {{"marchfold", "--server-port", "2100", "--connect-timeout-ms", "750",
          "--resolve-timeout-ms", "20"},
         true,
         "127.0.0.1",
         2100,
         20,
         750},
        {{"marchfold", "--server"}, false, "127.0.0.1", 2000, 3000, 3000},
        {{"marchfold", "--server", ""}, false, "127.0.0.1", 2000, 3000, 3000},
        {{"marchfold", "--server", "h", "--server-port", "70000"},
         false,
         "127.0.0.1",
         2000,
         3000,
         3000},
        {{"marchfold", "--connect-timeout-ms", "0"}, false, "127.0.0.1", 2000, 3000, 3000},
        {{"marchfold", "--connect-timeout-ms", "5s"}, false, "127.0.0.1", 2000, 3000, 3000},
        // A flag where the host should be: the host was left out.
        {{"marchfold", "--server", "--offscreen"}, false, "127.0.0.1", 2000, 3000, 3000},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so one row's values cannot hide what another leaves unset.
        NetSettings settings;
        std::string error;
        EXPECT_EQ(
            ApplyNetArguments(static_cast<int>(c.argv.size()), c.argv.data(), settings, error),
            c.ok)
            << (c.argv.size() > 1 ? c.argv[1] : "");
        // The error text is filled exactly when parsing fails.
        EXPECT_EQ(error.empty(), c.ok);
        EXPECT_EQ(settings.accountServerHost, c.host);
        EXPECT_EQ(settings.accountServerPort, c.port);
        EXPECT_EQ(settings.limits.resolveMs, c.resolveMs);
        EXPECT_EQ(settings.limits.connectMs, c.connectMs);
    }
}

} // namespace
