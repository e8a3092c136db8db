// Starts a whole server in-process on free loopback ports, and talks to it
// with the client's codec over real sockets.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Database.h"
#include "GameContent.h"
#include "ServerCore.h"
#include "Settings.h"
#include "Transport.h"
#include "net/Sm_r.h"
#include "net/Sm_w.h"

namespace mftest {

using Frame = std::vector<uint8_t>;

uint16_t TypeOf(const Frame& f);
// A reader placed on the body of a frame (after its length and type).
Sm_r BodyOf(const Frame& f);

// A transport that keeps what each connection is sent, for the server's
// parts driven without sockets.
class KeptTransport : public mfserver::Transport {
 public:
  void Send(mfserver::ConnId id, const void* data, size_t size) override {
    const auto* p = static_cast<const uint8_t*>(data);
    sent[id].insert(sent[id].end(), p, p + size);
  }
  void Close(mfserver::ConnId) override {}
  size_t Unsent(mfserver::ConnId) const override { return 0; }
  // The types of the whole frames a connection was sent.
  std::vector<uint16_t> Types(mfserver::ConnId id) const {
    std::vector<uint16_t> types;
    auto it = sent.find(id);
    if (it == sent.end()) return types;
    const std::vector<uint8_t>& b = it->second;
    for (size_t at = 0; at + 4 <= b.size(); at += static_cast<size_t>(b[at] | (b[at + 1] << 8)))
      types.push_back(static_cast<uint16_t>(b[at + 2] | (b[at + 3] << 8)));
    return types;
  }
  std::map<mfserver::ConnId, std::vector<uint8_t>> sent;
};

// Settings for tests: free ports, cheap hashing, short timeouts, fast ticks.
mfserver::ServerSettings TestSettings();
// Two patterns (1: two against two, 2: one against one), levels 1 to 80,
// twenty heroes of which the first sixteen are in the hero index, treasure
// skills 1 to 3, VIP grades 1 (10 of money kind 2 a day) and 2 (12), and
// territories 1 to 5. The server keeps no copy of its wars on it (it has no
// war world).
mfserver::GameContent TestContent();
// The shipped game data (res/), loaded once: the server simulates its wars.
const mfserver::GameContent& ShippedContent();

class RunningServer {
 public:
  explicit RunningServer(mfserver::ServerSettings settings = TestSettings(),
                         std::string dbPath = "", mfserver::GameContent content = TestContent());
  ~RunningServer();
  int AccountPort() const { return server_->AccountPort(); }
  int GamePort() const { return server_->GamePort(); }
  const std::string& DbPath() const { return dbPath_; }
  // Stops the loop; the statistics can be read afterwards.
  void Stop();
  const mfserver::ServerCore& Core() const { return server_->Core(); }

 private:
  mfserver::ServerSettings settings_;
  mfserver::GameContent content_;
  std::string dbPath_;
  bool ownsDb_ = false;
  std::unique_ptr<mfserver::Database> db_;
  std::unique_ptr<mfserver::Server> server_;
  std::thread thread_;
};

class TestClient {
 public:
  TestClient() = default;
  ~TestClient();
  TestClient(const TestClient&) = delete;
  TestClient& operator=(const TestClient&) = delete;

  bool Connect(int port);
  // A small receive buffer for the connections made from now on (0: the system's).
  void LimitReceiveBuffer(int bytes) { receiveBuffer_ = bytes; }
  // The local address the connections made from now on come from (any
  // 127.x.y.z on Linux), so that a test can play a second machine.
  void ComeFrom(const std::string& address) { source_ = address; }
  void Close();
  void SendRaw(const void* data, size_t size);
  void Send(const Sm_w& w) { SendRaw(w.GetBuff(), w.GetLen()); }
  // Sends a user-header request inside a command-31 frame on the route.
  void SendWrapped(int32_t route, const Sm_w& inner);

  // The next frame (keep-alives skipped), or nothing within the time.
  std::optional<Frame> Read(int timeoutMs = 10000);
  // Reads until a frame of the type; the frames before it are kept in `seen`.
  std::optional<Frame> WaitFor(uint16_t type, int timeoutMs = 10000, std::vector<Frame>* seen = nullptr);
  // True when the server closed the connection within the time.
  bool WaitClosed(int timeoutMs = 10000);
  // Puts a frame back in front of what has arrived; the next read returns it.
  void Unread(const Frame& f) { pending_.insert(pending_.begin(), f.begin(), f.end()); }

  // The account server's two requests: the version check (10) and the account check (11).
  void SendVersionCheck(int32_t version);
  void SendAccountCheck(const std::string& name, const std::string& password);

  // Account check against the account server; the ticket when accepted.
  // status receives the reply's status (or -1 when none came).
  std::optional<std::string> GetTicket(int accountPort, const std::string& name,
                                       const std::string& password, int* status = nullptr,
                                       int* gamePort = nullptr);
  // Logs in on the game server with the ticket: the player id, or 0; the
  // frames that followed the login result, up to the chat history, are kept.
  int32_t Login(int gamePort, const std::string& ticket, std::vector<Frame>* data = nullptr);
  // Both steps.
  int32_t Enter(const RunningServer& server, const std::string& name,
                const std::string& password = "secret-pass", std::vector<Frame>* data = nullptr);
  int32_t Enter(int accountPort, int gamePort, const std::string& name, const std::string& password,
                std::vector<Frame>* data = nullptr);

  // Without waiting: reads what has arrived and returns the whole frames
  // (keep-alives skipped). Sets closed when the server closed the connection.
  std::vector<Frame> ReadAvailable(bool* closed = nullptr);
  int Fd() const { return fd_; }

 private:
  // The next whole frame that has arrived (keep-alives dropped), if any.
  std::optional<Frame> TakeFrame();

  int fd_ = -1;
  int receiveBuffer_ = 0;
  std::string source_;
  std::vector<uint8_t> pending_;
};

// The bytes of a user-header request inside a command-31 frame on the route.
std::vector<uint8_t> Wrapped(int32_t route, const Sm_w& inner);

// Runs SQL on a database file while the server goes on using it: rows a test
// writes straight into the server's store. A failed statement fails the test.
void ExecSql(const std::string& dbPath, const std::string& sql);

// A request with a user header and 32-bit values.
std::unique_ptr<Sm_w> Request(uint16_t type, std::initializer_list<int32_t> values = {});

// The room the client is put into by message 150, or 0 when none came.
int32_t EnteredRoom(TestClient& c, int timeoutMs = 10000);

// The client's stream from the war set-up (1000) until `ticks` frame ticks.
std::vector<Frame> WarStream(TestClient& c, int ticks);

// The room master asks for the war's start until the server accepts it (a
// member's ready request may still be on its way when the first one arrives).
// The accepted war's set-up stays unread. False when no start came.
bool StartRoomWar(TestClient& master);

}  // namespace mftest
