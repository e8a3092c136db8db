// Load test of the reference server, loopback only and bounded in clients and
// time: starts marchfold-server as a child on free ports, logs in N clients,
// puts them four by four into rooms, starts every room's war and lets the
// wars run, each client sending an order every few seconds. Reports the
// ticks received on time, the worst tick delay seen by a client, the server's
// own tick figures and its memory; fails when two members of a war did not
// receive the same stream or a client lost its connection.
//
//   server_load [--clients 200] [--rooms 50] [--seconds 60] [--frame-ms 300]
//               [--pattern 3] [--content DIR]
// The pattern must have two slots per team; the content defaults to the
// shipped game data.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ServerHarness.h"
#include "net/MessageNumber.h"

using namespace mftest;
using Clock = std::chrono::steady_clock;
namespace C = net::ToClient;
namespace S = net::ToServer;

namespace {

struct Args {
  int clients = 200, rooms = 50, seconds = 60, frameMs = 300, pattern = 3;
  std::string content = MARCHFOLD_SOURCE_DIR "/res";
};

struct ServerChild {
  pid_t pid = -1;
  int out = -1;
  int accountPort = 0, gamePort = 0;
  std::string lastLines;
};

bool StartServer(const std::string& db, const Args& args, ServerChild& child) {
  int pipeFd[2];
  if (pipe(pipeFd) != 0) return false;
  child.pid = fork();
  if (child.pid == 0) {
    dup2(pipeFd[1], 1);
    close(pipeFd[0]);
    const std::string frame = std::to_string(args.frameMs);
    execl(MARCHFOLD_SERVER_BINARY, "marchfold-server", "--db", db.c_str(), "--account-port", "0",
          "--game-port", "0", "--frame-ms", frame.c_str(), "--pwhash-ops", "1", "--pwhash-mem", "8192",
          "--content", args.content.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeFd[1]);
  child.out = pipeFd[0];
  std::string line;
  char c;
  while (read(child.out, &c, 1) == 1 && c != '\n') line += c;
  const char* a = std::strstr(line.c_str(), "account server on ");
  const char* g = std::strstr(line.c_str(), "game server on ");
  if (!a || !g) return false;
  child.accountPort = std::atoi(std::strrchr(std::string(a, g).c_str(), ':') + 1);
  child.gamePort = std::atoi(std::strrchr(g, ':') + 1);
  return child.accountPort > 0 && child.gamePort > 0;
}

std::string ProcStatus(pid_t pid, const char* key) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind(key, 0) == 0) return line.substr(std::strlen(key));
  return "?";
}

uint64_t Fnv(uint64_t h, const Frame& f) {
  for (uint8_t b : f) h = (h ^ b) * 1099511628211ull;
  return h;
}

struct Player {
  TestClient net;
  int32_t id = 0;
  bool inWar = false;
  uint64_t hash = 1469598103934665603ull;
  std::vector<uint64_t> hashAtTick;  // the stream's hash after each tick
  std::vector<Clock::time_point> tickAt;
  Clock::time_point nextOrder;
  bool lost = false;
};

}  // namespace

