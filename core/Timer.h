#pragma once

#include <cstdint>

// The game's one frame clock.
namespace Timer {

void init();
void shutdown();
void tick();
// Stamp of the latest tick, in milliseconds of the system clock.
uint32_t now();
// Delta of the interval before the latest tick, times the time factor.
float frameSeconds();
int fps();
// The system clock read now.
uint32_t rawTime();
void pause();
void resume();

// Test and tool hook: replaces the system clock (nullptr restores it).
using ClockSource = uint32_t (*)();
void setClockSource(ClockSource source);
// Test hook: back to the state before the first tick.
void resetState();

}  // namespace Timer
