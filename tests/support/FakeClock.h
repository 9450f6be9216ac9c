#pragma once

#include <cstdint>

#include "core/Constants.h"
#include "core/Timer.h"

// The frame clock driven by hand: while it is in use, Timer reads the time
// set here instead of the system clock.
namespace testsupport {

// The time the hand-driven source answers, in milliseconds.
inline uint32_t& fakeTime() {
    static uint32_t now = 0;
    return now;
}

inline uint32_t readFakeTime() { return fakeTime(); }

// Runs the frame clock on the hand-driven source, back before its first tick.
inline void useFakeClock() {
    Timer::resetState();
    Timer::setClockSource(&readFakeTime);
}

// Back to the system clock, before its first tick.
inline void restoreClock() {
    Timer::setClockSource(nullptr);
    Timer::resetState();
}

// Moves the fake time to ms and ticks the frame clock.
inline void tickAt(uint32_t ms) {
    fakeTime() = ms;
    Timer::tick();
}

// Starts the fake clock in seconds so that Timer::now() answers now and
// Timer::frameSeconds() the frameMs before it.
inline void startFakeFrame(uint32_t now, uint32_t frameMs) {
    timeFactor = 0.001f;
    useFakeClock();
    tickAt(now - frameMs);
    tickAt(now);
    Timer::tick();
}

}  // namespace testsupport
