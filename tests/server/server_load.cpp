// Load test of the reference server under a hostile client, loopback only:
// starts marchfold-server as a child on free ports, logs in the players, puts
// them four by four into rooms and starts every room's war. The innocent
// players read everything and send an order every three seconds; one member
// of the first war reads at the rate of a slow link (256 KiB/s). Then one hostile client,
// coming from a second loopback address, runs one attack after the other
// (see Hostile.cpp), while a probe player logs in twice a second.
//
// For every phase it reports the innocent wars' ticks (on time means within
// one frame period of the war's schedule), the probe's logins, the server's
// resident memory and what the hostile saw. With --check it fails when an
// innocent tick was a frame period late or missing, a probe login failed or
// took 2 s, the slow peer or an innocent player lost his connection, two
// members of a war received different streams, or (with --budget-mib) the
// server's memory went over the budget.
//
//   server_load [--clients 1000] [--rooms 250] [--phase-seconds 10]
//               [--settle-seconds 2] [--frame-ms 300] [--pattern 3]
//               [--ranked 20000] [--idle 4000] [--non-readers 500]
//               [--attacks quiet,chat,rankings,names,orders,passwords,idle,non-readers]
//               [--hash-ops 2 --hash-mem 67108864] [--readers 4]
//               [--slow-kib-per-second 256 (0: no slow peer, player 1 reads as the others)]
//               [--server PATH] [--server-arg ARG]... [--content DIR]
//               [--check] [--budget-mib N]
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "load/Hostile.h"
#include "load/LoadDatabase.h"
#include "load/LoadPlayers.h"
#include "load/ServerChild.h"
#include "net/MessageNumber.h"

using namespace mfload;
using mftest::Request;
namespace C = net::ToClient;
namespace S = net::ToServer;

namespace {

struct Args {
  int clients = 1000, rooms = 250, framePeriodMs = 300, pattern = 3, ranked = 20000, idle = 4000,
      nonReaders = 500, readers = 4, slowKiBPerSecond = 256;
  double phaseSeconds = 10, settleSeconds = 2;
  unsigned long long hashOps = 2;
  size_t hashMem = 64u << 20;
  std::vector<Attack> attacks;
  std::string server = MARCHFOLD_SERVER_BINARY, content = MARCHFOLD_SOURCE_DIR "/res";
  std::vector<std::string> serverArgs;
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
    if (k == "--clients") a.clients = static_cast<int>(std::clamp(n, 8L, 4000L));
    else if (k == "--rooms") a.rooms = static_cast<int>(std::clamp(n, 2L, 1000L));
    else if (k == "--frame-ms") a.framePeriodMs = static_cast<int>(std::clamp(n, 20L, 5000L));
    else if (k == "--pattern") a.pattern = static_cast<int>(n);
    else if (k == "--ranked") a.ranked = static_cast<int>(std::clamp(n, 0L, 1000000L));
    else if (k == "--idle") a.idle = static_cast<int>(std::clamp(n, 0L, 16000L));
    else if (k == "--non-readers") a.nonReaders = static_cast<int>(std::clamp(n, 0L, 4000L));
    else if (k == "--readers") a.readers = static_cast<int>(std::clamp(n, 1L, 32L));
    else if (k == "--slow-kib-per-second") a.slowKiBPerSecond = static_cast<int>(std::clamp(n, 0L, 1L << 20));
    else if (k == "--phase-seconds") a.phaseSeconds = std::clamp(std::atof(v.c_str()), 0.5, 600.0);
    else if (k == "--settle-seconds") a.settleSeconds = std::clamp(std::atof(v.c_str()), 0.0, 60.0);
    else if (k == "--hash-ops") a.hashOps = static_cast<unsigned long long>(std::max(1L, n));
    else if (k == "--hash-mem") a.hashMem = static_cast<size_t>(std::max(8192L, n));
    else if (k == "--server") a.server = v;
    else if (k == "--server-arg") a.serverArgs.push_back(v);
    else if (k == "--content") a.content = v;
    else if (k == "--budget-mib") a.budgetMiB = n;
    else if (k == "--attacks") {
      std::stringstream list(v);
      std::string name;
      while (std::getline(list, name, ',')) {
        auto it = std::find_if(Attacks().begin(), Attacks().end(), [&](const AttackInfo& x) { return name == x.name; });
        if (it == Attacks().end()) return false;
        a.attacks.push_back(it->attack);
      }
    } else {
      return false;
    }
  }
  if (a.attacks.empty())
    for (const AttackInfo& x : Attacks()) a.attacks.push_back(x.attack);
  a.rooms = std::min(a.rooms, a.clients / 4);
  return true;
}

