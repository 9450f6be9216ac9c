/*
 * Turns a game force effect into SDL's effect union. The kind chooses which member is filled,
 * fillCommon sets the shared fields, and each value is rescaled and clamped to its field.
 */
#include "platform/input/ForceConversion.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

// Widened to 64 bits before multiplying; division truncates toward zero, so 5000 gives 16383 and
// -5000 gives -16383.
int64_t scaleLevel(int value) { return static_cast<int64_t>(value) * 32767 / 10000; }

Sint16 signedLevel(int value) {
    return static_cast<Sint16>(std::clamp<int64_t>(scaleLevel(value), -32767, 32767));
}

Uint16 unsignedLevel(int value) {
    return static_cast<Uint16>(std::clamp<int64_t>(scaleLevel(value), 0, 32767));
}

// Microseconds to whole milliseconds: 1500 gives 1, and negative times become 0.
Uint16 shortTime(int microseconds) {
    return static_cast<Uint16>(std::clamp<int64_t>(microseconds / 1000, 0, 65535));
}

Uint32 length(int microseconds) {
    // Only -1 means endless; other negative durations play for 0 ms.
    if (microseconds == -1) return SDL_HAPTIC_INFINITY;
    if (microseconds < 0) return 0;
    return static_cast<Uint32>(microseconds / 1000);
}

int wrapAngle(int hundredths) {
    // The C++ remainder keeps the sign, so negatives are shifted up: -9000 becomes 27000, and
    // 45000 becomes 9000.
    int a = hundredths % 36000;
    return a < 0 ? a + 36000 : a;
}

// Fields every effect kind shares, at the same place in each of SDL's structs.
template <typename T>
void fillCommon(T& e, const ForceParameters& p) {
    e.type = static_cast<Uint16>(hapticTypeOf(p.kind));
    e.direction.type = SDL_HAPTIC_POLAR;
    e.direction.dir[0] = wrapAngle(p.direction);
    e.length = length(p.duration);
    e.delay = 0;
    e.button = 0;
    e.interval = 0;
    e.attack_length = shortTime(p.attackTime);
    e.attack_level = unsignedLevel(p.attackLevel);
    e.fade_length = shortTime(p.fadeTime);
    e.fade_level = unsignedLevel(p.fadeLevel);
}

}  // namespace

unsigned int hapticTypeOf(ForceKind kind) {
    switch (kind) {
        case ForceKind::Constant: return SDL_HAPTIC_CONSTANT;
        case ForceKind::Ramp: return SDL_HAPTIC_RAMP;
        case ForceKind::Square: return SDL_HAPTIC_SINE;
        case ForceKind::Sine: return SDL_HAPTIC_SINE;
        case ForceKind::Triangle: return SDL_HAPTIC_TRIANGLE;
        case ForceKind::SawtoothUp: return SDL_HAPTIC_SAWTOOTHUP;
        case ForceKind::SawtoothDown: return SDL_HAPTIC_SAWTOOTHDOWN;
    }
    // Reached only for a value outside the enum's listed kinds.
    return SDL_HAPTIC_CONSTANT;
}

SDL_HapticEffect toHapticEffect(const ForceParameters& p) {
    SDL_HapticEffect e;
    // Zeroing leaves every field not set below, in every union member, at 0.
    std::memset(&e, 0, sizeof e);
    switch (p.kind) {
        case ForceKind::Constant:
            fillCommon(e.constant, p);
            e.constant.level = signedLevel(p.magnitude);
            break;
        case ForceKind::Ramp:
            fillCommon(e.ramp, p);
            e.ramp.start = signedLevel(p.rampStart);
            e.ramp.end = signedLevel(p.rampEnd);
            break;
        // Every wave kind shares SDL's periodic struct; the type set by hapticTypeOf chooses the
        // wave.
        default:
            fillCommon(e.periodic, p);
            e.periodic.period = shortTime(p.period);
            // Negative magnitudes clamp to 0 here, unlike the constant level.
            e.periodic.magnitude = static_cast<Sint16>(unsignedLevel(p.magnitude));
            e.periodic.offset = signedLevel(p.offset);
            e.periodic.phase = static_cast<Uint16>(wrapAngle(p.phase));
            break;
    }
    return e;
}

}  // namespace platform
