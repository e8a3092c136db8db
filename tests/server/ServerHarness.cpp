/*
 * Runs a real server on its own thread and drives it through blocking loopback sockets, so a test
 * exercises the wire format as well as the game rules. Bytes from the socket gather in the
 * client's pending buffer; TakeFrame cuts whole frames off its front, and the reading methods are
 * built on that. A player gets in by two steps in order: a ticket from the account port, then a
 * login with it on the game port. The free functions at the end build requests and wait for
 * particular replies on top of the client.
 */
#include "ServerHarness.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "net/MessageNumber.h"
#include "net/Sm_r.h"

namespace mftest {

using namespace std::chrono;

// The type is the little-endian 16-bit value at bytes 2 and 3: 0xE8 0x03 gives 0x03E8, which is
// 1000. A frame shorter than 4 bytes has no type and yields 0.
uint16_t TypeOf(const Frame& f) { return f.size() >= 4 ? static_cast<uint16_t>(f[2] | (f[3] << 8)) : 0; }

Sm_r BodyOf(const Frame& f) {
  Sm_r r(f.data(), f.size());
  r.SetReadPosition(4);
  return r;
}

mfserver::ServerSettings TestSettings() {
  mfserver::ServerSettings s;
  s.accountPort = 0;
  s.gamePort = 0;
  s.pwhashOps = 1;
  s.pwhashMem = 8192;
  s.framePeriodMs = 40;
  s.readyWaitMs = 2000;
  s.rejoinGraceMs = 500;
  s.partialFrameMs = 300;
  s.preLoginIdleMs = 5000;
  s.ticketLifetimeMs = 2000;
  return s;
}

mfserver::GameContent TestContent() {
  mfserver::GameContent c;
  c.patterns[1] = mfserver::PatternInfo{1, 2, 2};
  c.patterns[2] = mfserver::PatternInfo{2, 1, 1};
  for (int32_t l = 1; l <= 80; ++l) c.patternLevels[l] = true;
  for (int32_t id = 101; id <= 120; ++id) {
    mfserver::HeroInfo h;
    h.id = id;
    // Ids 101 to 116 are indexed and 117 to 120 are not, so tests have heroes on both sides of
    // that check.
    h.indexed = id <= 116;
    // The first base value repeats the id, so it differs from hero to hero while the other three
    // are alike.
    h.base = {static_cast<int16_t>(id), 20, 30, 40};
    h.groupCost = 100;
    c.heroes[id] = h;
  }
  for (int32_t id = 1; id <= 3; ++id) c.treasureSkills[id] = mfserver::TreasureSkillInfo{id - 1, 20};
  c.vips[1] = mfserver::VipInfo{2, 10};
  c.vips[2] = mfserver::VipInfo{2, 12};
  c.territoryIds = {1, 2, 3, 4, 5};
  return c;
}

const mfserver::GameContent& ShippedContent() {
  // A local static is initialised once even when several threads arrive together. A failed load is
  // only printed, so the reason shows up on stderr ahead of the tests that then fail.
  static const mfserver::GameContent content = [] {
    mfserver::GameContent c;
    std::string problem;
    if (!mfserver::GameContent::Load(MARCHFOLD_RES_DIR, c, problem))
      std::fprintf(stderr, "shipped content: %s\n", problem.c_str());
    return c;
  }();
  return content;
}

namespace {
// The process id keeps test binaries running in parallel apart, and the atomic counter keeps
// servers within one process apart.
std::string TempDbPath() {
  static std::atomic<int> counter{0};
  auto dir = std::filesystem::temp_directory_path();
  return (dir / ("mf-server-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".sqlite"))
      .string();
}
}  // namespace

// Settings, content and database must be in place before Start, which is given the members and not
// the parameters. The thread comes last because its lambda uses server_. Without a database or a
// server no test can go on, so either failure aborts the process.
RunningServer::RunningServer(mfserver::ServerSettings settings, std::string dbPath,
                             mfserver::GameContent content)
    : settings_(std::move(settings)), content_(std::move(content)), dbPath_(std::move(dbPath)) {
  // Only a path made up here is owned and deleted later. A file named by the caller outlives this
  // object, so a test can open it again with a second server.
  if (dbPath_.empty()) {
    dbPath_ = TempDbPath();
    ownsDb_ = true;
  }
  std::string error;
  db_ = mfserver::Database::Open(dbPath_, error);
  if (!db_) {
    std::fprintf(stderr, "database: %s\n", error.c_str());
    std::abort();
  }
  server_ = mfserver::Server::Start(settings_, content_, *db_, error);
  if (!server_) {
    std::fprintf(stderr, "server: %s\n", error.c_str());
    std::abort();
  }
  thread_ = std::thread([this] { server_->Run(); });
}

// Joining guarantees that the loop has ended before the caller reads its state. After the join the
// thread is no longer joinable, so a second call, such as the destructor's, does nothing.
void RunningServer::Stop() {
  if (thread_.joinable()) {
    server_->Stop();
    thread_.join();
  }
}

RunningServer::~RunningServer() {
  // The order matters: the loop must end before its server is destroyed, and the server goes
  // before the database it was started with.
  Stop();
  server_.reset();
  db_.reset();
  if (ownsDb_) {
    std::error_code ec;
    // SQLite may leave write-ahead log and shared-memory files beside the database. The error code
    // overload keeps a missing one from throwing in the destructor.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(dbPath_ + suffix, ec);
  }
}

TestClient::~TestClient() { Close(); }

bool TestClient::Connect(int port) {
  Close();
  fd_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int one = 1;
  setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  // The size is set before connect because TCP agrees on window scaling during the handshake.
  if (receiveBuffer_ > 0) setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer_, sizeof receiveBuffer_);
  // The local port stays 0, so the system picks one and only the address is fixed.
  if (!source_.empty()) {
    sockaddr_in local{};
    local.sin_family = AF_INET;
    if (inet_pton(AF_INET, source_.c_str(), &local.sin_addr) != 1 ||
        bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
      return false;
  }
  // Bytes left from an earlier connection would otherwise be read as the start of the new stream.
  pending_.clear();
  return connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
}

void TestClient::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

// Send may accept only part of the data, so the loop goes on from where it stopped. MSG_NOSIGNAL
// turns a write to a closed connection into an error instead of a signal that would kill the test
// process. Errors are not reported; the caller notices them when the expected reply stays away.
void TestClient::SendRaw(const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = send(fd_, p, size, MSG_NOSIGNAL);
    if (n <= 0) return;
    p += n;
    size -= static_cast<size_t>(n);
  }
}

std::vector<uint8_t> Wrapped(int32_t route, const Sm_w& inner) {
  // The 16 extra bytes leave room for the outer header and the route.
  Sm_w outer(static_cast<int>(inner.GetLen()) + 16);
  outer.CreateCommand(net::ToServer::kWrapper);
  outer.WriteBuff32(route);
  outer.WriteTCP_MES_BASE(inner.GetBuff());
  const auto* p = reinterpret_cast<const uint8_t*>(outer.GetBuff());
  return std::vector<uint8_t>(p, p + outer.GetLen());
}

void TestClient::SendWrapped(int32_t route, const Sm_w& inner) {
  const std::vector<uint8_t> bytes = Wrapped(route, inner);
  SendRaw(bytes.data(), bytes.size());
}

// The length counts its own two bytes, so 0x2C 0x01 means 300 bytes in all. An incomplete frame
// stays pending until more data arrives. A length of exactly 2 is a keep-alive: it is removed and
// the loop looks at what follows.
std::optional<Frame> TestClient::TakeFrame() {
  while (pending_.size() >= 2) {
    size_t length = pending_[0] | (pending_[1] << 8);
    if (length < 2 || length > pending_.size()) break;
    Frame f(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(length));
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(length));
    if (length > 2) return f;
  }
  return std::nullopt;
}

std::optional<Frame> TestClient::Read(int timeoutMs) {
  const auto deadline = steady_clock::now() + milliseconds(timeoutMs);
  for (;;) {
    // Buffered frames come first, since one recv can bring several and poll would not report those
    // already taken from the socket.
    if (auto f = TakeFrame()) return f;
    int left = static_cast<int>(duration_cast<milliseconds>(deadline - steady_clock::now()).count());
    if (left <= 0 || fd_ < 0) return std::nullopt;
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, left) <= 0) return std::nullopt;
    uint8_t buf[65536];
    ssize_t n = recv(fd_, buf, sizeof buf, 0);
    if (n <= 0) return std::nullopt;
    pending_.insert(pending_.end(), buf, buf + n);
  }
}

