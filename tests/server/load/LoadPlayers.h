// The innocent side of a load run: players in wars who read everything the
// server sends, keep the war stream's hash at every tick and the time each
// tick arrived, and send an order every few seconds; and one peer on a slow
// link that reads at a fixed byte rate.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ServerHarness.h"

namespace mfload {

int64_t NowUs();

// Frames of one connection read without blocking, from an offset into one
// buffer, so that thousands of small frames in one read cost only their bytes.
class StreamReader {
 public:
  // Reads at most `limit` bytes that have arrived; false when the peer
  // closed. `got` receives the count read.
  bool Fill(int fd, size_t limit = 65536, size_t* got = nullptr);
  // Takes over bytes already read by someone else.
  void Put(const uint8_t* data, size_t size);
  // The next whole frame (keep-alives skipped), or false.
  bool Next(const uint8_t*& frame, size_t& length);

 private:
  std::vector<uint8_t> buf_;
  size_t start_ = 0;
};

// What one member saw of his war.
struct TickLog {
  std::vector<int64_t> arrivalsUs;    // of each tick
  std::vector<uint64_t> hashAtTick;   // of the war stream after each tick
  uint64_t hash = 1469598103934665603ull;
  bool lost = false;
  int64_t lostAtUs = 0;
  void OnFrame(const uint8_t* frame, size_t length, int64_t nowUs);
  void Lost(int64_t nowUs);
};

struct Player {
  mftest::TestClient net;
  int32_t id = 0;
  int war = -1;  // index of the war, -1 for none
  TickLog log;
  StreamReader reader;
  int64_t nextOrderUs = 0;
  // Moves what the test client has already read into the reader.
  void TakeOverStream();
};

// A frame a player received, for a reader that watches more than the ticks.
using FrameWatcher = std::function<void(const uint8_t* frame, size_t length)>;
// Hands what the player has read to his tick log (and to `watch`), then
// reads everything that has arrived, as a client on a fast link would; he is
// lost when the connection closed.
void ReadArrived(Player& p, int64_t nowUs, const FrameWatcher& watch = {});
// Puts the players four by four into `rooms` rooms on the pattern (the first
// of each four creates it, the other three join and are ready, the first
// starts the war); each player's war is his room's index. False with the
// reason.
bool StartWarsOfFour(std::vector<Player>& players, int rooms, int pattern, std::string& error);

// Reads the players until stop, each sending an order every orderEveryUs.
void ReadPlayers(const std::vector<Player*>& players, int64_t orderEveryUs, const std::atomic<bool>& stop);
// Reads one player at bytesPerSecond until stop.
void ReadSlowly(Player& player, int bytesPerSecond, const std::atomic<bool>& stop);

}  // namespace mfload
