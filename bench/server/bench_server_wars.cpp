// Load test of the server's wars: marchfold-server runs as a child with all
// its threads on one processor, and N players play N/4 wars of four (pattern
// 3, two against two), every one of which the server simulates. The players
// read everything; every few seconds each sends an order chosen from a copy
// of his war (one copy a war, fed with its first member's stream): part of a
// city's soldiers with its heroes sent to the nearest city of the other team,
// or soldiers recruited, so that armies march and battles are fought.
//
// Reports the ticks the players received (on time: within one frame period of
// the war's schedule, anchored at its first tick), the server's resident
// memory, and the wars and frames the server simulated. With --check it
// fails when a tick was a frame period late or missing, a player lost his
// connection, two members of a war received different streams, the server
// simulated fewer wars than were played or fewer frames than it sent ticks,
// or (with --budget-mib) its memory passed the budget.
//
//   bench_server_wars [--clients 2000] [--seconds 60] [--settle-seconds 5]
//                     [--frame-ms 300] [--cpu N] [--readers 4]
//                     [--order-seconds 3] [--server PATH] [--content DIR]
//                     [--check] [--budget-mib 500]
#include <poll.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "WarSimulation.h"
#include "WarWorld.h"
#include "data/XmlManager.h"
#include "load/LoadDatabase.h"
#include "load/LoadPlayers.h"
#include "load/ServerChild.h"
#include "net/MessageNumber.h"
#include "war/WarObject.h"

using namespace mfload;
using mftest::Request;
namespace C = net::ToClient;
namespace S = net::ToServer;

namespace {

struct Args {
  int clients = 2000, framePeriodMs = 300, readers = 4, cpu = -1;
  double seconds = 60, settleSeconds = 5, orderSeconds = 3;
  std::string server = MARCHFOLD_SERVER_BINARY, content = MARCHFOLD_SOURCE_DIR "/res";
  bool check = false;
  long budgetMiB = 0;
};

bool ParseArgs(int argc, char** argv, Args& a) {
  for (int i = 1; i < argc; ++i) {
    const std::string k = argv[i];
    if (k == "--check") {
      a.check = true;
      continue;
    }
    if (i + 1 >= argc) return false;
    const std::string v = argv[++i];
    const long n = std::atol(v.c_str());
    if (k == "--clients") a.clients = static_cast<int>(std::clamp(n, 4L, 8000L)) / 4 * 4;
    else if (k == "--frame-ms") a.framePeriodMs = static_cast<int>(std::clamp(n, 5L, 5000L));
    else if (k == "--readers") a.readers = static_cast<int>(std::clamp(n, 1L, 32L));
    else if (k == "--cpu") a.cpu = static_cast<int>(n);
    else if (k == "--seconds") a.seconds = std::clamp(std::atof(v.c_str()), 1.0, 3600.0);
    else if (k == "--settle-seconds") a.settleSeconds = std::clamp(std::atof(v.c_str()), 0.0, 600.0);
    else if (k == "--order-seconds") a.orderSeconds = std::clamp(std::atof(v.c_str()), 0.1, 600.0);
    else if (k == "--server") a.server = v;
    else if (k == "--content") a.content = v;
    else if (k == "--budget-mib") a.budgetMiB = n;
    else return false;
  }
  return true;
}

// The last processor this process may run on: the server gets it alone.
int LastCpu() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
  int last = 0;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &set)) last = c;
  return last;
}

// One war: its four players and a copy of it, fed with the first one's stream.
struct War {
  Player* members[4] = {};
  std::unique_ptr<mfserver::WarSimulation> copy;
  int64_t endedUs = INT64_MAX;  // when its result (1013) reached the first member
};

