/*
 * Turns a day's wins and losses into a daily entry and scores a list of entries through UserDaily.
 */
#include "DailyRecord.h"

#include <algorithm>

#include "account/UserDaily.h"

namespace mfserver {

namespace {
constexpr int32_t kBaseLevel = 100, kLevelStep = 10, kLowestLevel = 10, kHighestLevel = 300;
constexpr int32_t kForcePerWin = 50, kInteriorPerWar = 50, kMostFigure = 1000;
}  // namespace

int32_t DayOf(int64_t unixSeconds) { return static_cast<int32_t>(unixSeconds / 86400); }

DailyEntry EntryOfDay(int32_t day, int32_t wins, int32_t losses) {
  // Negative counts become 0, and 64 bits keep the products below from overflowing.
  const int64_t w = std::max(0, wins), l = std::max(0, losses);
  DailyEntry e;
  e.tag = day;
  // 5 wins and 2 losses give level 130, force 250 and interior 350; 30 losses alone would give
  // -200 and are held at 10.
  e.level = static_cast<int32_t>(std::clamp<int64_t>(kBaseLevel + kLevelStep * (w - l), kLowestLevel, kHighestLevel));
  e.force = static_cast<int32_t>(std::min<int64_t>(kForcePerWin * w, kMostFigure));
  e.interior = static_cast<int32_t>(std::min<int64_t>(kInteriorPerWar * (w + l), kMostFigure));
  return e;
}

DailyStanding StandingOf(const std::vector<DailyEntry>& entries) {
  UserDaily daily;
  for (const DailyEntry& e : entries) daily.Add(e.level, e.force, e.interior, e.tag);
  DailyStanding s;
  daily.ComputeDaily(s.total, s.level);
  return s;
}

}  // namespace mfserver
