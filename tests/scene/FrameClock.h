#pragma once

#include <cstdint>

#include "core/Constants.h"
#include "core/Timer.h"

namespace scenetest {

inline uint32_t& fakeNow() {
    static uint32_t now = 0;
    return now;
}

inline uint32_t fakeClock() { return fakeNow(); }

// Runs the frame clock on a fake source so that Timer::frameSeconds()
// answers the given value (to the millisecond).
inline void setFrameSeconds(float seconds) {
    timeFactor = 0.001f;
    Timer::setClockSource(&fakeClock);
    Timer::resetState();
    fakeNow() = 1000;
    Timer::tick();
    fakeNow() += static_cast<uint32_t>(seconds * 1000.0f + 0.5f);
    Timer::tick();
    Timer::tick();
}

inline void restoreClock() {
    Timer::setClockSource(nullptr);
    Timer::resetState();
}

}  // namespace scenetest
