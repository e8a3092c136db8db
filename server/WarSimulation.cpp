/*
 * Replays a war's relayed messages on a WarObject of its own and reads the winner, the city counts
 * and the state digests from it. A set-up message creates the war; until one arrives other
 * messages are dropped. Later messages are applied in the order fed, and whenever one moves the
 * frame number on, the winner is looked for and, if asked for, a digest is stored.
 */
#include "WarSimulation.h"

#include "WarStream.h"
#include "WarWorld.h"
#include "net/MessageNumber.h"
#include "net/Sm_r.h"
#include "net/TCP_MSG_BASE.h"
#include "war/WarObject.h"
#include "war/session/WarDesyncCheck.h"
#include "war/session/WarDigest.h"
#include "war/session/WarMessages.h"

namespace mfserver {

WarSimulation::WarSimulation(const WarWorld& world) : world_(world) {}
// Defined here because the header only declares WarObject, and unique_ptr needs the full type to
// delete it.
WarSimulation::~WarSimulation() = default;

void WarSimulation::Feed(const char* frame, size_t size) {
  if (size < TCP_MSG_BASE::kHeaderSize) return;
  const TCP_MSG_BASE& head = *TCP_MSG_BASE::At(frame);
  Sm_r body(frame, size);
  body.SetReadPosition(TCP_MSG_BASE::kHeaderSize);
  if (head.GetType() == net::ToClient::kWarSetup) {
    WarSetup setup;
    // A set-up that cannot be read leaves the present war, winner and digests untouched.
    if (!ReadWarSetup(body, setup)) return;
    // The server watches as no player: no power is its own.
    war_ = std::make_unique<WarObject>(WarContext{&world_.tables, &world_.presets, nullptr});
    ApplyWarSetup(*war_, setup);
    winner_ = -1;
    digests_.clear();
    return;
  }
  if (!war_) return;
  const int32_t frameBefore = war_->frameNum;
  ApplyWarMessage(*war_, head.GetType(), body, 0);
  // Messages that leave frameNum as it was, such as orders between ticks, skip the checks.
  if (war_->frameNum != frameBefore) AfterFrame();
}

void WarSimulation::FeedStream(const std::string& bytes) {
  VisitWarStream(bytes.data(), bytes.size(),
                 [this](const TCP_MSG_BASE& frame) { Feed(frame.Bytes(), frame.GetLength()); });
}

void WarSimulation::AfterFrame() {
  // Once found, the winner stays, whatever later frames do.
  if (winner_ < 0) winner_ = war_->GoIsCityWinLost();
  if (!keepDigests_ || war_->frameNum % WarDesyncCheck::kEveryFrames != 0) return;
  digests_.emplace_back(war_->frameNum, WarStateDigest(*war_));
  while (digests_.size() > kKeptDigests) digests_.pop_front();
}

int32_t WarSimulation::Frames() const { return war_ ? war_->frameNum : 0; }

std::array<int32_t, 2> WarSimulation::MapCities() const {
  std::array<int32_t, 2> count{0, 0};
  if (!war_) return count;
  for (const auto& [id, city] : war_->Cities())
    if (city.founded == 0 && city.power && (city.power->team == 0 || city.power->team == 1)) ++count[city.power->team];
  return count;
}

std::optional<uint64_t> WarSimulation::DigestAt(int32_t frame) const {
  for (const auto& [kept, digest] : digests_)
    if (kept == frame) return digest;
  return std::nullopt;
}

}  // namespace mfserver
