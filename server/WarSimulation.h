// The server's own copy of one war. Every message the server relays to the
// war's members is fed to it, the same bytes in the same order, so that it
// stands where every honest client stands: it tells the moment a team has no
// map city left (the verdict), keeps the digests of its shared state for the
// desync check, and gives the standing of a war that must be decided without
// its players.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class WarObject;

namespace mfserver {

struct WarWorld;

class WarSimulation {
 public:
  // Digests kept, of every 20th frame: a client answers within a few frames.
  static constexpr size_t kKeptDigests = 16;

  explicit WarSimulation(const WarWorld& world);
  ~WarSimulation();
  WarSimulation(const WarSimulation&) = delete;
  WarSimulation& operator=(const WarSimulation&) = delete;

  // One whole frame as sent (its length field first); anything but a war
  // message is ignored, as a client ignores it.
  void Feed(const char* frame, size_t size);
  // Every frame of a stream.
  void FeedStream(const std::string& bytes);

  // The team that won, -1 while both teams hold a map city (or before the
  // first frame).
  int32_t Winner() const { return winner_; }
  // Frames run so far.
  int32_t Frames() const;
  // Map cities held by teams 0 and 1.
  std::array<int32_t, 2> MapCities() const;

  // From now on the digest of every 20th frame is kept.
  void KeepDigests() { keepDigests_ = true; }
  // The digest of the shared state after that frame, while it is kept.
  std::optional<uint64_t> DigestAt(int32_t frame) const;
  // The war as this copy has it, null before its set-up.
  const WarObject* War() const { return war_.get(); }

 private:
  void AfterFrame();

  const WarWorld& world_;
  std::unique_ptr<WarObject> war_;
  int32_t winner_ = -1;
  bool keepDigests_ = false;
  std::deque<std::pair<int32_t, uint64_t>> digests_;
};

}  // namespace mfserver