// An order for the player's power from the war as the copy has it: part of a
// city's soldiers, with the player's heroes in it, to the nearest map city of
// the other team; failing that, soldiers recruited in one of his cities.
std::vector<int32_t> PlausibleOrder(const WarObject& war, int32_t userId, uint32_t choice) {
  const WarPower* own = nullptr;
  for (const auto& [id, power] : war.powers)
    if (power.kind == 0 && power.userId == userId) own = &power;
  if (!own) return {};
  std::vector<const WarCity*> cities;
  for (const auto& [id, city] : war.Cities())
    if (city.power == own) cities.push_back(&city);
  if (cities.empty()) return {};
  const WarCity& from = *cities[choice % cities.size()];
  const WarCity* target = nullptr;
  int64_t nearest = INT64_MAX;
  for (const auto& [id, city] : war.Cities()) {
    if (city.founded || !city.power || city.power->team == own->team) continue;
    const int64_t dx = city.x - from.x, dy = city.y - from.y, d = dx * dx + dy * dy;
    if (d < nearest) nearest = d, target = &city;
  }
  std::vector<int32_t> heroes, pairs;
  for (const auto& [heroId, unused] : from.heroes) {
    auto hero = war.heroes.find(heroId);
    if (hero != war.heroes.end() && hero->second.power == own && heroes.size() < 2) heroes.push_back(heroId);
  }
  for (const auto& [kind, amount] : from.resources)
    if (amount > 0 && war.Tables().IsSoldierKind(kind)) pairs.insert(pairs.end(), {kind, 60});
  if (!target || heroes.empty() || pairs.empty()) return {103, from.id, 100};
  std::vector<int32_t> order = {120, from.id, target->x, target->y, 0, static_cast<int32_t>(heroes.size())};
  order.insert(order.end(), heroes.begin(), heroes.end());
  order.push_back(static_cast<int32_t>(pairs.size()));
  order.insert(order.end(), pairs.begin(), pairs.end());
  return order;
}

// Reads the wars' players until stop; each sends an order every orderEveryUs.
void PlayWars(const std::vector<War*>& wars, int64_t orderEveryUs, const std::atomic<bool>& stop) {
  std::vector<Player*> players;
  std::vector<War*> warOf;
  for (War* w : wars)
    for (Player* p : w->members) players.push_back(p), warOf.push_back(w);
  std::vector<pollfd> fds(players.size());
  uint32_t choice = 0;
  // The first member's frames feed the war's copy.
  auto read = [&](size_t i, int64_t now) {
    War& w = *warOf[i];
    if (players[i] != w.members[0]) return ReadArrived(*players[i], now);
    ReadArrived(*players[i], now, [&w, now](const uint8_t* f, size_t n) {
      w.copy->Feed(reinterpret_cast<const char*>(f), n);
      if (static_cast<uint16_t>(f[2] | (f[3] << 8)) == C::kWarResult) w.endedUs = now;
    });
  };
  for (size_t i = 0; i < players.size(); ++i) read(i, NowUs());
  while (!stop) {
    for (size_t i = 0; i < players.size(); ++i) fds[i] = pollfd{players[i]->net.Fd(), POLLIN, 0};
    poll(fds.data(), fds.size(), 10);
    const int64_t now = NowUs();
    for (size_t i = 0; i < players.size(); ++i) {
      Player& p = *players[i];
      if (p.log.lost) continue;
      if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) read(i, now);
      if (now < p.nextOrderUs) continue;
      p.nextOrderUs += orderEveryUs;
      const WarObject* war = warOf[i]->copy->War();
      if (!war || !war->Started()) continue;
      std::vector<int32_t> order = PlausibleOrder(*war, p.id, choice++ * 2654435761u);
      if (order.empty()) continue;
      auto request = Request(S::kWarOrder, {static_cast<int32_t>(order.size())});
      for (int32_t v : order) request->WriteBuff32(v);
      p.net.SendWrapped(2, *request);
    }
  }
}

struct Ticks {
  uint64_t count = 0, onTime = 0, missing = 0;
  double worstMs = 0;
};

// A player's ticks due from `fromUs` (on the schedule anchored at his first
// tick) until a frame period before `untilUs` (his war's end, or the run's).
void AddTicks(const TickLog& log, int64_t periodUs, int64_t fromUs, int64_t untilUs, Ticks& out) {
  if (log.arrivalsUs.empty()) return;
  const int64_t t0 = log.arrivalsUs[0];
  for (size_t k = 0;; ++k) {
    const int64_t due = t0 + static_cast<int64_t>(k) * periodUs;
    if (due + periodUs >= untilUs || (log.lost && due >= log.lostAtUs)) break;
    if (due < fromUs) continue;
    if (k >= log.arrivalsUs.size()) {
      ++out.missing;
      continue;
    }
    const double late = static_cast<double>(log.arrivalsUs[k] - due) / 1000.0;
    ++out.count;
    out.onTime += late < static_cast<double>(periodUs) / 1000.0;
    out.worstMs = std::max(out.worstMs, late);
  }
}