struct ProbeLogin {
  int64_t startUs = 0, tookUs = 0;
  bool ok = false;
  int status = -1;  // of the account check, -1 when none came
};

// A player logging in again and again, as a real user would while the server is under attack.
void Probe(int accountPort, int gamePort, std::vector<ProbeLogin>& out, std::mutex& lock, const std::atomic<bool>& stop) {
  while (!stop) {
    ProbeLogin p;
    p.startUs = NowUs();
    mftest::TestClient c;
    int game = 0;
    auto ticket = c.GetTicket(accountPort, "probe", kPassword, &p.status, &game);
    p.ok = ticket && c.Login(gamePort, *ticket) != 0;
    p.tookUs = NowUs() - p.startUs;
    {
      std::lock_guard<std::mutex> g(lock);
      out.push_back(p);
    }
    const int64_t next = p.startUs + 500'000;
    while (!stop && NowUs() < next) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

struct Sample {
  int64_t atUs;
  long rssKiB;
};

struct PhaseRecord {
  Attack attack;
  int64_t startUs = 0, endUs = 0;
  HostileCounts hostile;
};

struct TickFigures {
  uint64_t ticks = 0, onTime = 0, missing = 0;
  double worstMs = 0;
  void Add(double delayMs, double periodMs) {
    ++ticks;
    onTime += delayMs < periodMs;
    worstMs = std::max(worstMs, delayMs);
  }
};

// Ticks of one player by phase: each tick counts in the phase in which it was
// due on the war's schedule (anchored at its first tick), so that a stall
// shows up where it began; a tick that never came counts as missing.
void AddTicks(const TickLog& log, const std::vector<PhaseRecord>& phases, int64_t periodUs, int64_t runEndUs,
              std::vector<TickFigures>& out) {
  if (log.arrivalsUs.empty()) return;
  const int64_t t0 = log.arrivalsUs[0];
  for (size_t k = 0;; ++k) {
    const int64_t due = t0 + static_cast<int64_t>(k) * periodUs;
    if (due + periodUs >= runEndUs || (log.lost && due >= log.lostAtUs)) break;
    for (size_t i = 0; i < phases.size(); ++i) {
      if (due < phases[i].startUs || due >= phases[i].endUs) continue;
      if (k < log.arrivalsUs.size())
        out[i].Add(static_cast<double>(log.arrivalsUs[k] - due) / 1000.0, static_cast<double>(periodUs) / 1000.0);
      else
        ++out[i].missing;
    }
  }
}

const char* NameOf(Attack a) {
  for (const AttackInfo& x : Attacks())
    if (x.attack == a) return x.name;
  return "?";
}

}  // namespace

int main(int argc, char** argv) {
  Args args;
  if (!ParseArgs(argc, argv, args)) {
    std::fprintf(stderr, "server_load: bad arguments (see the comment at the top of server_load.cpp)\n");
    return 2;
  }
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
  }

  // The accounts: load players, the hostile's world account, the non-readers
  // (cheap hashes); the probe and the victims of wrong passwords (real cost).
  LoadAccounts accounts;
  accounts.ranked = args.ranked;
  accounts.ops = args.hashOps;
  accounts.mem = args.hashMem;
  for (int i = 0; i < args.clients; ++i) accounts.cheap.push_back("load" + std::to_string(i));
  accounts.cheap.push_back("hostile");
  std::vector<std::string> nonReaders, victims;
  for (int i = 0; i < args.nonReaders; ++i) nonReaders.push_back("quiet" + std::to_string(i));
  accounts.cheap.insert(accounts.cheap.end(), nonReaders.begin(), nonReaders.end());
  for (int i = 0; i < 8; ++i) victims.push_back("victim" + std::to_string(i));
  accounts.costly = victims;
  accounts.costly.push_back("probe");
  victims.push_back("probe");

  const std::string db =
      (std::filesystem::temp_directory_path() / ("mf-load-" + std::to_string(getpid()) + ".sqlite")).string();
  std::string error;
  const int64_t buildStart = NowUs();
  if (!MakeLoadDatabase(db, args.content, accounts, error)) {
    std::fprintf(stderr, "server_load: %s\n", error.c_str());
    return 1;
  }
  const double buildSeconds = static_cast<double>(NowUs() - buildStart) / 1e6;

  std::vector<std::string> serverArgs = {"--frame-ms", std::to_string(args.framePeriodMs), "--pwhash-ops",
                                         std::to_string(args.hashOps), "--pwhash-mem", std::to_string(args.hashMem),
                                         "--content", args.content};
  serverArgs.insert(serverArgs.end(), args.serverArgs.begin(), args.serverArgs.end());
  ServerChild server;
  auto fail = [&](const std::string& why) {
    std::fprintf(stderr, "server_load: %s\n", why.c_str());
    std::fputs(server.Stop().c_str(), stderr);
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(db + suffix);
    return 1;
  };
  if (!server.Start(args.server, db, serverArgs)) return fail("the server did not start");

  // Log in. Player 0 is the hostile's war member and player 1 the slow peer,
  // both in war 0; the hostile's world account is in no war.
  std::vector<Player> players(static_cast<size_t>(args.clients));
  const int64_t loginStart = NowUs();
  players[0].net.ComeFrom("127.0.0.2");
  const bool slowPeer = args.slowKiBPerSecond > 0;
  if (slowPeer) players[1].net.LimitReceiveBuffer(16384);
  for (size_t i = 0; i < players.size(); ++i) {
    players[i].id = players[i].net.Enter(server.AccountPort(), server.GamePort(), "load" + std::to_string(i), kPassword);
    if (!players[i].id) return fail("player " + std::to_string(i) + " could not log in");
  }
  mftest::TestClient world;
  world.ComeFrom("127.0.0.2");
  std::vector<mftest::Frame> worldData;
  if (!world.Enter(server.AccountPort(), server.GamePort(), "hostile", kPassword, &worldData))
    return fail("the hostile could not log in");
  const double loginSeconds = static_cast<double>(NowUs() - loginStart) / 1e6;

  if (!StartWarsOfFour(players, args.rooms, args.pattern, error)) return fail(error);
  const int64_t runStart = NowUs();
  const int64_t orderEveryUs = 3'000'000;
  for (size_t i = 0; i < players.size(); ++i) {
    Player& p = players[i];
    if (p.war < 0) continue;
    p.net.SendWrapped(2, *Request(S::kWarReady));
    p.TakeOverStream();
    p.nextOrderUs = runStart + 500'000 + 37'000 * static_cast<int64_t>(i % 80);
  }

  // The hostile's corps heroes, from its login data.
  HostileSetup setup;
  setup.accountPort = server.AccountPort();
  setup.gamePort = server.GamePort();
  setup.world = &world;
  setup.member = &players[0].net;
  setup.victims = victims;
  setup.nonReaders = nonReaders;
  setup.idleConnections = args.idle;
  for (const mftest::Frame& f : worldData) {
    if (mftest::TypeOf(f) != C::kHeroes) continue;
    Sm_r r = mftest::BodyOf(f);
    for (int32_t n = r.ReadBuff32(); n > 0 && !r.EndIsErr(); --n) {
      setup.heroes.push_back(r.ReadBuff32());
      for (int k = 0; k < 3; ++k) r.ReadBuff32();
    }
  }
  Hostile hostile(setup);

  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  std::vector<std::vector<Player*>> groups(static_cast<size_t>(args.readers));
  for (size_t i = slowPeer ? 2 : 1; i < players.size(); ++i)
    if (players[i].war >= 0) groups[i % groups.size()].push_back(&players[i]);
  for (auto& g : groups) threads.emplace_back([&stop, &g, orderEveryUs] { ReadPlayers(g, orderEveryUs, stop); });
  if (slowPeer) threads.emplace_back([&] { ReadSlowly(players[1], args.slowKiBPerSecond * 1024, stop); });
  std::vector<ProbeLogin> logins;
  std::mutex loginLock;
  threads.emplace_back([&] { Probe(server.AccountPort(), server.GamePort(), logins, loginLock, stop); });
  std::vector<Sample> memory;
  threads.emplace_back([&] {
    while (!stop) {
      memory.push_back(Sample{NowUs(), server.ResidentKiB()});
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  });

  std::vector<PhaseRecord> phases;
  const int64_t phaseUs = static_cast<int64_t>(args.phaseSeconds * 1e6);
  const int64_t settleUs = static_cast<int64_t>(args.settleSeconds * 1e6);
  for (Attack attack : args.attacks) {
    hostile.Run(Attack::kQuiet, NowUs() + settleUs);
    PhaseRecord phase;
    phase.attack = attack;
    phase.startUs = NowUs();
    phase.hostile = hostile.Run(attack, phase.startUs + phaseUs);
    phase.endUs = NowUs();
    phases.push_back(phase);
  }
  hostile.Run(Attack::kQuiet, NowUs() + settleUs);
  const int64_t runEnd = NowUs();
  stop = true;
  for (std::thread& t : threads) t.join();
  const std::string serverReport = server.Stop();
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(db + suffix);

  // Figures.
  const int64_t periodUs = args.framePeriodMs * 1000LL;
  std::vector<TickFigures> innocent(phases.size()), war0(phases.size()), slow(phases.size());
  int lost = 0;
  for (size_t i = slowPeer ? 2 : 1; i < players.size(); ++i) {
    if (players[i].war < 0) continue;
    lost += players[i].log.lost;
    AddTicks(players[i].log, phases, periodUs, runEnd, players[i].war == 0 ? war0 : innocent);
  }
  if (slowPeer) AddTicks(players[1].log, phases, periodUs, runEnd, slow);
  int mismatched = 0;
  for (int r = 0; r < args.rooms; ++r) {
    size_t common = SIZE_MAX;
    for (int k = r == 0 ? 1 : 0; k < 4; ++k)
      common = std::min(common, players[static_cast<size_t>(r * 4 + k)].log.hashAtTick.size());
    if (common == 0 || common == SIZE_MAX) {
      ++mismatched;
      continue;
    }
    const uint64_t h = players[static_cast<size_t>(r * 4 + 3)].log.hashAtTick[common - 1];
    for (int k = r == 0 ? 1 : 0; k < 3; ++k)
      if (players[static_cast<size_t>(r * 4 + k)].log.hashAtTick[common - 1] != h) ++mismatched;
  }

  std::printf("server_load: %d players in %d wars on pattern %d at %d ms a frame, %d offline ranked players\n",
              args.clients, args.rooms, args.pattern, args.framePeriodMs, args.ranked);
  std::printf("  database built in %.1f s, logins took %.1f s, phases of %.1f s\n", buildSeconds, loginSeconds,
              args.phaseSeconds);
  std::printf("%-12s %8s %9s %9s %7s | %9s %9s | %7s %9s | %8s | hostile\n", "phase", "ticks", "on time", "worst ms",
              "missing", "war0 ms", "slow ms", "logins", "worst ms", "rss MiB");
  bool ok = true;
  auto problem = [&](const std::string& what) {
    std::printf("  FAILED: %s\n", what.c_str());
    ok = false;
  };
  std::vector<std::string> problems;
  for (size_t i = 0; i < phases.size(); ++i) {
    const PhaseRecord& p = phases[i];
    int tried = 0, succeeded = 0;
    double worstLogin = 0;
    for (const ProbeLogin& l : logins) {
      if (l.startUs < p.startUs || l.startUs >= p.endUs) continue;
      ++tried;
      succeeded += l.ok;
      worstLogin = std::max(worstLogin, static_cast<double>(l.tookUs) / 1000.0);
    }
    long rss = 0;
    for (const Sample& s : memory)
      if (s.atUs >= p.startUs && s.atUs < p.endUs) rss = std::max(rss, s.rssKiB);
    const HostileCounts& h = p.hostile;
    std::printf("%-12s %8llu %8.2f%% %9.1f %7llu | %9.1f %9.1f | %3d/%-3d %9.1f | %8.1f | sent %llu, red notices %llu, "
                "answers %llu, opened %llu, kept %llu, checks %llu/%llu/%llu%s%s\n",
                NameOf(p.attack), static_cast<unsigned long long>(innocent[i].ticks),
                innocent[i].ticks ? 100.0 * static_cast<double>(innocent[i].onTime) / static_cast<double>(innocent[i].ticks) : 0.0,
                innocent[i].worstMs, static_cast<unsigned long long>(innocent[i].missing), war0[i].worstMs,
                slow[i].worstMs, succeeded, tried, worstLogin, static_cast<double>(rss) / 1024.0,
                static_cast<unsigned long long>(h.sent), static_cast<unsigned long long>(h.refusals),
                static_cast<unsigned long long>(h.answers), static_cast<unsigned long long>(h.opened),
                static_cast<unsigned long long>(h.kept), static_cast<unsigned long long>(h.loginReplies[0]),
                static_cast<unsigned long long>(h.loginReplies[1]), static_cast<unsigned long long>(h.loginReplies[2]),
                h.droppedWorld ? ", world connection dropped" : "", h.droppedMember ? ", war member dropped" : "");
    const std::string name = NameOf(p.attack);
    if (innocent[i].ticks == 0 || innocent[i].worstMs >= args.framePeriodMs || innocent[i].missing)
      problems.push_back(name + ": an innocent war's tick was a frame period late or missing");
    if (tried == 0 || succeeded != tried || worstLogin >= 2000)
      problems.push_back(name + ": the probe did not log in within 2 s every time");
    if (args.budgetMiB && rss / 1024 >= args.budgetMiB) problems.push_back(name + ": resident memory over the budget");
  }
  const TickLog& slowLog = players[1].log;
  if (slowPeer && slowLog.lost) {
    double at = static_cast<double>(slowLog.lostAtUs - runStart) / 1e6;
    for (const PhaseRecord& p : phases)
      if (slowLog.lostAtUs >= p.startUs && slowLog.lostAtUs < p.endUs)
        std::printf("  the slow peer was dropped %.1f s into the %s phase\n",
                    static_cast<double>(slowLog.lostAtUs - p.startUs) / 1e6, NameOf(p.attack));
    problems.push_back("the slow peer was dropped, " + std::to_string(at) + " s into the run");
  }
  std::printf("  innocent players who lost the connection %d, wars with differing streams %d\n", lost, mismatched);
  if (lost) problems.push_back("innocent players lost the connection");
  if (mismatched) problems.push_back("members of a war received different streams");
  std::printf("%s", serverReport.c_str());
  if (!args.check) return 0;
  for (const std::string& p : problems) problem(p);
  return ok ? 0 : 1;
}
