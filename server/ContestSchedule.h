// The schedule of the hegemony contest: seasons of enlistment (stage 0),
// contest (stage 1, whose wars start at its beginning: the deadline) and
// truce (stage 2), one after the other from the epoch, in server seconds.
#pragma once

#include <cstdint>

#include "CampaignSettings.h"

namespace mfserver {

struct ContestMoment {
  int64_t season = 0;
  int32_t stage = 0;
  int64_t stageEnd = 0;   // the hegemony clock
  int64_t deadline = 0;   // the next start of the contest wars
  int64_t seasonEnd = 0;
};

class ContestSchedule {
 public:
  explicit ContestSchedule(const CampaignSettings& settings) : settings_(settings) {}

  void SetEpoch(int64_t epoch) { epoch_ = epoch; }
  int64_t Epoch() const { return epoch_; }
  int64_t SeasonSeconds() const;
  ContestMoment At(int64_t now) const;

 private:
  const CampaignSettings& settings_;
  int64_t epoch_ = 0;
};

}  // namespace mfserver