// "... <key> N ..." in the server's closing report.
unsigned long long Figure(const std::string& report, const std::string& key) {
  const size_t at = report.find(key);
  return at == std::string::npos ? 0 : std::strtoull(report.c_str() + at + key.size(), nullptr, 10);
}

}  // namespace

int main(int argc, char** argv) {
  Args args;
  if (!ParseArgs(argc, argv, args)) {
    std::fprintf(stderr, "bench_server_wars: bad arguments (see the comment at the top of bench_server_wars.cpp)\n");
    return 2;
  }
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
  }
  const int wars = args.clients / 4;
  LoadAccounts accounts;
  for (int i = 0; i < args.clients; ++i) accounts.cheap.push_back("warrior" + std::to_string(i));
  const std::string db =
      (std::filesystem::temp_directory_path() / ("mf-wars-" + std::to_string(getpid()) + ".sqlite")).string();
  std::string error;
  if (!MakeLoadDatabase(db, args.content, accounts, error)) {
    std::fprintf(stderr, "bench_server_wars: %s\n", error.c_str());
    return 1;
  }
  // The players' copies of their wars run on the data the database was made from.
  const mfserver::WarWorld world(*XmlManager::Instance());

  ServerChild server;
  auto fail = [&](const std::string& why) {
    std::fprintf(stderr, "bench_server_wars: %s\n", why.c_str());
    std::fputs(server.Stop().c_str(), stderr);
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(db + suffix);
    return 1;
  };
  if (!server.Start(args.server, db,
                    {"--frame-ms", std::to_string(args.framePeriodMs), "--pwhash-ops", "1", "--pwhash-mem", "8192",
                     "--content", args.content}))
    return fail("the server did not start");
  const int cpu = args.cpu >= 0 ? args.cpu : LastCpu();
  if (!server.PinTo(cpu)) return fail("the server cannot be put on processor " + std::to_string(cpu));
  // The players keep off the server's processor.
  cpu_set_t others;
  CPU_ZERO(&others);
  sched_getaffinity(0, sizeof others, &others);
  CPU_CLR(cpu, &others);
  if (CPU_COUNT(&others) > 0) sched_setaffinity(0, sizeof others, &others);

  std::vector<Player> players(static_cast<size_t>(args.clients));
  const int64_t loginStart = NowUs();
  for (size_t i = 0; i < players.size(); ++i) {
    players[i].id = players[i].net.Enter(server.AccountPort(), server.GamePort(), "warrior" + std::to_string(i), kPassword);
    if (!players[i].id) return fail("player " + std::to_string(i) + " could not log in");
  }
  const double loginSeconds = static_cast<double>(NowUs() - loginStart) / 1e6;

  if (!StartWarsOfFour(players, wars, 3, error)) return fail(error);
  std::vector<War> played(static_cast<size_t>(wars));
  for (int r = 0; r < wars; ++r) {
    War& w = played[static_cast<size_t>(r)];
    for (int k = 0; k < 4; ++k) w.members[k] = &players[static_cast<size_t>(r * 4 + k)];
    w.copy = std::make_unique<mfserver::WarSimulation>(world);
  }
  const int64_t orderEveryUs = static_cast<int64_t>(args.orderSeconds * 1e6);
  const int64_t runStart = NowUs();
  for (size_t i = 0; i < players.size(); ++i) {
    Player& p = players[i];
    p.net.SendWrapped(2, *Request(S::kWarReady));
    p.TakeOverStream();
    p.nextOrderUs = runStart + 1'000'000 + static_cast<int64_t>(i % 997) * orderEveryUs / 997;
  }

  std::atomic<bool> stop{false};
  std::vector<std::vector<War*>> groups(static_cast<size_t>(args.readers));
  for (size_t r = 0; r < played.size(); ++r) groups[r % groups.size()].push_back(&played[r]);
  std::vector<std::thread> threads;
  for (auto& g : groups) threads.emplace_back([&stop, &g, orderEveryUs] { PlayWars(g, orderEveryUs, stop); });
  long peakKiB = 0;
  threads.emplace_back([&] {
    while (!stop) {
      peakKiB = std::max(peakKiB, server.ResidentKiB());
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  });
  const int64_t measureFrom = NowUs() + static_cast<int64_t>(args.settleSeconds * 1e6);
  std::this_thread::sleep_for(std::chrono::duration<double>(args.settleSeconds));
  const double cpuBefore = server.CpuSeconds();
  std::this_thread::sleep_for(std::chrono::duration<double>(args.seconds));
  const double serverCpu = server.CpuSeconds() - cpuBefore;
  const int64_t runEnd = NowUs();
  stop = true;
  for (std::thread& t : threads) t.join();
  const std::string report = server.Stop();
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(db + suffix);

  const int64_t periodUs = args.framePeriodMs * 1000LL;
  Ticks ticks;
  int lost = 0, mismatched = 0, armies = 0, battles = 0, decided = 0;
  for (const War& w : played) {
    decided += w.endedUs != INT64_MAX;
    for (const Player* p : w.members) {
      lost += p->log.lost;
      AddTicks(p->log, periodUs, measureFrom, std::min(runEnd, w.endedUs), ticks);
    }
    size_t common = SIZE_MAX;
    for (const Player* p : w.members) common = std::min(common, p->log.hashAtTick.size());
    bool same = common > 0 && common != SIZE_MAX;
    for (const Player* p : w.members)
      same = same && p->log.hashAtTick[common - 1] == w.members[0]->log.hashAtTick[common - 1];
    mismatched += !same;
    if (const WarObject* war = w.copy->War()) {
      armies += static_cast<int>(war->Armies().size());
      battles += static_cast<int>(war->battlefields.size());
    }
  }
  const unsigned long long ticksSent = Figure(report, "server ticks sent ");
  const unsigned long long warsSimulated = Figure(report, "wars simulated ");
  const unsigned long long framesSimulated = Figure(report, "frames simulated ");

  std::printf("bench_server_wars: %d players in %d wars of four (pattern 3) at %d ms a frame, the server on processor %d\n",
              args.clients, wars, args.framePeriodMs, cpu);
  std::printf("  logins took %.1f s; measured %.0f s after %.0f s to settle\n", loginSeconds, args.seconds,
              args.settleSeconds);
  std::printf("  ticks received %llu, on time %.3f%%, worst %.1f ms late, missing %llu\n",
              static_cast<unsigned long long>(ticks.count),
              ticks.count ? 100.0 * static_cast<double>(ticks.onTime) / static_cast<double>(ticks.count) : 0.0,
              ticks.worstMs, static_cast<unsigned long long>(ticks.missing));
  std::printf("  server resident memory at most %.1f MiB; processor time %.1f s of the %.0f s measured (%.0f%% of its one processor)\n",
              static_cast<double>(peakKiB) / 1024.0, serverCpu, args.seconds, 100.0 * serverCpu / args.seconds);
  std::printf("  server: ticks sent %llu, wars simulated %llu, frames simulated %llu\n", ticksSent, warsSimulated,
              framesSimulated);
  std::printf("  wars the server decided during the run %d; at the end the players' copies held %d armies and %d "
              "battlefields in all\n", decided, armies, battles);
  std::printf("  players who lost the connection %d, wars with differing streams %d\n", lost, mismatched);
  if (!args.check) return 0;
  std::vector<std::string> problems;
  if (ticks.count == 0 || ticks.worstMs >= args.framePeriodMs || ticks.missing)
    problems.push_back("a tick was a frame period late or missing");
  if (lost) problems.push_back("players lost the connection");
  if (mismatched) problems.push_back("members of a war received different streams");
  if (warsSimulated < static_cast<unsigned long long>(wars)) problems.push_back("the server did not simulate every war");
  if (framesSimulated < ticksSent || ticksSent == 0) problems.push_back("the server sent ticks it did not simulate");
  if (args.budgetMiB && peakKiB / 1024 >= args.budgetMiB) problems.push_back("resident memory over the budget");
  for (const std::string& p : problems) std::printf("  FAILED: %s\n", p.c_str());
  return problems.empty() ? 0 : 1;
}