// One deadline covers the whole search, so a steady flow of other frames cannot prolong it. Frames
// of other types are dropped for good unless `seen` is given.
std::optional<Frame> TestClient::WaitFor(uint16_t type, int timeoutMs, std::vector<Frame>* seen) {
  const auto deadline = steady_clock::now() + milliseconds(timeoutMs);
  for (;;) {
    int left = static_cast<int>(duration_cast<milliseconds>(deadline - steady_clock::now()).count());
    if (left <= 0) return std::nullopt;
    auto f = Read(left);
    if (!f) return std::nullopt;
    if (TypeOf(*f) == type) return f;
    if (seen) seen->push_back(std::move(*f));
  }
}

// Data that arrives meanwhile is thrown away, not added to the pending buffer. A reset counts as
// closed just as an orderly end does, and a client without a socket returns true at once.
bool TestClient::WaitClosed(int timeoutMs) {
  const auto deadline = steady_clock::now() + milliseconds(timeoutMs);
  for (;;) {
    int left = static_cast<int>(duration_cast<milliseconds>(deadline - steady_clock::now()).count());
    if (left <= 0 || fd_ < 0) return fd_ < 0;
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, left) <= 0) return false;
    uint8_t buf[65536];
    ssize_t n = recv(fd_, buf, sizeof buf, 0);
    if (n <= 0) return true;
  }
}

