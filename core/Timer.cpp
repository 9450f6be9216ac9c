/*
 * Keeps one frame clock in file-level state. Each tick takes a new clock reading and turns the gap
 * between the two stamps before it into frameDelta, scaled by timeFactor. It also counts ticks
 * into windows of just over 1000 ms to report fps. Pause clears the previous stamp, so the first
 * tick after resume restarts the clock as the very first tick does.
 */
#include "core/Timer.h"

#include "core/Constants.h"
#include "platform/Clock.h"

namespace Timer {

namespace {

bool paused = false;
uint32_t previousStamp = 0;
uint32_t currentStamp = 0;
uint32_t windowStart = 0;
int tickCount = 0;
int framesPerSecond = 0;
float frameDelta = 1.0f;
ClockSource clockSource = nullptr;

uint32_t readClock() { return clockSource ? clockSource() : platformMilliseconds(); }

}  // namespace

// A 1 ms timer period needs nothing on this platform, so "Bad timer" never shows.
void init() {
    windowStart = 0;
    paused = false;
}

void shutdown() {
    previousStamp = 0;
    frameDelta = 1.0f;
    paused = false;
}

void tick() {
    if (paused) return;
    // With no previous stamp, a stamp 1 ms back gives a delta of 1 ms times timeFactor, not the
    // whole time since the clock last ran.
    if (previousStamp == 0) {
        currentStamp = readClock();
        previousStamp = currentStamp - 1;
        windowStart = currentStamp;
    }
    ++tickCount;
    if (currentStamp - windowStart > 1000u) {
        framesPerSecond = tickCount;
        tickCount = 0;
        windowStart = currentStamp;
    }
    uint32_t t = readClock();
    frameDelta = static_cast<float>(currentStamp - previousStamp) * timeFactor;
    previousStamp = currentStamp;
    currentStamp = t;
}

uint32_t now() { return currentStamp; }
float frameSeconds() { return frameDelta; }
int fps() { return framesPerSecond; }
uint32_t rawTime() { return readClock(); }

void pause() {
    paused = true;
    previousStamp = 0;
}

void resume() { paused = false; }

void setClockSource(ClockSource source) { clockSource = source; }

void resetState() {
    paused = false;
    previousStamp = 0;
    currentStamp = 0;
    windowStart = 0;
    tickCount = 0;
    framesPerSecond = 0;
    frameDelta = 1.0f;
}

}  // namespace Timer
