#pragma once

#include <cstdint>

#include "tests/support/FakeClock.h"

namespace scenetest {

// Runs the frame clock on a fake source so that Timer::frameSeconds()
// answers the given value (to the millisecond).
inline void setFrameSeconds(float seconds) {
    const uint32_t frameMs = static_cast<uint32_t>(seconds * 1000.0f + 0.5f);
    testsupport::startFakeFrame(1000 + frameMs, frameMs);
}

inline void restoreClock() { testsupport::restoreClock(); }

}  // namespace scenetest