void TestClient::SendVersionCheck(int32_t version) {
  Sm_w w(64);
  w.CreateCommand(net::ToServer::kVersionCheck);
  w.WriteBuff32(version);
  Send(w);
}

void TestClient::SendAccountCheck(const std::string& name, const std::string& password) {
  Sm_w w(256);
  w.CreateCommand(net::ToServer::kAccountCheck);
  w.WriteString(name);
  w.WriteString(password);
  Send(w);
}

std::optional<std::string> TestClient::GetTicket(int accountPort, const std::string& name,
                                                 const std::string& password, int* status, int* gamePort) {
  // Set first, so that every early return before the reply leaves -1.
  if (status) *status = -1;
  if (!Connect(accountPort)) return std::nullopt;
  SendVersionCheck(30);
  // The account check has to wait for this answer, because the server refuses one sent before the
  // version. The result's value is not looked at here.
  auto v = WaitFor(net::ToClient::kVersionResult);
  if (!v) return std::nullopt;
  SendAccountCheck(name, password);
  auto reply = WaitFor(net::ToClient::kAccountResult, 10000);
  if (!reply) return std::nullopt;
  Sm_r r = BodyOf(*reply);
  int32_t st = r.ReadBuff32();
  if (status) *status = st;
  if (st == 1 || st == 2) return std::nullopt;
  std::string ticket = r.ReadString();
  auto where = WaitFor(net::ToClient::kGameServerAddress);
  if (!where) return std::nullopt;
  Sm_r w = BodyOf(*where);
  int32_t count = w.ReadBuff32();
  // The strings are read only to move on to the port behind them. With several entries the last
  // port wins.
  for (int32_t i = 0; i < count; ++i) {
    w.ReadString();
    w.ReadString();
    int32_t port = w.ReadBuff32();
    if (gamePort) *gamePort = port;
  }
  Close();
  return ticket;
}

