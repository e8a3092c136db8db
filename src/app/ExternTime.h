#pragma once
// Wall-clock time and UTC date and time texts. Never used by the war
// simulation, which must not read the clock.

#include <cstdint>
#include <string>

// Unix time in milliseconds: seconds * 1000 + microseconds / 1000.
int64_t externGetTimeMsce();

// Unix time in whole seconds: externGetTimeMsce() as a double times 0.001,
// truncated toward zero.
int64_t externGetTimeSec();

// UTC date of `t` (Unix seconds) as "year-month-day", no zero padding.
std::string externSTToS_Dday(int t);

// UTC date and time of `t` as "year-month-day hour:minute", no zero padding.
std::string externSTToS_year(int t);

// UTC time of day of `t` as "hour:minute:second", no zero padding; also used
// for durations shorter than a day.
std::string externSTToS_hour(int t);
