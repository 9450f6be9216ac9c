#pragma once

#include <SDL2/SDL_haptic.h>

namespace platform {

// The wave forms and forces the game asks for.
enum class ForceKind { Constant, Ramp, Square, Sine, Triangle, SawtoothUp, SawtoothDown };

// One force effect in the game's units: levels and magnitudes 0 to 10000
// (constant, ramp and offset values may be negative), times and periods in
// microseconds (duration -1: endless), phase and direction in hundredths of
// a degree, the direction polar: 0 is north, away from the player, counted
// clockwise.
struct ForceParameters {
    ForceKind kind = ForceKind::Constant;
    int duration = 0;
    int direction = 0;
    int attackLevel = 0;
    int attackTime = 0;
    int fadeLevel = 0;
    int fadeTime = 0;
    int magnitude = 0;  // constant force and waves
    int rampStart = 0;
    int rampEnd = 0;
    int offset = 0;
    int phase = 0;
    int period = 0;
};

// The SDL effect type bit that plays a kind. SDL has no square wave: a
// square plays as a sine.
unsigned int hapticTypeOf(ForceKind kind);

// Converts to SDL's units: levels scaled by 32767/10000 and clamped to the
// field (levels that cannot be negative stop at 0), times from microseconds
// to milliseconds and clamped to 16 bits (the duration to 32 bits, -1 is
// SDL_HAPTIC_INFINITY), phase and polar direction wrapped into 0..35999.
// The effect starts at once, on no trigger button.
SDL_HapticEffect toHapticEffect(const ForceParameters& p);

}  // namespace platform