// The result 0 covers each failure: no connection, no reply, a refusal or a missing chat history.
// `data` is written only on success, with the chat history as its last frame.
int32_t TestClient::Login(int gamePort, const std::string& ticket, std::vector<Frame>* data) {
  if (!Connect(gamePort)) return 0;
  Sm_w login(256);
  login.CreateCommand(net::ToServer::kLogin);
  login.WriteString(ticket);
  Send(login);
  auto reply = WaitFor(net::ToClient::kLoginResult);
  if (!reply) return 0;
  Sm_r r = BodyOf(*reply);
  if (r.ReadBuff32() != 0) return 0;
  int32_t id = r.ReadBuff32();
  // The player's data ends with the chat history.
  std::vector<Frame> frames;
  auto history = WaitFor(net::ToClient::kChatHistory, 2000, &frames);
  if (!history) return 0;
  frames.push_back(std::move(*history));
  if (data) *data = std::move(frames);
  return id;
}

int32_t TestClient::Enter(const RunningServer& server, const std::string& name, const std::string& password,
                          std::vector<Frame>* data) {
  return Enter(server.AccountPort(), server.GamePort(), name, password, data);
}

int32_t TestClient::Enter(int accountPort, int gamePort, const std::string& name, const std::string& password,
                          std::vector<Frame>* data) {
  auto ticket = GetTicket(accountPort, name, password);
  return ticket ? Login(gamePort, *ticket, data) : 0;
}

// Makes a single non-blocking recv of at most 65536 bytes, so a larger backlog needs further
// calls. Having no data yet is not a close, and whole frames that came before a close are still
// returned.
std::vector<Frame> TestClient::ReadAvailable(bool* closed) {
  std::vector<Frame> out;
  if (closed) *closed = fd_ < 0;
  if (fd_ < 0) return out;
  uint8_t buf[65536];
  ssize_t n = recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
  if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
    if (closed) *closed = true;
  } else if (n > 0) {
    pending_.insert(pending_.end(), buf, buf + n);
  }
  while (auto f = TakeFrame()) out.push_back(std::move(*f));
  return out;
}

void ExecSql(const std::string& dbPath, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(dbPath.c_str(), &db), SQLITE_OK);
  // The server may hold the write lock at this moment; the statement then waits up to 5 seconds
  // instead of failing as busy.
  sqlite3_busy_timeout(db, 5000);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "") << sql;
  sqlite3_free(error);
  sqlite3_close(db);
}

std::unique_ptr<Sm_w> Request(uint16_t type, std::initializer_list<int32_t> values) {
  auto w = std::make_unique<Sm_w>(256);
  w->CreateUser(type, 0);
  for (int32_t v : values) w->WriteBuff32(v);
  return w;
}

int32_t EnteredRoom(TestClient& c, int timeoutMs) {
  auto f = c.WaitFor(net::ToClient::kRoomEntered, timeoutMs);
  return f ? BodyOf(*f).ReadBuff32() : 0;
}

std::vector<Frame> WarStream(TestClient& c, int ticks) {
  std::vector<Frame> out;
  auto setup = c.WaitFor(net::ToClient::kWarSetup, 15000);
  if (!setup) return out;
  out.push_back(*setup);
  // Only war frames count towards `ticks`, but everything received is kept. The stream comes back
  // shorter when nothing arrives for 15 seconds or the connection closes.
  for (int seen = 0; seen < ticks;) {
    auto f = c.Read(15000);
    if (!f) break;
    seen += TypeOf(*f) == net::ToClient::kWarFrame;
    out.push_back(std::move(*f));
  }
  return out;
}

bool StartRoomWar(TestClient& master) {
  // Twenty tries of 500 ms give the server about 10 seconds. Other frames that arrive during the
  // waits are dropped.
  for (int attempt = 0; attempt < 20; ++attempt) {
    master.SendWrapped(1, *Request(net::ToServer::kStartRoomWar));
    if (auto setup = master.WaitFor(net::ToClient::kWarSetup, 500)) {
      // Put back whole, header included, so that a following WarStream finds the set-up it waits
      // for first.
      master.Unread(*setup);
      return true;
    }
  }
  return false;
}

}  // namespace mftest
