// A test client's side of a war on the shipped data: what it receives is
// recorded as the client records a war (every war message from the last
// set-up on, byte for byte) and fed to the client's own copy of the war
// (WarManager, which also catches up on a war the player comes back to).
#pragma once

#include <cstdint>
#include <vector>

#include "ServerHarness.h"
#include "war/WarObject.h"
#include "war/session/WarManager.h"

namespace mftest {

// The order (1010, without its count) that sends every hero and the whole
// stock of the own power's first map city against the first map city of
// the other team; empty without an own power, a city of its or an enemy city.
std::vector<int32_t> EverythingAtTheEnemy(WarObject& war);

class WarPlayer {
 public:
  explicit WarPlayer(int32_t userId);

  // One frame the client received; anything but a war message is ignored.
  void Take(const Frame& f);
  // Reads and takes frames until `done` holds, the connection is quiet for
  // the time, or it closed; the result of `done`.
  template <typename Done>
  bool ReadUntil(TestClient& c, Done done, int quietMs = 3000) {
    while (!done()) {
      auto f = c.Read(quietMs);
      if (!f) return done();
      Take(*f);
    }
    return true;
  }

  // Sends EverythingAtTheEnemy of the war; false when there is no such order.
  bool SendEverythingAtTheEnemy(TestClient& c);

  WarObject* War() { return manager_.Get(); }
  WarManager& Manager() { return manager_; }
  int32_t Frames() { return War() ? War()->frameNum : 0; }
  // The bytes the client's recording of the war holds.
  const std::vector<uint8_t>& Recording() const { return recording_; }
  // The winning team this client's copy reported (1013), and the frame
  // (counted from 0) it was running then.
  int32_t ReportedWinner() const { return reportedWinner_; }
  int32_t ReportedInFrame() const { return reportedInFrame_; }
  // The last result message (1013) received, empty before one came.
  const Frame& Result() const { return result_; }
  // Results: power id to state.
  std::vector<std::pair<int32_t, int32_t>> States() const;

 private:
  WarManager manager_;
  std::vector<uint8_t> recording_;
  int32_t reportedWinner_ = -1, reportedInFrame_ = -1;
  Frame result_;
};

}  // namespace mftest
