#pragma once
// Wall-clock time and UTC date and time texts. Never used by the war
// simulation, which must not read the clock.
//
// One clock: the helpers read the clock installed with externSetClock, the
// system clock until one is. The client's UI library installs the engine
// clock (engine::Clock::Now), so a screen test's hand-moved clock reaches
// every countdown and timer; this library itself needs no engine.

#include <cstdint>
#include <string>

// A clock: Unix time in seconds, with a fractional part.
using ExternClock = double (*)();
// Makes the helpers read `now`; null gives back the system clock.
void externSetClock(ExternClock now);

// Unix time in milliseconds: seconds * 1000 + microseconds / 1000 of the
// system clock, or the installed clock's seconds * 1000 rounded down.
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
