/*
 * Exercises the shared Audio instance where no sound need be heard: requests for missing files
 * must still be remembered as state. Since that one instance outlives a test, what one test sets
 * is there for the next.
 */
#include "engine/audio.h"
#include "engine/report.h"
#include "engine/testing/test_driver.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(AudioTest, MusicRequestsSucceedAndAreKeptEvenWhenNothingCanPlay) {
    TestDriver driver; // SDL_AUDIODRIVER=dummy: a device that plays nothing
    Audio& audio = Audio::Instance();
    audio.preloadBackgroundMusic("sound/none.mp3");
    EXPECT_TRUE(audio.isPreloaded("sound/none.mp3"));
    // The missing file is reported only where a device was opened, so either outcome passes.
    EXPECT_TRUE(WasReported("music not found: sound/none.mp3") || !audio.hasDevice());
    audio.playBackgroundMusic("sound/none.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.getCurrentMusic(), "sound/none.mp3");
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.shutdown();
    audio.playBackgroundMusic("sound/other.mp3");
    EXPECT_EQ(audio.getCurrentMusic(), "sound/other.mp3");
}

TEST(AudioTest, TheMusicVolumeIsKeptInItsRangeAndOutlivesTheMusic) {
    TestDriver driver;
    Audio& audio = Audio::Instance();
    const struct {
        int asked, kept;
    } cases[] = {{40, 40}, {0, 0}, {100, 100}, {-5, 0}, {250, 100}, {73, 73}};
    for (const auto& c : cases) {
        audio.setMusicVolume(c.asked);
        EXPECT_EQ(audio.getMusicVolume(), c.kept) << c.asked;
    }
    audio.playBackgroundMusic("sound/none.mp3");
    audio.stopBackgroundMusic();
    audio.shutdown();
    EXPECT_EQ(audio.getMusicVolume(), 73);
    // The last case left 73 in the shared instance, so the volume goes back to full for whatever
    // runs next.
    audio.setMusicVolume(100);
}
