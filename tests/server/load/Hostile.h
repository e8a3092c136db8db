// The hostile client of a load run: one attack at a time, each until a given
// time, from a second loopback address so that the server can tell it apart
// from the innocent players.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "LoadPlayers.h"
#include "ServerHarness.h"

namespace mfload {

enum class Attack { kQuiet, kChat, kRankings, kNames, kOrders, kPasswords, kIdle, kNonReaders };

struct AttackInfo {
  Attack attack;
  const char* name;
  const char* what;
};
const std::vector<AttackInfo>& Attacks();

struct HostileSetup {
  int accountPort = 0, gamePort = 0;
  std::string source = "127.0.0.2";
  std::string nonReaderSource = "127.0.0.3";  // a third machine: the first may be locked out by then
  mftest::TestClient* world = nullptr;   // logged in, in no room or war
  mftest::TestClient* member = nullptr;  // a member of a war
  std::vector<int32_t> heroes;           // of the world account's first corps
  std::vector<std::string> victims;      // accounts for wrong passwords
  std::vector<std::string> nonReaders;   // accounts that log in and never read
  int idleConnections = 4000;
  int passwordConnections = 80;
};

// What the attacks did, for the report.
struct HostileCounts {
  uint64_t sent = 0;        // requests, lines or orders sent
  uint64_t refusals = 0;    // red notices received
  uint64_t answers = 0;     // other answers received
  uint64_t opened = 0;      // connections opened
  uint64_t kept = 0;        // of those, still open (or online) at the end
  uint64_t loginReplies[3] = {0, 0, 0};  // account check answers by status
  bool droppedWorld = false, droppedMember = false;
};

class Hostile {
 public:
  explicit Hostile(HostileSetup setup);
  // Runs the attack until the steady time untilUs, then undoes what it opened.
  HostileCounts Run(Attack attack, int64_t untilUs);

 private:
  void Flood(Attack attack, int64_t untilUs, HostileCounts& counts);
  void Passwords(int64_t untilUs, HostileCounts& counts);
  void Idle(int64_t untilUs, HostileCounts& counts);
  void NonReaders(int64_t untilUs, HostileCounts& counts);
  // What the hostile sends on one of its two game connections: queued and
  // written without blocking, so that it always reads what comes back (a
  // flood that blocked would stop reading, and the server would drop it
  // for that instead of facing the flood).
  struct Link {
    mftest::TestClient* client = nullptr;
    StreamReader reader;
    std::vector<uint8_t> out;
    size_t sent = 0;
    bool Busy() const { return out.size() - sent > (1u << 20); }
    int32_t onlineTotal = -1;  // of the last online list received
  };
  // Players online, as the world connection's online list says (-1: no answer).
  int32_t OnlineNow(HostileCounts& counts);
  void Queue(Link& link, const std::vector<uint8_t>& bytes);
  // Writes what it can and reads and counts what the connections received.
  void Drain(HostileCounts& counts);

  HostileSetup setup_;
  Link world_, member_;
  int names_ = 0;
};

}  // namespace mfload
