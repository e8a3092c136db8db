/*
 * Places a moment in its season by floor division from the epoch, then compares the seconds into
 * that season with the stage lengths. All stage lengths pass through Positive, so SeasonSeconds is
 * at least 3 and can be divided by.
 */
#include "ContestSchedule.h"

#include <algorithm>

namespace mfserver {

namespace {
int64_t Positive(int64_t seconds) { return std::max<int64_t>(1, seconds); }

// Floor division: a moment before the epoch lies in a season below 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }
}  // namespace

int64_t ContestSchedule::SeasonSeconds() const {
  return Positive(settings_.enlistSeconds) + Positive(settings_.contestSeconds) + Positive(settings_.truceSeconds);
}

// With an epoch of 100 and stages of 10, 20 and 5 seconds, moment 115 is 15 into season 0: stage
// 1, ending at 130, with the season's end at 135 and the deadline at 145.
ContestMoment ContestSchedule::At(int64_t now) const {
  const int64_t enlist = Positive(settings_.enlistSeconds), contest = Positive(settings_.contestSeconds);
  const int64_t season = SeasonSeconds();
  ContestMoment m;
  m.season = FloorDiv(now - epoch_, season);
  const int64_t start = epoch_ + m.season * season;
  const int64_t into = now - start;
  m.stage = into < enlist ? 0 : into < enlist + contest ? 1 : 2;
  m.stageEnd = start + (m.stage == 0 ? enlist : m.stage == 1 ? enlist + contest : season);
  // Once enlistment is over, this season's wars have begun, so the deadline is the end of the next
  // season's enlistment.
  m.deadline = m.stage == 0 ? start + enlist : start + season + enlist;
  m.seasonEnd = start + season;
  return m;
}

}  // namespace mfserver
