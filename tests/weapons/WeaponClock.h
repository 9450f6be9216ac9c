#pragma once

#include <cstdint>

#include "tests/support/FakeClock.h"

namespace weapontest {

// The frame clock on a fake source: Timer::now() answers now and
// Timer::frameSeconds() the frame before it, frameMs long.
inline void setClock(uint32_t now, uint32_t frameMs) { testsupport::startFakeFrame(now, frameMs); }

inline void restoreClock() { testsupport::restoreClock(); }

}  // namespace weapontest
