// What the client relies on from the account and game servers, checked
// against the reference server over loopback with the client's own
// connection code: the account check and its hand-over, the login, the
// route-numbered wrapper, and the lockstep relay of a war between two players.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <list>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "net/LSocket.h"
#include "net/MessageNumber.h"
#include "net/Sm_r.h"
#include "net/Sm_w.h"
#include "net/workRunSys.h"
#include "ServerProcess.h"

namespace {

using namespace std::chrono_literals;
using Frame = std::vector<char>;
namespace up = net::ToServer;
namespace down = net::ToClient;

unsigned short TypeOf(const Frame& frame) {
    Sm_r r(frame.data(), frame.size());
    r.SetReadPosition(2);
    return static_cast<unsigned short>(r.ReadBuff16());
}

// A reader positioned at the body of a frame.
Sm_r BodyOf(const Frame& frame) {
    Sm_r r(frame.data(), frame.size());
    r.SetReadPosition(4);
    return r;
}

// A folder of its own for one test's server, removed at the end.
class TempFolder {
public:
    explicit TempFolder(int tag)
        : path_(std::filesystem::temp_directory_path() /
                ("marchfold-contract-" + std::to_string(getpid()) + "-" + std::to_string(tag))) {
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string Path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// The reference server, started for one test on the shipped content with a
// short frame period; stopped before its folder is removed (member order).
class ReferenceServer {
public:
    ReferenceServer()
        : accountPort_(mftest::FreeLoopbackPort()), gamePort_(mftest::FreeLoopbackPort()),
          folder_(accountPort_),
          process_(MARCHFOLD_SERVER_EXE, folder_.Path(), accountPort_, gamePort_,
                   {"--content", std::string(MARCHFOLD_SOURCE_ROOT) + "/res", "--frame-ms", "50"}) {}
    int AccountPort() const { return accountPort_; }

private:
    int accountPort_;
    int gamePort_;
    TempFolder folder_;
    mftest::ServerProcess process_;
};

// One client connection as the game makes it: LSocket and its event queue.
class Client {
public:
    // Connects, retrying while the server is still starting.
    bool Connect(const std::string& host, int port) {
        const auto limit = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < limit) {
            socket_.NewSocket(host.c_str(), port, &events_);
            std::list<ClientNews> news;
            while (news.empty() && std::chrono::steady_clock::now() < limit) {
                socket_.Run(); // carries the attempt on until it connects or fails
                events_.CreateReadList(news);
                if (news.empty()) std::this_thread::sleep_for(1ms);
            }
            if (!news.empty() && news.front().kind == ClientNews::kConnected) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }
    void Close() { socket_.CloseSocket(); }
    bool Closed() const { return closed_; }

    void SendDirect(Sm_w& w) { socket_.stoc_write(w.GetBuff()->Bytes(), w.GetLen()); }
    void SendRoute(int32_t route, Sm_w& inner) {
        Sm_w outer(static_cast<int>(inner.GetLen()) + 16);
        ASSERT_TRUE(WriteWrapped(outer, route, *inner.GetBuff()));
        SendDirect(outer);
    }

    // Pumps until a frame of one of `types` arrives (returned) or the time is
    // up; every frame received on the way is kept in Received().
    std::optional<Frame> WaitFor(std::initializer_list<unsigned short> types,
                                 std::chrono::milliseconds limit = 10s) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (true) {
            for (; scanned_ < received_.size(); ++scanned_) {
                for (unsigned short type : types)
                    if (TypeOf(received_[scanned_]) == type) return received_[scanned_++];
            }
            if (closed_ || std::chrono::steady_clock::now() >= until) return std::nullopt;
            pollfd p{socket_.GetSocket(), POLLIN, 0};
            poll(&p, 1, 20);
            socket_.Run();
            std::list<ClientNews> news;
            events_.CreateReadList(news);
            for (ClientNews& n : news) {
                if (n.kind == ClientNews::kFrame) received_.push_back(std::move(n.bytes));
                if (n.kind == ClientNews::kClosed) closed_ = true;
            }
        }
    }
    std::optional<Frame> WaitFor(unsigned short type) { return WaitFor({type}); }
    const std::vector<Frame>& Received() const { return received_; }
    // WaitFor scans forward from a mark; Rewind makes it scan those frames again.
    std::size_t Mark() const { return scanned_; }
    void Rewind(std::size_t mark) { scanned_ = mark; }

private:
    ClientNewsManager events_;
    LSocket socket_;
    std::vector<Frame> received_;
    std::size_t scanned_ = 0;
    bool closed_ = false;
};

struct GameServerAddress {
    std::string host;
    int port = 0;
};

// The connect scene's exchange with the account server; returns the ticket.
std::string AccountCheck(Client& c, int accountPort, const std::string& name,
                         GameServerAddress& address) {
    EXPECT_TRUE(c.Connect("127.0.0.1", accountPort));
    Sm_w version(256);
    version.CreateCommand(up::kVersionCheck);
    version.WriteBuff32(30);
    c.SendDirect(version);
    const auto result = c.WaitFor(down::kVersionResult);
    if (!result) return {};
    Sm_r v = BodyOf(*result);
    EXPECT_EQ(v.ReadBuff32(), 0);

    Sm_w account(256);
    account.CreateCommand(up::kAccountCheck);
    account.WriteString(name);
    account.WriteString("contract-password");
    c.SendDirect(account);
    const auto accepted = c.WaitFor(down::kAccountResult);
    if (!accepted) return {};
    Sm_r a = BodyOf(*accepted);
    EXPECT_EQ(a.ReadBuff32(), 0);
    const std::string ticket = a.ReadString();
    EXPECT_FALSE(a.EndIsErr());
    EXPECT_FALSE(ticket.empty());

    const auto named = c.WaitFor(down::kGameServerAddress);
    if (!named) return {};
    Sm_r g = BodyOf(*named);
    const int32_t count = g.ReadBuff32();
    for (int32_t i = 0; i < count && !g.EndIsErr(); ++i) {
        g.ReadString(); // server name
        address.host = g.ReadString();
        address.port = g.ReadBuff32();
    }
    EXPECT_FALSE(g.EndIsErr());
    EXPECT_GE(count, 1);
    c.Close();
    return ticket;
}

// The login scene's exchange with the game server; returns the player id.
int32_t Login(Client& c, const GameServerAddress& address, const std::string& ticket) {
    EXPECT_TRUE(c.Connect(address.host, address.port));
    Sm_w login(256);
    login.CreateCommand(up::kLogin);
    login.WriteString(ticket);
    c.SendDirect(login);
    const auto result = c.WaitFor(down::kLoginResult);
    if (!result) return 0;
    Sm_r r = BodyOf(*result);
    EXPECT_EQ(r.ReadBuff32(), 0);
    const int32_t id = r.ReadBuff32();
    EXPECT_FALSE(r.EndIsErr());
    return id;
}

int32_t LoggedIn(Client& c, int accountPort, const std::string& name) {
    GameServerAddress address;
    Client account;
    const std::string ticket = AccountCheck(account, accountPort, name, address);
    if (ticket.empty()) return 0;
    return Login(c, address, ticket);
}

class ServerContract : public ::testing::Test {
protected:
    ReferenceServer server;
};

TEST_F(ServerContract, AccountServerChecksVersionAndAccountAndNamesTheGameServer) {
    Client refused;
    ASSERT_TRUE(refused.Connect("127.0.0.1", server.AccountPort()));
    Sm_w old(256);
    old.CreateCommand(up::kVersionCheck);
    old.WriteBuff32(29);
    refused.SendDirect(old);
    const auto answer = refused.WaitFor(down::kVersionResult);
    ASSERT_TRUE(answer);
    Sm_r r = BodyOf(*answer);
    EXPECT_NE(r.ReadBuff32(), 0);

    Client c;
    GameServerAddress address;
    EXPECT_FALSE(AccountCheck(c, server.AccountPort(), "contractA", address).empty());
    EXPECT_FALSE(address.host.empty());
    EXPECT_GT(address.port, 0);
}

TEST_F(ServerContract, GameServerLogsInSendsThePlayerDataAndAnswersWrappedRequests) {
    Client c;
    const int32_t id = LoggedIn(c, server.AccountPort(), "contractB");
    ASSERT_NE(id, 0);
    // The player's data follows unasked.
    ASSERT_TRUE(c.WaitFor(down::kHeroes));

    Sm_w online(256);
    online.CreateUser(up::kOnlineListRequest, 0);
    online.WriteBuff32(0);
    c.SendRoute(net::kRouteWorld, online);
    EXPECT_TRUE(c.WaitFor(down::kOnlineList));

    Sm_w rooms(256);
    rooms.CreateUser(up::kRoomListRequest, 0);
    c.SendRoute(net::kRouteWorld, rooms);
    EXPECT_TRUE(c.WaitFor(down::kRoomList));
    EXPECT_FALSE(c.Closed());
}

// Reads message 1002 and returns the power id of the human power of `user`.
int32_t OwnPowerId(const Frame& powers, int32_t user) {
    Sm_r r = BodyOf(powers);
    const int32_t n = r.ReadBuff32();
    int32_t own = -1;
    for (int32_t i = 0; i < n && !r.EndIsErr(); ++i) {
        const int32_t powerId = r.ReadBuff32();
        const int32_t kind = r.ReadBuff32();
        const int32_t userId = r.ReadBuff32();
        r.ReadBuff32();
        r.ReadString();
        for (int k = 0; k < 8; ++k) // fields 6 to 13: unused, team, levels, skill
            r.ReadBuff32();
        r.ReadString();
        const int32_t heroes = r.ReadBuff32();
        for (int32_t h = 0; h < heroes && !r.EndIsErr(); ++h) {
            r.ReadBuff16();
            const auto values = static_cast<unsigned short>(r.ReadBuff16());
            for (unsigned v = 0; v < values; ++v)
                r.ReadBuff16();
        }
        if (kind == 0 && userId == user) own = powerId;
    }
    return r.EndIsErr() ? -1 : own;
}

bool IsWarMessage(const Frame& f) {
    const unsigned short type = TypeOf(f);
    return type >= down::kWarSetup && type <= down::kWarResult;
}

TEST_F(ServerContract, WarMessagesReachBothPlayersInOneOrderAndOrdersAreRelayedToAll) {
    Client a, b;
    const int32_t idA = LoggedIn(a, server.AccountPort(), "contractC");
    const int32_t idB = LoggedIn(b, server.AccountPort(), "contractD");
    ASSERT_NE(idA, 0);
    ASSERT_NE(idB, 0);

    Sm_w create(256);
    create.CreateUser(up::kCreateRoom, 0);
    create.WriteBuff32(1); // pattern 1: one player a side
    a.SendRoute(net::kRouteWorld, create);
    const auto entered = a.WaitFor(down::kRoomEntered);
    ASSERT_TRUE(entered);
    Sm_r e = BodyOf(*entered);
    const int32_t roomId = e.ReadBuff32();

    Sm_w join(256);
    join.CreateUser(up::kJoinRoom, 0);
    join.WriteBuff32(roomId);
    b.SendRoute(net::kRouteWorld, join);
    ASSERT_TRUE(b.WaitFor(down::kRoomEntered));
    Sm_w ready(256);
    ready.CreateUser(up::kRoomReady, 0);
    b.SendRoute(net::kRouteWorld, ready);
    ASSERT_TRUE(b.WaitFor(down::kRoomDetail));

    // B's ready may still be on its way when the first start request arrives:
    // ask again until the server starts the war.
    Sm_w start(256);
    start.CreateUser(up::kStartRoomWar, 0);
    const std::size_t beforeStart = a.Mark();
    bool started = false;
    for (int attempt = 0; attempt < 20 && !started; ++attempt) {
        a.SendRoute(net::kRouteWorld, start);
        started = a.WaitFor({down::kWarSetup}, 500ms).has_value();
    }
    ASSERT_TRUE(started);
    a.Rewind(beforeStart);
    for (Client* c : {&a, &b}) {
        ASSERT_TRUE(c->WaitFor(down::kWarSetup));
        ASSERT_TRUE(c->WaitFor(down::kWarRandTable));
        ASSERT_TRUE(c->WaitFor(down::kWarPowers));
        ASSERT_TRUE(c->WaitFor(down::kWarStart));
    }
    std::optional<Frame> powers;
    for (const Frame& f : a.Received())
        if (TypeOf(f) == down::kWarPowers) powers = f;
    ASSERT_TRUE(powers);
    const int32_t powerA = OwnPowerId(*powers, idA);
    ASSERT_GE(powerA, 0);

    Sm_w readyForWar(256);
    readyForWar.CreateUser(up::kWarReady, 0);
    a.SendRoute(net::kRouteWar, readyForWar);
    b.SendRoute(net::kRouteWar, readyForWar);

    Sm_w order(256);
    order.CreateUser(up::kWarOrder, 0);
    const std::vector<int32_t> values{130, 17, 4, 5, 1};
    order.WriteBuff32(static_cast<int32_t>(values.size()));
    for (int32_t v : values)
        order.WriteBuff32(v);
    a.SendRoute(net::kRouteWar, order);

    for (Client* c : {&a, &b}) {
        const auto relayed = c->WaitFor(down::kWarOrder);
        ASSERT_TRUE(relayed);
        Sm_r r = BodyOf(*relayed);
        EXPECT_EQ(r.ReadBuff32(), powerA);
        const int32_t n = r.ReadBuff32();
        std::vector<int32_t> got;
        for (int32_t i = 0; i < n && !r.EndIsErr(); ++i)
            got.push_back(r.ReadBuff32());
        EXPECT_FALSE(r.EndIsErr());
        EXPECT_EQ(got, values);
    }
    // A few frame ticks later, both have seen the same war messages in the same order.
    for (Client* c : {&a, &b}) {
        for (int tick = 0; tick < 3; ++tick) {
            ASSERT_TRUE(c->WaitFor({down::kWarFrame, down::kWarFrameHold}));
        }
    }
    std::vector<Frame> warA, warB;
    for (const Frame& f : a.Received())
        if (IsWarMessage(f)) warA.push_back(f);
    for (const Frame& f : b.Received())
        if (IsWarMessage(f)) warB.push_back(f);
    const std::size_t common = std::min(warA.size(), warB.size());
    ASSERT_GT(common, 5u);
    for (std::size_t i = 0; i < common; ++i) {
        ASSERT_EQ(warA[i], warB[i]) << "war message " << i;
    }
}

} // namespace
