/*
 * Drives the global Timer through a fake clock, one tickAt per frame, and checks what now,
 * frameSeconds and fps report after each tick. The fixture installs the fake clock and a
 * timeFactor of 0.5 before every test, and puts the real clock back after it. With that factor,
 * each expected delta is half the interval in clock units.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/Constants.h"
#include "core/Timer.h"
#include "tests/support/FakeClock.h"

namespace {

using testsupport::tickAt;

class TimerTest : public ::testing::Test {
protected:
    // The 0.5 factor halves every delta, so a reported value shows that scaling was applied; the
    // starting frameSeconds of 1.0 is unscaled.
    void SetUp() override {
        testsupport::useFakeClock();
        timeFactor = 0.5f;
    }
    void TearDown() override { testsupport::restoreClock(); }
};

TEST_F(TimerTest, DeltaIsTheIntervalBeforeTheLatestTick) {
    EXPECT_EQ(Timer::now(), 0u);
    EXPECT_EQ(Timer::frameSeconds(), 1.0f);
    struct Step {
        uint32_t at;
        float delta;
    } steps[] = {{100, 1}, {116, 0}, {132, 16}, {148, 16}, {170, 16}, {180, 22}};
    for (const auto& s : steps) {
        tickAt(s.at);
        EXPECT_EQ(Timer::now(), s.at);
        EXPECT_EQ(Timer::frameSeconds(), s.delta * 0.5f) << "tick at " << s.at;
    }
}

TEST_F(TimerTest, PauseStopsTheClockAndResumeReseeds) {
    tickAt(100);
    tickAt(116);
    tickAt(132);
    Timer::pause();
    float delta = Timer::frameSeconds();
    tickAt(5000);
    EXPECT_EQ(Timer::now(), 132u);
    EXPECT_EQ(Timer::frameSeconds(), delta);
    // Resuming reseeds like a fresh start: the tick at 9000 gives 1 × 0.5, and nothing of the 132
    // to 9000 gap.
    Timer::resume();
    tickAt(9000);
    EXPECT_EQ(Timer::frameSeconds(), 0.5f) << "the pause never enters a delta";
    EXPECT_EQ(Timer::now(), 9000u);
}

TEST_F(TimerTest, ShutdownResetsTheDeltaEvenWhilePaused) {
    tickAt(100);
    tickAt(150);
    tickAt(190);
    Timer::pause();
    // shutdown puts frameSeconds back to 1.0, and the tick at 400 is counted again although pause
    // was never undone.
    Timer::shutdown();
    EXPECT_EQ(Timer::frameSeconds(), 1.0f);
    tickAt(400);
    EXPECT_EQ(Timer::frameSeconds(), 0.5f);
}

TEST_F(TimerTest, AWindowOfExactly1000MsStaysOpen) {
    tickAt(1000);  // seeds: window starts at 1000, count 1
    tickAt(1500);  // count 2
    tickAt(2000);  // count 3; window compared at stamp 1500
    tickAt(2001);  // stamp 2000 - 1000 = 1000: not closed, count 4
    EXPECT_EQ(Timer::fps(), 0);
    tickAt(2002);  // stamp 2001: closes with count 5
    EXPECT_EQ(Timer::fps(), 5);
    // A paused tick changes nothing, the counter included.
    Timer::pause();
    tickAt(9000);
    EXPECT_EQ(Timer::fps(), 5);
}

TEST_F(TimerTest, DeltasSurviveTheClockWrap) {
    tickAt(0xFFFFFFF0u);
    tickAt(0xFFFFFFF8u);
    // Unsigned subtraction carries across the wrap: at 0x18 the delta is 0x8 − 0xFFFFFFF8 = 16
    // modulo 2^32, halved to 8.
    tickAt(0x00000008u);
    EXPECT_EQ(Timer::frameSeconds(), 8 * 0.5f);
    tickAt(0x00000018u);
    EXPECT_EQ(Timer::frameSeconds(), 16 * 0.5f);
    EXPECT_EQ(Timer::now(), 0x18u);
}

}  // namespace