int main(int argc, char** argv) {
  Args args;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string k = argv[i];
    const int v = std::atoi(argv[i + 1]);
    if (k == "--content") args.content = argv[i + 1];
    if (k == "--pattern") args.pattern = v;
    if (k == "--clients") args.clients = std::clamp(v, 4, 1000);
    if (k == "--rooms") args.rooms = std::clamp(v, 1, 250);
    if (k == "--seconds") args.seconds = std::clamp(v, 1, 600);
    if (k == "--frame-ms") args.frameMs = std::clamp(v, 20, 5000);
  }
  args.rooms = std::min(args.rooms, args.clients / 4);
  const std::string db =
      (std::filesystem::temp_directory_path() / ("mf-load-" + std::to_string(getpid()) + ".sqlite")).string();
  ServerChild server;
  if (!StartServer(db, args, server)) {
    std::fprintf(stderr, "server_load: the server did not start\n");
    return 1;
  }
  std::vector<Player> players(static_cast<size_t>(args.clients));
  const auto loginStart = Clock::now();
  for (size_t i = 0; i < players.size(); ++i) {
    players[i].id = players[i].net.Enter(server.accountPort, server.gamePort, "load" + std::to_string(i),
                                         "load-password");
    if (!players[i].id) {
      std::fprintf(stderr, "server_load: client %zu could not log in\n", i);
      kill(server.pid, SIGTERM);
      return 1;
    }
  }
  const double loginSeconds = std::chrono::duration<double>(Clock::now() - loginStart).count();

  // Rooms of four: the first creates, three join and are ready, the first starts.
  for (int r = 0; r < args.rooms; ++r) {
    Player* m[4];
    for (int k = 0; k < 4; ++k) m[k] = &players[static_cast<size_t>(r * 4 + k)];
    m[0]->net.SendWrapped(1, *Request(S::kCreateRoom, {args.pattern}));
    const int32_t room = EnteredRoom(m[0]->net, 5000);
    if (!room) {
      std::fprintf(stderr, "server_load: no room on pattern %d (it needs two slots a team)\n", args.pattern);
      kill(server.pid, SIGTERM);
      return 1;
    }
    for (int k = 1; k < 4; ++k) {
      m[k]->net.SendWrapped(1, *Request(S::kJoinRoom, {room}));
      EnteredRoom(m[k]->net, 5000);
      m[k]->net.SendWrapped(1, *Request(S::kRoomReady));
    }
    bool started = false;
    for (int attempt = 0; attempt < 50 && !started; ++attempt) {
      m[0]->net.SendWrapped(1, *Request(S::kStartRoomWar));
      for (;;) {
        auto f = m[0]->net.Read(2000);
        if (!f) break;
        if (TypeOf(*f) == C::kLobbyMessage) {
          started = true;
          break;
        }
        if (TypeOf(*f) == C::kNoticeRed) break;  // not everyone ready yet
      }
    }
    if (!started) {
      std::fprintf(stderr, "server_load: room %d did not start\n", r);
      kill(server.pid, SIGTERM);
      return 1;
    }
    for (Player* p : m) p->inWar = true;
  }
  const auto runStart = Clock::now();
  for (size_t i = 0; i < players.size(); ++i) {
    if (!players[i].inWar) continue;
    players[i].net.SendWrapped(2, *Request(S::kWarReady));
    players[i].nextOrder = runStart + std::chrono::milliseconds(500 + 37 * static_cast<int>(i % 80));
  }

  // The run: read everything, send an order every three seconds per client.
  std::vector<pollfd> fds(players.size());
  const auto end = runStart + std::chrono::seconds(args.seconds);
  uint64_t orders = 0;
  while (Clock::now() < end) {
    for (size_t i = 0; i < players.size(); ++i) fds[i] = pollfd{players[i].net.Fd(), POLLIN, 0};
    poll(fds.data(), fds.size(), 20);
    const auto now = Clock::now();
    for (size_t i = 0; i < players.size(); ++i) {
      Player& p = players[i];
      if (!p.inWar || p.lost) continue;
      if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
        bool closed = false;
        for (Frame& f : p.net.ReadAvailable(&closed)) {
          const uint16_t type = TypeOf(f);
          if (type < C::kWarSetup) continue;  // lobby and world messages
          p.hash = Fnv(p.hash, f);
          if (type == C::kWarFrame) {
            p.hashAtTick.push_back(p.hash);
            p.tickAt.push_back(now);
          }
        }
        p.lost = p.lost || closed;
      }
      if (now >= p.nextOrder) {
        p.net.SendWrapped(2, *Request(S::kWarOrder, {3, 130, p.id, static_cast<int32_t>(orders)}));
        ++orders;
        p.nextOrder += std::chrono::seconds(3);
      }
    }
  }

  // Figures: every member of a war must hold the same stream up to the last
  // tick all of them received.
  int mismatched = 0, lost = 0;
  uint64_t ticks = 0, onTime = 0;
  double worstMs = 0;
  const double period = args.frameMs;
  for (int r = 0; r < args.rooms; ++r) {
    size_t common = SIZE_MAX;
    for (int k = 0; k < 4; ++k) common = std::min(common, players[static_cast<size_t>(r * 4 + k)].hashAtTick.size());
    if (common == 0) {
      ++mismatched;
      continue;
    }
    const uint64_t h = players[static_cast<size_t>(r * 4)].hashAtTick[common - 1];
    for (int k = 1; k < 4; ++k)
      if (players[static_cast<size_t>(r * 4 + k)].hashAtTick[common - 1] != h) ++mismatched;
  }
  for (Player& p : players) {
    lost += p.lost;
    for (size_t k = 0; k < p.tickAt.size(); ++k) {
      const double delay =
          std::chrono::duration<double, std::milli>(p.tickAt[k] - p.tickAt[0]).count() - static_cast<double>(k) * period;
      ++ticks;
      if (delay < period) ++onTime;
      worstMs = std::max(worstMs, delay);
    }
  }
  const std::string rss = ProcStatus(server.pid, "VmRSS:"), peak = ProcStatus(server.pid, "VmHWM:");
  kill(server.pid, SIGTERM);
  std::string serverReport;
  char buf[512];
  ssize_t n;
  while ((n = read(server.out, buf, sizeof buf)) > 0) serverReport.append(buf, static_cast<size_t>(n));
  int status = 0;
  waitpid(server.pid, &status, 0);
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(db + suffix);

  std::printf("clients %d in %d rooms on pattern %d, %d s of war at %d ms a frame (logins took %.1f s)\n",
              args.clients, args.rooms, args.pattern, args.seconds, args.frameMs, loginSeconds);
  std::printf("ticks received %llu, on time %llu (%.3f%%), worst tick delay %.1f ms, orders sent %llu\n",
              static_cast<unsigned long long>(ticks), static_cast<unsigned long long>(onTime),
              ticks ? 100.0 * static_cast<double>(onTime) / static_cast<double>(ticks) : 0.0, worstMs,
              static_cast<unsigned long long>(orders));
  std::printf("server memory: resident%s, peak%s\n", rss.c_str(), peak.c_str());
  std::printf("%s", serverReport.c_str());
  std::printf("wars with differing streams %d, clients that lost the connection %d\n", mismatched, lost);
  return mismatched || lost || ticks == 0 ? 1 : 0;
}
