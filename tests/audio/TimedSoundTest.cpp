/*
 * Tests TimedSound on a fake clock with a backend that counts calls: a play lasts exactly 2000 ms
 * from its start, whatever the start tick.
 */
#include <gtest/gtest.h>

#include "audio/Sound.h"
#include "core/Timer.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/FakeClock.h"

#include <cstdint>

namespace {

using testsupport::tickAt;

class TimedSoundTest : public testing::Test {
protected:
    void SetUp() override {
        testsupport::useFakeClock();
    }
    void TearDown() override { testsupport::restoreClock(); }
    audiotest::CountingBackend backend;
    audiotest::ScopedBackend use{&backend};
};

TEST_F(TimedSoundTest, PlaysForTwoSecondsFromItsStart) {
    // The top two starts make start plus offset wrap in uint32: 0xFFFFFFFF + 2000 is 1999, yet the
    // sound must read as stopped then.
    for (uint32_t start : {5000u, 0xFFFFF000u, 0xFFFFFFFFu}) {
        tickAt(start);
        TimedSound sound;
        EXPECT_FALSE(sound.isPlaying()) << start;
        sound.play();
        struct Step {
            uint32_t after;
            bool playing;
        };
        for (Step s : {Step{0, true}, Step{1, true}, Step{1999, true}, Step{2000, false}, Step{60000, false}}) {
            tickAt(start + s.after);
            EXPECT_EQ(sound.isPlaying(), s.playing) << start << " +" << s.after;
        }
    }
    // TimedSound only keeps time and never reaches the backend.
    EXPECT_EQ(backend.calls, 0);
}

TEST_F(TimedSoundTest, StopEndsItAtOnceAndPlayStartsAgain) {
    tickAt(1000);
    TimedSound sound;
    // The calls go through Sound&, and neither loop nor voice stretches the span: restarted at
    // 1500, it still plays at 3400 (1900 ms) and has stopped at 3500 (2000 ms).
    Sound& asSound = sound;
    asSound.setLoop(true);
    asSound.setVoice();
    asSound.play();
    tickAt(1500);
    asSound.stop();
    EXPECT_FALSE(asSound.isPlaying());
    asSound.play();
    tickAt(3400);
    EXPECT_TRUE(asSound.isPlaying());
    tickAt(3500);
    EXPECT_FALSE(asSound.isPlaying());
}

}  // namespace
