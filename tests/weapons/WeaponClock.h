#pragma once

#include <cstdint>

#include "core/Constants.h"
#include "core/Timer.h"

namespace weapontest {

inline uint32_t& fakeNow() {
    static uint32_t now = 0;
    return now;
}

inline uint32_t fakeClock() { return fakeNow(); }

// The frame clock on a fake source: Timer::now() answers now and
// Timer::frameSeconds() the frame before it, frameMs long.
inline void setClock(uint32_t now, uint32_t frameMs) {
    timeFactor = 0.001f;
    Timer::setClockSource(&fakeClock);
    Timer::resetState();
    fakeNow() = now - frameMs;
    Timer::tick();
    fakeNow() = now;
    Timer::tick();
    Timer::tick();
}

inline void restoreClock() {
    Timer::setClockSource(nullptr);
    Timer::resetState();
}

}  // namespace weapontest
