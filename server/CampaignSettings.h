// Settings of the monarch campaign and the hegemony contest: the settlement
// period, the contest's schedule, the garrison of the contest wars, the size
// of a hegemony, the integrals a war brings and the season's rewards.
#pragma once

#include <cstdint>
#include <vector>

namespace mfserver {

struct CampaignSettings {
  // The settlement pays once per period (a UTC day: periods start at
  // multiples of this many seconds since 1970), for at most this many periods.
  int64_t settlementPeriodSeconds = 86400;
  int32_t maxSettledPeriods = 7;

  // The level a territory of tier t is contested at: levelBase + levelPerTier x (t - first tier).
  int32_t levelBase = 2;
  int32_t levelPerTier = 6;

  // The contest's season: enlistment (stage 0; hegemony rooms fill), the
  // contest (stage 1; its wars start at its beginning, the deadline), the
  // truce (stage 2); then the season's hegemonies are ranked, rewarded and
  // dissolved, and the next season begins.
  int64_t enlistSeconds = 5 * 86400;
  int64_t contestSeconds = 86400;
  int64_t truceSeconds = 86400;
  int32_t contestLevel = 20;       // the computer powers a hegemony's contest war fights
  int32_t hegemonyMembers = 15;    // members a hegemony holds at most (15 x level 100 = 1500)
  int32_t warIntegral = 100;       // a hegemony's integral for a contest war won
  int32_t memberIntegral = 10;     // each member's for taking part in a war won
  // Money of kind 2 each member of the hegemonies ranked 1, 2, 3, ... receives by
  // mail at the season's end; the last amount for every lower ranking.
  std::vector<int32_t> seasonRewards = {300, 200, 100, 50};
  int32_t seasonRewardKind = 2;
  int32_t historyRows = 100;       // integral records and log lines sent at most
};

}  // namespace mfserver
