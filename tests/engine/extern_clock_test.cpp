// One clock: the app's time helpers read the engine clock, so the test
// driver's hand-moved clock reaches the screens' countdowns and timers.
#include "app/CommonBasisScene.h"
#include "app/ExternTime.h"
#include "engine/clock.h"
#include "engine/testing/test_driver.h"

#include <gtest/gtest.h>

namespace {
class Countdown : public CommonBasisScene {
public:
    void OpenInit() override { start = externGetTimeSec(); }
    std::int64_t start = 0;
};
} // namespace

TEST(OneClock, TheTimeHelpersReadTheDriversClock) {
    engine::TestDriver driver(1'700'000'000.0);
    auto screen = std::make_shared<Countdown>();
    driver.run()->addChild(screen);
    screen->OpenInit();
    EXPECT_EQ(screen->start, 1'700'000'000);
    EXPECT_EQ(externGetTimeMsce(), 1'700'000'000'000);
    driver.advance(90.0f);
    EXPECT_NEAR(double(externGetTimeSec() - screen->start), 90.0, 0.1);
    engine::Clock::Set(1'700'000'100.25);
    EXPECT_EQ(externGetTimeMsce(), 1'700'000'100'250);
    EXPECT_EQ(externGetTimeSec(), 1'700'000'100);
}
