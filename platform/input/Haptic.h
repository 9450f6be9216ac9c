#pragma once

#include <SDL2/SDL_haptic.h>
#include <SDL2/SDL_joystick.h>

#include <memory>

namespace platform {

// One opened force-feedback device. Effect ids are the device's own; -1
// means failure.
class HapticDevice {
public:
    virtual ~HapticDevice() = default;
    // Whether the device reports the capability bit (SDL_HAPTIC_SINE, SDL_HAPTIC_STATUS, ...).
    virtual bool supports(unsigned int capability) = 0;
    virtual int newEffect(const SDL_HapticEffect& effect) = 0;
    virtual bool updateEffect(int id, const SDL_HapticEffect& effect) = 0;
    virtual bool runEffect(int id, unsigned int iterations) = 0;
    virtual void stopEffect(int id) = 0;
    // 1 playing, 0 not playing, negative when it cannot be told.
    virtual int effectStatus(int id) = 0;
    virtual void destroyEffect(int id) = 0;
};

// Where force-feedback devices come from: SDL's haptic service, or a
// stand-in installed by tests.
class HapticBackend {
public:
    virtual ~HapticBackend() = default;
    virtual bool isHaptic(SDL_Joystick* stick) = 0;
    // The force-feedback device of the stick, or null.
    virtual std::unique_ptr<HapticDevice> open(SDL_Joystick* stick) = 0;
};

HapticBackend& hapticBackend();
// Test hook: replaces SDL's haptic service (nullptr restores it).
void setHapticBackend(HapticBackend* backend);

}  // namespace platform
