// The connection on real loopback sockets: connecting, framing of the
// received stream, closing, and sending against a full socket buffer.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <list>
#include <memory>
#include <thread>
#include <vector>

#include "LoopbackPeer.h"
#include "net/LSocket.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Builds one frame as it travels: a little-endian 16-bit length, a little-endian 16-bit type, then
// the body. The length counts its own two bytes and the type, so type 100 with body {1, 2, 3}
// gives 07 00 64 00 01 02 03. The largest body that fits is 65531 bytes, for a length of 65535.
Bytes Frame(unsigned short type, const Bytes& body) {
    const unsigned length = 4 + static_cast<unsigned>(body.size());
    Bytes frame{static_cast<unsigned char>(length & 0xFF), static_cast<unsigned char>(length >> 8),
                static_cast<unsigned char>(type & 0xFF), static_cast<unsigned char>(type >> 8)};
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The range is half open: `from` is included and `to` is not, so two slices that share a border
// join without a gap or an overlap.
Bytes Slice(const Bytes& bytes, std::size_t from, std::size_t to) {
    return Bytes(bytes.begin() + static_cast<long>(from), bytes.begin() + static_cast<long>(to));
}

// Starts connecting and steps until the connection is up; the connected
// report is taken from the queue. False when it did not come within 2 s.
bool Establish(LSocket& s, const char* host, int port, ClientNewsManager& queue) {
    if (s.NewSocket(host, port, &queue) != LSocket::kStarted) return false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < until) {
        std::list<ClientNews> news;
        // The queue is polled before the step, so a report made by Run is picked up one pass
        // later.
        queue.CreateReadList(news);
        // The first news decides: a close report fails at once instead of using up the two
        // seconds, and so does a second report beside the connected one.
        if (!news.empty()) return news.size() == 1 && news.front().kind == ClientNews::kConnected;
        s.Run();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Steps until the attempt ends in a close; false when it did not within `ms`.
bool RunUntilClosed(LSocket& s, ClientNewsManager& queue, int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
        s.Run();
        std::list<ClientNews> news;
        queue.CreateReadList(news);
        // As in Establish, the first news decides, so a connected report here is a failure and not
        // something to step past.
        if (!news.empty()) return news.size() == 1 && news.front().kind == ClientNews::kClosed;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// A piece of news reduced to what the tests compare. The defaulted equality lets whole lists be
// checked in one expectation, so a surplus report fails as surely as a wrong one.
struct Seen {
    unsigned kind;
    Bytes bytes;
    bool operator==(const Seen&) const = default;
};

// One peer, one queue and one socket for the tests that need a single connection. The socket is
// given a pointer to `events` when it connects, so `events` is declared before it and is destroyed
// after it.
class SocketTest : public ::testing::Test {
protected:
    void Connect() {
        // The connection can be up before Accept is called: the system completes it in the
        // listener's queue. That is why both calls can run one after the other on the same thread.
        ASSERT_TRUE(Establish(socket, "127.0.0.1", peer.Port(), events));
        ASSERT_TRUE(peer.Accept());
    }

    // Empties the queue into comparable values. What one call returns is gone for the next, so an
    // empty second result means nothing was reported in between.
    std::vector<Seen> Take() {
        std::list<ClientNews> news;
        events.CreateReadList(news);
        std::vector<Seen> seen;
        for (const ClientNews& n : news)
            seen.push_back({n.kind, Bytes(n.bytes.begin(), n.bytes.end())});
        return seen;
    }

    // One pump step once the peer's bytes have arrived.
    void Step() {
        ASSERT_TRUE(WaitReadable(socket.GetSocket()));
        socket.Run();
    }

    LoopbackPeer peer;
    ClientNewsManager events;
    LSocket socket;
};

TEST_F(SocketTest, StreamIsCutIntoFramesWhateverTheChunking) {
    const Bytes a = Frame(100, {1, 2, 3});
    const Bytes b = Frame(101, {});
    const Bytes c = Frame(1008, {9, 8, 7, 6, 5, 4, 3, 2});
    // A keep-alive is a bare length field of 2, without a type or a body.
    const Bytes keepAlive{0x02, 0x00};
    struct Case {
        const char* name;
        std::vector<Bytes> chunks;            // one peer write, then one pump step, each
        std::vector<std::size_t> framesAfter; // frames reported after each step
        std::vector<unsigned> pendingAfter;
    };
    const Bytes abc = Concat({a, b, c});
    // The frames are 7, 4 and 12 bytes long, so the cut falls at 7 + 4 + 6 = 17. The first step
    // then reports two frames and leaves 6 bytes pending, and the other 6 bytes complete the third
    // frame.
    const std::size_t halfC = a.size() + b.size() + c.size() / 2;
    // The cuts are placed where a length cannot be used yet: after one of its two bytes, which
    // leaves 1 byte pending, and after both but before the type, which leaves 2.
    const Case cases[] = {
        {"two frames and half a third, then the rest",
         {Slice(abc, 0, halfC), Slice(abc, halfC, abc.size())},
         {2, 1},
         {static_cast<unsigned>(c.size() / 2), 0}},
        {"keep-alive between frames is dropped", {Concat({a, keepAlive, b, keepAlive})}, {2}, {0}},
        {"a lone length byte waits for the next read",
         {Slice(a, 0, 1), Slice(a, 1, a.size())},
         {0, 1},
         {1, 0}},
        {"length field split from the rest of a frame",
         {Concat({a, Slice(c, 0, 2)}), Slice(c, 2, c.size())},
         {1, 1},
         {2, 0}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Every case has a connection of its own, so the received and pending counts start from
        // zero and a failed case leaves no bytes behind for the next.
        LoopbackPeer local;
        ClientNewsManager queue;
        LSocket s;
        ASSERT_TRUE(Establish(s, "127.0.0.1", local.Port(), queue));
        ASSERT_TRUE(local.Accept());
        // Drains what is left from connecting, so that the counts below are of frames alone.
        std::list<ClientNews> taken;
        queue.CreateReadList(taken);
        std::vector<Bytes> frames;
        std::uint64_t written = 0;
        for (std::size_t i = 0; i < test.chunks.size(); ++i) {
            ASSERT_TRUE(local.Write(test.chunks[i]));
            written += test.chunks[i].size();
            // Stepping before the bytes have arrived would read nothing and put the expected
            // counts one step out.
            ASSERT_TRUE(WaitReadable(s.GetSocket()));
            s.Run();
            std::list<ClientNews> news;
            queue.CreateReadList(news);
            EXPECT_EQ(news.size(), test.framesAfter[i]) << "step " << i;
            EXPECT_EQ(s.GetPending(), test.pendingAfter[i]) << "step " << i;
            // Every byte read counts, keep-alives and parts of frames too.
            EXPECT_EQ(s.GetReceived(), written) << "step " << i;
            for (const ClientNews& n : news) {
                EXPECT_EQ(n.kind, ClientNews::kFrame);
                frames.emplace_back(n.bytes.begin(), n.bytes.end());
            }
        }
        Bytes joined;
        for (const Bytes& f : frames)
            joined.insert(joined.end(), f.begin(), f.end());
        Bytes expected;
        for (const Bytes& chunk : test.chunks)
            expected.insert(expected.end(), chunk.begin(), chunk.end());
        // Everything but the keep-alives comes out, in order.
        Bytes withoutKeepAlive;
        // Walks the joined chunks by their length fields, which works because every case ends on a
        // whole frame or keep-alive. In the keep-alive case the positions are 0 (length 7), 7
        // (length 2, left out), 9 (length 4) and 13 (length 2, left out), and the walk ends at 15.
        for (std::size_t at = 0; at < expected.size();) {
            const unsigned length = expected[at] | (expected[at + 1] << 8);
            if (length != 2)
                withoutKeepAlive.insert(withoutKeepAlive.end(),
                                        expected.begin() + static_cast<long>(at),
                                        expected.begin() + static_cast<long>(at + length));
            at += length;
        }
        EXPECT_EQ(joined, withoutKeepAlive);
    }
}

TEST_F(SocketTest, LengthFieldBelowTwoClosesAfterTheFramesBeforeIt) {
    // The length counts its own two bytes, so 0 and 1 are impossible values: a reader that
    // advanced by them would lose its place in the stream or stand still.
    for (unsigned char bad : {0, 1}) {
        SCOPED_TRACE(static_cast<int>(bad));
        LoopbackPeer local;
        ClientNewsManager queue;
        LSocket s;
        ASSERT_TRUE(Establish(s, "127.0.0.1", local.Port(), queue));
        ASSERT_TRUE(local.Accept());
        const Bytes good = Frame(103, {7});
        // The good frame and the bad length go out in one write, so a single step meets both. The
        // frame must still be reported, and ahead of the close.
        ASSERT_TRUE(local.Write(Concat({good, Bytes{bad, 0x00, 0x05, 0x00}})));
        ASSERT_TRUE(WaitReadable(s.GetSocket()));
        s.Run();
        std::list<ClientNews> news;
        queue.CreateReadList(news);
        ASSERT_EQ(news.size(), 2u);
        EXPECT_EQ(news.front().kind, ClientNews::kFrame);
        EXPECT_EQ(news.front().bytes.size(), good.size());
        EXPECT_EQ(news.back().kind, ClientNews::kClosed);
        EXPECT_FALSE(s.IsConnected());
    }
}

TEST_F(SocketTest, BurstIsConsumedOverSeveralStepsWithoutLoss) {
    Connect();
    // Frames of every size up to the largest, so that a large frame often
    // arrives while part of another is still pending.
    std::vector<Bytes> sent;
    Bytes stream;
    // Ends after 24 frames and 205458 bytes: the three largest frames give 3 * 65535, the 21
    // smaller ones the rest.
    for (unsigned i = 0; stream.size() < 200 * 1024; ++i) {
        // Every seventh frame has the largest body the 16-bit length allows, 65531 + 4 = 65535.
        // The others run from an empty body upward in steps of 37 bytes.
        const std::size_t bodySize = (i % 7 == 6) ? 65531 : (i * 37) % 3000;
        Bytes body(bodySize);
        // The contents depend on both the frame and the position, so bytes that are shifted or
        // taken from a neighbouring frame show up in the comparison.
        for (std::size_t k = 0; k < bodySize; ++k)
            body[k] = static_cast<unsigned char>(i + k);
        sent.push_back(Frame(static_cast<unsigned short>(i), body));
        stream.insert(stream.end(), sent.back().begin(), sent.back().end());
    }
    // The stream is larger than one read takes, so it is written from a second thread while this
    // one drains the socket. On one thread, a write that waits for room would wait for a reader
    // that cannot run.
    std::thread writer([&] { peer.Write(stream); });
    std::vector<Seen> seen;
    int steps = 0;
    while (seen.size() < sent.size() && steps < 100000) {
        if (!WaitReadable(socket.GetSocket())) break;
        socket.Run();
        ++steps;
        for (Seen& s : Take())
            seen.push_back(std::move(s));
    }
    // The join comes before the first assertion: a failed ASSERT leaves the function, and
    // destroying a thread that is still joinable ends the process.
    writer.join();
    // The sizes are compared first because the loop below indexes `seen` by the frames sent.
    ASSERT_EQ(seen.size(), sent.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
        ASSERT_EQ(seen[i].kind, ClientNews::kFrame) << i;
        ASSERT_EQ(seen[i].bytes, sent[i]) << i;
    }
    // At 65536 bytes a read, the 205458 bytes need at least four.
    EXPECT_GT(steps, 3); // no read takes more than the 64 KiB buffer
    EXPECT_TRUE(socket.IsConnected());
}

TEST_F(SocketTest, PeerClosingIsReportedOnceThenNothing) {
    Connect();
    peer.CloseClient();
    // The end of the stream also makes a socket readable, so the same wait serves for a close as
    // for data.
    Step();
    EXPECT_EQ(Take(), (std::vector<Seen>{{ClientNews::kClosed, {}}}));
    EXPECT_FALSE(socket.IsConnected());
    // Neither another step nor an explicit close may add a second report once the connection has
    // ended.
    socket.Run();
    socket.CloseSocket();
    EXPECT_TRUE(Take().empty());
}

TEST_F(SocketTest, CloseReportsOnceAndStopsReceiving) {
    Connect();
    // This frame is sent before the close but has not been read by any step. It must not turn up
    // afterwards, neither beside the close report nor on a later step.
    ASSERT_TRUE(peer.Write(Frame(100, {1})));
    socket.CloseSocket();
    EXPECT_EQ(Take(), (std::vector<Seen>{{ClientNews::kClosed, {}}}));
    socket.Run();
    socket.CloseSocket();
    EXPECT_TRUE(Take().empty());
    // Writing on a closed socket returns 0 and adds no news, since the close has been reported
    // already.
    EXPECT_EQ(socket.stoc_write("ab", 2), 0u);
    EXPECT_TRUE(Take().empty());
}

// A failed attempt never holds the caller: it ends in one close report, with
// the reason, on a later step, and nothing after it.
TEST(SocketConnect, FailuresAreReportedAsClosedWithTheirReason) {
    LoopbackPeer refusing;
    // The port comes from a listener that is then closed, which gives a port number where nothing
    // is listening and a connection is refused.
    const int refusedPort = refusing.Port();
    refusing.CloseListener();
    struct Case {
        const char* name;
        const char* host;
        int port;
        CloseReason reason;
    };
    // The name ends in a domain reserved for names that do not exist, so no resolver should find
    // it. Port 70000 lies above 65535, the highest there is, and is reported with the same reason
    // as an unknown host.
    const Case cases[] = {
        {"refused", "127.0.0.1", refusedPort, CloseReason::Refused},
        {"name that cannot resolve", "no-such-host.invalid", 2000, CloseReason::UnknownHost},
        {"empty name", "", 2000, CloseReason::UnknownHost},
        {"port out of range", "127.0.0.1", 70000, CloseReason::UnknownHost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClientNewsManager queue;
        LSocket s;
        // The limits lie well below the 2000 ms that RunUntilClosed waits, so an attempt that runs
        // into one of them still ends within the test.
        s.SetLimits({500, 500, 500});
        const auto start = std::chrono::steady_clock::now();
        // The result is not looked at: what counts is that the call returns quickly and that the
        // outcome comes through the queue.
        s.NewSocket(c.host, c.port, &queue);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
        std::list<ClientNews> news;
        queue.CreateReadList(news);
        // Even a failure that could be known at once, such as the empty name, is held back until a
        // step, so a caller is not handed a close report while still inside NewSocket.
        EXPECT_TRUE(news.empty());
        ASSERT_TRUE(RunUntilClosed(s, queue, 2000));
        EXPECT_EQ(s.GetCloseReason(), c.reason);
        s.Run();
        queue.CreateReadList(news);
        EXPECT_TRUE(news.empty());
    }
}

TEST(SocketConnect, HostThatNeverAnswersIsGivenUpWithinTheLimitWithoutHoldingTheCaller) {
    // A listener that never accepts: once its queue is full, further
    // connection requests get no answer at all.
    LoopbackPeer silent(0);
    // The sockets are kept until the end because their connections are what fills the listener's
    // queue; dropping one after its attempt could make room again.
    std::vector<std::unique_ptr<LSocket>> filling;
    std::vector<std::unique_ptr<ClientNewsManager>> queues;
    bool timedOut = false;
    // How many connections the system queues for a listener with a backlog of 0 is not fixed, so
    // attempts are added until one goes unanswered, eight at most.
    for (int attempt = 0; attempt < 8 && !timedOut; ++attempt) {
        queues.push_back(std::make_unique<ClientNewsManager>());
        filling.push_back(std::make_unique<LSocket>());
        LSocket& s = *filling.back();
        s.SetLimits({200, 200, 200});
        const auto start = std::chrono::steady_clock::now();
        s.NewSocket("127.0.0.1", silent.Port(), queues.back().get());
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
        // Each step returns at once; the attempt ends by the limit or connects.
        std::list<ClientNews> news;
        // Two seconds is ten times the limit, so an attempt still without news by then has missed
        // its deadline, and the size check below fails.
        const auto until = start + std::chrono::seconds(2);
        while (news.empty() && std::chrono::steady_clock::now() < until) {
            const auto before = std::chrono::steady_clock::now();
            s.Run();
            EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(50));
            queues.back()->CreateReadList(news);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(news.size(), 1u);
        // An attempt that connected is no failure here: it has taken a place in the queue, and the
        // next attempt follows.
        timedOut = news.front().kind == ClientNews::kClosed;
        if (timedOut) {
            EXPECT_EQ(s.GetCloseReason(), CloseReason::TimedOut);
        }
    }
    EXPECT_TRUE(timedOut);
}

TEST_F(SocketTest, NamesResolveToo) {
    // Goes through name lookup, where the other connections are given a numeric address.
    ASSERT_TRUE(Establish(socket, "localhost", peer.Port(), events));
    EXPECT_TRUE(peer.Accept());
}

TEST_F(SocketTest, SendToAFullBufferCompletesOnceThePeerReads) {
    Connect();
    const int small = 4096;
    // A small send buffer keeps the system from taking the whole block at once, so the write has
    // to go on in parts as the peer makes room.
    setsockopt(socket.GetSocket(), SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    // Far more than both socket buffers hold while the peer is not reading.
    std::vector<char> data(1024 * 1024);
    // The term i * 31 alone would repeat every 256 bytes; adding i / 251 shifts the pattern along,
    // so a lost or doubled block does not pass for the right one.
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 31 + i / 251);
    Bytes received;
    std::thread reader([&] {
        // The pause lets the write run into full buffers before anything is read.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        received = peer.Read(data.size());
    });
    EXPECT_EQ(socket.stoc_write(data.data(), static_cast<unsigned>(data.size())), data.size());
    // `received` is filled by the other thread and may be looked at only after the join.
    reader.join();
    ASSERT_EQ(received.size(), data.size());
    EXPECT_EQ(std::memcmp(received.data(), data.data(), data.size()), 0);
    EXPECT_TRUE(Take().empty());
}

TEST_F(SocketTest, SendToAClosedPeerClosesWithoutKillingTheProcess) {
    Connect();
    peer.CloseClient();
    unsigned result = 1;
    // The first writes after the peer has closed can still succeed, because the system takes the
    // bytes before it learns that nobody will read them. The loop goes on until the failure comes
    // back, at most 100 times with 5 ms between.
    for (int i = 0; i < 100 && result != 0; ++i) {
        result = socket.stoc_write("hello", 5);
        if (result != 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(result, 0u);
    // However many writes were tried, the lost connection gives one close report.
    EXPECT_EQ(Take(), (std::vector<Seen>{{ClientNews::kClosed, {}}}));
}

TEST_F(SocketTest, SendThatCannotCompleteIsGivenUpAtItsDeadlineAndReported) {
    socket.SetLimits({500, 500, 200});
    Connect();
    const int small = 4096;
    setsockopt(socket.GetSocket(), SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    // Four MiB is meant to exceed what both socket buffers take, so without a reader the write
    // cannot finish.
    std::vector<char> data(4 * 1024 * 1024); // the peer never reads
    const auto start = std::chrono::steady_clock::now();
    // The result is 0 although part of the data has gone out: a write that is given up does not
    // return a partial count.
    EXPECT_EQ(socket.stoc_write(data.data(), static_cast<unsigned>(data.size())), 0u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(socket.GetCloseReason(), CloseReason::SendStalled);
    EXPECT_EQ(Take(), (std::vector<Seen>{{ClientNews::kClosed, {}}}));
}

} // namespace
