/*
 * Checks FrameAnimation in two ways. First, a table drives the static frameAt through every mode,
 * including empty frame counts, unusable frame rates and a very large elapsed time. Then a fixture
 * fixes the clock and records drawing, so each test builds an animation, moves the clock with
 * drawAt and compares the name of the picture drawn. Mode changes (playForward, playBackward,
 * reset) are checked by where the frames go after them. Looping animations are shown to ignore
 * play and reset.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "shell/menus/FrameAnimation.h"
#include "tests/shell/MenuTestSupport.h"
#include "tests/support/FakeClock.h"

namespace {

using menutest::RecordingCanvas;
using menutest::ScopedCanvas;
using testsupport::tickAt;

// Used as frame rates; they must fall back to the mode's first frame just as zero and negative
// rates do.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Worked example: looping over 5 frames at 10 fps takes 100 ms per frame. So 1234 ms covers 12
// whole frames, and 12 mod 5 gives frame 2. For 4294967295 ms it is 42949672 frames, which mod 5
// is also 2. A finite but huge rate such as 1e30 jumps straight to the end of a forward or
// backward run.
TEST(FrameAnimationTest, TheFrameTheClockPointsAt) {
    // Short names keep each table row on one line.
    const int F = FrameAnimation::FORWARD, B = FrameAnimation::BACKWARD, H = FrameAnimation::HOLD,
              L = FrameAnimation::LOOP;
    struct Case {
        int mode;
        int startFrame;
        int currentFrame;
        int count;
        float fps;
        // Milliseconds since the mode started, across the whole uint32_t range.
        uint32_t elapsed;
        // The expected frame, where -1 means nothing is drawn.
        int frame;
    } cases[] = {
        {F, 3, 3, 5, 10, 0, 0},        // forward always starts from frame 0
        {F, 0, 0, 5, 10, 99, 0},
        {F, 0, 0, 5, 10, 100, 1},
        {F, 0, 0, 5, 10, 399, 3},
        {F, 0, 0, 5, 10, 400, 4},
        {F, 0, 0, 5, 10, 100000, 4},   // and stays on the last
        {B, 3, 3, 5, 10, 0, 3},        // backward starts from the frame shown
        {B, 3, 3, 5, 10, 100, 2},
        {B, 3, 3, 5, 10, 300, 0},
        {B, 3, 3, 5, 10, 100000, 0},
        {H, 0, 2, 5, 10, 5000, 2},     // hold keeps the current frame
        {L, 0, 0, 5, 10, 0, 0},
        {L, 0, 0, 5, 10, 499, 4},
        {L, 0, 0, 5, 10, 500, 0},
        {L, 0, 0, 5, 10, 1234, 2},
        {L, 0, 0, 3, 3, 1000, 2},      // a frame time of 333.33334 ms: 1000 ms is not yet three frames
        {L, 0, 0, 5, 10, 4294967295u, 2},
        {F, 0, 0, 1, 10, 5000, 0},
        // No frames: nothing to draw.
        {F, 0, 0, 0, 10, 500, -1},
        {L, 0, 0, 0, 10, 500, -1},
        {B, 0, 0, 0, 10, 500, -1},
        {L, 0, 0, -3, 10, 500, -1},
        // No usable frame rate: the first frame of the mode.
        {F, 0, 0, 5, 0, 5000, 0},
        {B, 3, 3, 5, 0, 5000, 3},
        {L, 0, 0, 5, 0, 5000, 0},
        {F, 0, 0, 5, -5, 5000, 0},
        {B, 3, 3, 5, -5, 5000, 3},
        {L, 0, 0, 5, -5, 5000, 0},
        {F, 0, 0, 5, kNaN, 5000, 0},
        {B, 3, 3, 5, kNaN, 5000, 3},
        {L, 0, 0, 5, kNaN, 5000, 0},
        {L, 0, 0, 5, kInf, 5000, 0},
        {F, 0, 0, 5, 1e30f, 5000, 4},
        {B, 3, 3, 5, 1e30f, 5000, 0},
    };
    // The trace labels a failure with its row's inputs.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " start " << c.startFrame << " count " << c.count
                                        << " fps " << c.fps << " elapsed " << c.elapsed);
        EXPECT_EQ(FrameAnimation::frameAt(c.mode, c.startFrame, c.currentFrame, c.count, c.fps, c.elapsed),
                  c.frame);
    }
}

class FrameAnimationClockTest : public ::testing::Test {
protected:
    // Starts the fake clock at 1000 ms, so animations built in a test start then.
    // ALoopIgnoresPlayAndReset depends on this.
    void SetUp() override {
        testsupport::useFakeClock();
        tickAt(1000);
    }
    void TearDown() override { testsupport::restoreClock(); }

    // The frame drawn at time ms, or "" when nothing is drawn.
    std::string drawAt(FrameAnimation& animation, uint32_t ms) {
        // Records a single frame at time ms, and returns the name of the last picture drawn in it.
        tickAt(ms);
        canvas.beginFrame();
        animation.draw();
        canvas.endFrame("test");
        return canvas.lastFrame.empty() ? std::string() : canvas.lastFrame.back().what;
    }

    RecordingCanvas canvas;
    // Makes canvas the target FrameAnimation loads and draws through for the fixture's lifetime.
    ScopedCanvas use{&canvas};
};

TEST_F(FrameAnimationClockTest, FramesAreNumberedPicturesDrawnWhereTheFileSays) {
    // Arguments are base name, frame count, frame rate, x, y, and whether it loops.
    FrameAnimation door("door", 3, 10, 5, 6, false);
    // Every picture is loaded at construction, named as the base name plus the frame index plus
    // ".png".
    EXPECT_EQ(canvas.made, (std::vector<std::string>{"door0.png", "door1.png", "door2.png"}));
    EXPECT_EQ(drawAt(door, 1000), "door0.png");
    EXPECT_EQ(canvas.lastFrame.back().x, 5);
    EXPECT_EQ(canvas.lastFrame.back().y, 6);
}

// Hovered, then left half way, then hovered again: backward from the frame
// shown, forward from frame 0.
TEST_F(FrameAnimationClockTest, PlayingForwardAndBackward) {
    FrameAnimation door("door", 5, 10, 0, 0, false);
    // A non-looping animation starts in HOLD on frame 0, so no time moves it.
    EXPECT_EQ(drawAt(door, 3000), "door0.png");  // held
    door.playForward();
    // Playing starts at 3000 ms, the time of the last draw. 250 ms later at 10 fps is 2 frames,
    // which gives door2.
    EXPECT_EQ(drawAt(door, 3250), "door2.png");
    door.playBackward();
    EXPECT_EQ(drawAt(door, 3250), "door2.png");
    // Backward play starts from frame 2; 100 ms later it is one frame back.
    EXPECT_EQ(drawAt(door, 3350), "door1.png");
    door.playForward();
    // Forward play always restarts from frame 0, and long after the end it stays on the last
    // frame.
    EXPECT_EQ(drawAt(door, 3350), "door0.png");
    EXPECT_EQ(drawAt(door, 9000), "door4.png");
    door.reset();
    EXPECT_EQ(door.getMode(), FrameAnimation::HOLD);
    EXPECT_EQ(drawAt(door, 9500), "door0.png");
    EXPECT_EQ(drawAt(door, 20000), "door0.png");
}

// A looping animation cycles from the moment it is made, whatever happens
// to its hotspot.
TEST_F(FrameAnimationClockTest, ALoopIgnoresPlayAndReset) {
    FrameAnimation lamp("lamp", 4, 10, 0, 0, true);
    EXPECT_EQ(drawAt(lamp, 1100), "lamp1.png");
    lamp.playForward();
    EXPECT_EQ(drawAt(lamp, 1200), "lamp2.png");
    lamp.playBackward();
    EXPECT_EQ(drawAt(lamp, 1300), "lamp3.png");
    lamp.reset();
    EXPECT_EQ(lamp.getMode(), FrameAnimation::LOOP);
    // Reset is given at 1300 ms but does not restart the cycle. 1400 ms is 400 ms after the 1000
    // ms start, which is 4 frames, and 4 mod 4 gives lamp0. A restart would have given lamp1.
    EXPECT_EQ(drawAt(lamp, 1400), "lamp0.png");
    EXPECT_EQ(drawAt(lamp, 1500), "lamp1.png");
}

TEST_F(FrameAnimationClockTest, NoFramesOrNoFrameRate) {
    // With no frames nothing is drawn, and calling play and reset on it is still allowed.
    FrameAnimation empty("none", 0, 10, 0, 0, true);
    EXPECT_EQ(drawAt(empty, 1500), "");
    empty.playForward();
    empty.reset();
    EXPECT_EQ(drawAt(empty, 1600), "");

    // For each unusable rate, both a loop and a played hover animation stay on frame 0 however
    // late the draw is.
    for (float fps : {0.0f, -5.0f, kNaN}) {
        SCOPED_TRACE(fps);
        FrameAnimation still("still", 3, fps, 0, 0, true);
        EXPECT_EQ(drawAt(still, 50000), "still0.png");
        FrameAnimation hover("hover", 3, fps, 0, 0, false);
        hover.playForward();
        EXPECT_EQ(drawAt(hover, 60000), "hover0.png");
    }
}

}  // namespace
