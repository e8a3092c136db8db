#include "app/ExternTime.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

struct DateCase {
    int t;
    const char* day;
    const char* year;
    const char* hour;
};

TEST(TimeTest, DateTextsAreUtcWithoutPadding) {
    const DateCase cases[] = {
        {0, "1970-1-1", "1970-1-1 0:0", "0:0:0"},
        {59, "1970-1-1", "1970-1-1 0:0", "0:0:59"},
        {3723, "1970-1-1", "1970-1-1 1:2", "1:2:3"},
        {951782400, "2000-2-29", "2000-2-29 0:0", "0:0:0"},
        {1766534405, "2025-12-24", "2025-12-24 0:0", "0:0:5"},
        {2147483647, "2038-1-19", "2038-1-19 3:14", "3:14:7"},
        {-1, "1969-12-31", "1969-12-31 23:59", "23:59:59"},
    };
    for (const DateCase& c : cases) {
        EXPECT_EQ(externSTToS_Dday(c.t), c.day) << c.t;
        EXPECT_EQ(externSTToS_year(c.t), c.year) << c.t;
        EXPECT_EQ(externSTToS_hour(c.t), c.hour) << c.t;
    }
}

// The system's real-time clock in milliseconds. Not time(): it reads a coarse
// copy of the clock that can still show the previous second for a few
// milliseconds after the precise clock has moved on.
int64_t SystemClockMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

TEST(TimeTest, ClockAgreesWithTheSystemClock) {
    const int64_t before = SystemClockMs();
    const int64_t ms = externGetTimeMsce();
    const int64_t s = externGetTimeSec();
    const int64_t after = SystemClockMs();
    EXPECT_GE(ms, before);
    EXPECT_LE(ms, after);
    EXPECT_GE(s, before / 1000);
    EXPECT_LE(s, after / 1000);
}

} // namespace
