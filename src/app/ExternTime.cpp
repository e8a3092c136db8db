/*
 * Reads the time from one replaceable clock and turns Unix seconds into UTC texts. Seconds are
 * derived from the millisecond reading, so both follow the clock held in g_clock. The text
 * functions share ToUtc and return an empty string when it fails.
 */
#include "app/ExternTime.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <sys/time.h>

namespace {

// Date texts are built in a buffer of this size and cut at its end.
constexpr size_t kDateBufferSize = 256;

bool ToUtc(int t, std::tm& out) {
    const std::time_t seconds = t;
    return gmtime_r(&seconds, &out) != nullptr;
}

ExternClock g_clock = nullptr;

} // namespace

void externSetClock(ExternClock now) { g_clock = now; }

int64_t externGetTimeMsce() {
    if (g_clock) {
        // A microsecond of slack absorbs the rounding of the double.
        return static_cast<int64_t>(std::floor(g_clock() * 1000.0 + 1e-3));
    }
    timeval now{};
    gettimeofday(&now, nullptr);
    return static_cast<int64_t>(now.tv_sec) * 1000 + static_cast<int64_t>(now.tv_usec) / 1000;
}

int64_t externGetTimeSec() {
    return static_cast<int64_t>(static_cast<double>(externGetTimeMsce()) * 0.001);
}

std::string externSTToS_Dday(int t) {
    std::tm utc{};
    if (!ToUtc(t, utc)) return {};
    char text[kDateBufferSize];
    // tm_year counts from 1900 and tm_mon from 0, so t = 0 gives "1970-1-1".
    std::snprintf(text, sizeof text, "%d-%d-%d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
    return text;
}

std::string externSTToS_year(int t) {
    std::tm utc{};
    if (!ToUtc(t, utc)) return {};
    char text[kDateBufferSize];
    std::snprintf(text, sizeof text, "%d-%d-%d %d:%d", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min);
    return text;
}

std::string externSTToS_hour(int t) {
    std::tm utc{};
    if (!ToUtc(t, utc)) return {};
    char text[kDateBufferSize];
    // The day is left out: 3661 gives "1:1:1", and 86400 starts again at "0:0:0".
    std::snprintf(text, sizeof text, "%d:%d:%d", utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}
