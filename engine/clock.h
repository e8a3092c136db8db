// The wall clock the screens read, which tests can stop and move by hand.
#pragma once

namespace engine {

class Clock {
public:
    // Seconds since the Unix epoch (UTC), with a fractional part.
    static double Now();
    // Tests: the clock stands at `seconds` until moved or released.
    static void Set(double seconds);
    static void Advance(double seconds);
    static void UseWallClock();
};

} // namespace engine
