#include <gtest/gtest.h>

#include "audio/Sound.h"
#include "core/Timer.h"
#include "tests/audio/AudioTestSupport.h"

#include <cstdint>

namespace {

uint32_t fakeNow = 0;
uint32_t fakeClock() { return fakeNow; }

// Moves the frame clock to the given stamp.
void clockAt(uint32_t stamp) {
    fakeNow = stamp;
    Timer::tick();
}

class TimedSoundTest : public testing::Test {
protected:
    void SetUp() override {
        Timer::resetState();
        Timer::setClockSource(fakeClock);
    }
    void TearDown() override {
        Timer::setClockSource(nullptr);
        Timer::resetState();
    }
    audiotest::CountingBackend backend;
    audiotest::ScopedBackend use{&backend};
};

TEST_F(TimedSoundTest, PlaysForTwoSecondsFromItsStart) {
    for (uint32_t start : {5000u, 0xFFFFF000u, 0xFFFFFFFFu}) {
        clockAt(start);
        TimedSound sound;
        EXPECT_FALSE(sound.isPlaying()) << start;
        sound.play();
        struct Step {
            uint32_t after;
            bool playing;
        };
        for (Step s : {Step{0, true}, Step{1, true}, Step{1999, true}, Step{2000, false}, Step{60000, false}}) {
            clockAt(start + s.after);
            EXPECT_EQ(sound.isPlaying(), s.playing) << start << " +" << s.after;
        }
    }
    EXPECT_EQ(backend.calls, 0);
}

TEST_F(TimedSoundTest, StopEndsItAtOnceAndPlayStartsAgain) {
    clockAt(1000);
    TimedSound sound;
    Sound& asSound = sound;
    asSound.setLoop(true);
    asSound.setVoice();
    asSound.play();
    clockAt(1500);
    asSound.stop();
    EXPECT_FALSE(asSound.isPlaying());
    asSound.play();
    clockAt(3400);
    EXPECT_TRUE(asSound.isPlaying());
    clockAt(3500);
    EXPECT_FALSE(asSound.isPlaying());
}

}  // namespace
