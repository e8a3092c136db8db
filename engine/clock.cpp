#include "engine/clock.h"

#include <sys/time.h>

namespace engine {

namespace {
bool g_manual = false;
double g_now = 0;
} // namespace

double Clock::Now() {
    if (g_manual) return g_now;
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return double(tv.tv_sec) + double(tv.tv_usec) / 1e6;
}

void Clock::Set(double seconds) {
    g_manual = true;
    g_now = seconds;
}
void Clock::Advance(double seconds) {
    if (g_manual) g_now += seconds;
}
void Clock::UseWallClock() { g_manual = false; }

} // namespace engine
