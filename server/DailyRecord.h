// The daily record this server keeps for each player: one entry a day on
// which he finished wars, made from that day's wins and losses. An entry's
// level starts at 100 and moves 10 for each win over losses (within 10 to
// 300); its force is 50 a win and its interior 50 a war (each at most 1000).
// The client scores each entry and adds up the last 30; the daily ranking
// lists that total with the daily level it reaches.
#pragma once

#include <cstdint>
#include <vector>

namespace mfserver {

// What message 115 carries of one entry.
struct DailyEntry {
  int32_t tag = 0;  // the day: days since 1970, UTC
  int32_t level = 0, force = 0, interior = 0;
};

// The most entries kept: the client shows no more.
constexpr int kDailyEntries = 30;

int32_t DayOf(int64_t unixSeconds);
DailyEntry EntryOfDay(int32_t day, int32_t wins, int32_t losses);

// The total score of the entries and the daily level it reaches, as the
// player's samsara screen shows them.
struct DailyStanding {
  int32_t total = 0;
  int32_t level = 0;
};
DailyStanding StandingOf(const std::vector<DailyEntry>& entries);

}  // namespace mfserver
