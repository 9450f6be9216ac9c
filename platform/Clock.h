#pragma once

#include <cstdint>

// Milliseconds of a monotonic clock, truncated to 32 bits so that it wraps
// like the multimedia timer the game was written for (about 49.7 days).
uint32_t platformMilliseconds();
