#include "engine/clock.h"

#include <sys/time.h>

namespace engine {

namespace {
bool g_manual = false;
// The hand-moved clock: where it was set plus what it was moved by, kept
// apart so that many small moves add up without rounding at epoch size.
double g_base = 0;
double g_moved = 0;
} // namespace

double Clock::Now() {
    if (g_manual) return g_base + g_moved;
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return double(tv.tv_sec) + double(tv.tv_usec) / 1e6;
}

void Clock::Set(double seconds) {
    g_manual = true;
    g_base = seconds;
    g_moved = 0;
}
void Clock::Advance(double seconds) {
    if (g_manual) g_moved += seconds;
}
void Clock::UseWallClock() { g_manual = false; }

} // namespace engine
