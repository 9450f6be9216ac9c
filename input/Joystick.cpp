/*
 * Wraps one platform stick as the game's force-feedback device. The constructor opens the stick
 * and scans its axis roles once to fix whether it has an Rz axis and a throttle. poll copies axes,
 * buttons and hats into a cached State, and every getter reads that cache, so values change only
 * after a poll. Force effects are made on the stick's haptic device, and only when that device
 * reports support for the effect's type.
 */
#include "input/Joystick.h"

#include <SDL2/SDL_haptic.h>

#include <iostream>

#include "core/Exceptions.h"
#include "input/ForceEffect.h"
#include "input/JoystickAxis.h"
#include "platform/input/Stick.h"

namespace {

constexpr int AXIS_MIN = 0;
constexpr int AXIS_MAX = 65535;
constexpr int STATE_BUTTONS = 32;
constexpr int STATE_HATS = 4;

// Prints before throwing so the log shows which start-up step failed; JoystickManager catches the
// exception.
[[noreturn]] void fail(const char* message) {
    std::cout << message << std::endl;
    throw JoystickException();
}

// SDL's -32768..32767 as the game's 0..65535.
int axisValue(int raw) { return raw + 32768; }

}  // namespace

Joystick::Joystick() : hasThrottle_(false), hasRz_(false), stateValid_(false) {
    if (!platform::initJoystickServices()) fail("Could not create directinput");
    stick_ = platform::Stick::openPreferred();
    if (!stick_) fail("Could not create directinput joystick device");
    for (platform::AxisRole role : stick_->axisRoles()) {
        if (role == platform::AxisRole::Rz) hasRz_ = true;
        // A Z axis or a slider both count as a throttle; the flags are fixed here and never
        // rescanned.
        if (role == platform::AxisRole::Z || role == platform::AxisRole::Slider) hasThrottle_ = true;
    }
}

Joystick::~Joystick() = default;

void Joystick::printInfo() {
    std::cout << "Joystick:" << getName() << std::endl;
    std::cout << (hasForceFeedback() ? "Force feedback enabled" : "No Force feedback") << std::endl;
    std::cout << (hasThrottle_ ? "Has throttle" : "No throttle") << std::endl;
    std::cout << (hasRz_ ? "Has RZ axis" : "No RZ axis") << std::endl;
    std::cout << getButtonCount() << " buttons" << std::endl;
    std::cout << getHatCount() << " hats" << std::endl;
}

std::string Joystick::getName() { return stick_->name(); }

int Joystick::getButtonCount() { return stick_->buttonCount(); }

int Joystick::getAxisCount() { return stick_->axisCount(); }

int Joystick::getHatCount() { return stick_->hatCount(); }

bool Joystick::hasForceFeedback() const { return stick_->haptic() != nullptr; }

// The 32-slot bound keeps the index inside the cached array even when the stick reports more
// buttons; those extra buttons read as up, and so does every button before the first successful
// poll.
bool Joystick::isButtonDown(int index) {
    return stateValid_ && index >= 0 && index < getButtonCount() && index < STATE_BUTTONS &&
           state_.buttons[index];
}

// Each call makes a new axis object the caller must delete; the range is fixed, so an axis built
// here has centre 32767 and span 65535.
JoystickAxis* Joystick::getXRange() { return new JoystickAxis(AXIS_MIN, AXIS_MAX); }
JoystickAxis* Joystick::getYRange() { return new JoystickAxis(AXIS_MIN, AXIS_MAX); }
JoystickAxis* Joystick::getRZRange() { return new JoystickAxis(AXIS_MIN, AXIS_MAX); }
JoystickAxis* Joystick::getThrottleRange() { return new JoystickAxis(AXIS_MIN, AXIS_MAX); }

int Joystick::getX() { return stateValid_ ? state_.x : 0; }
int Joystick::getY() { return stateValid_ ? state_.y : 0; }
int Joystick::getRZ() { return stateValid_ ? state_.rz : 0; }
int Joystick::getThrottle() { return stateValid_ ? state_.z : 0; }

int Joystick::getHat(int index) {
    // Hats beyond the stick's own count but under four read -1 from the State defaults.
    if (!stateValid_ || index < 0 || index >= STATE_HATS) return -1;
    return state_.hats[index];
}

void Joystick::poll() {
    if (!stick_->update()) {
        std::cout << "Could not get device state" << std::endl;
        stateValid_ = false;
        return;
    }
    // Filled from a fresh State, so an axis the stick lacks reads 0, and state_ is replaced only
    // after the whole read. A failed update above keeps the old values in state_, but stateValid_
    // false makes every getter return its idle value.
    State s;
    const std::vector<platform::AxisRole>& roles = stick_->axisRoles();
    for (int i = 0; i < static_cast<int>(roles.size()); ++i) {
        // For example a raw -32768 becomes 0, a raw 0 becomes 32768 and a raw 32767 becomes 65535.
        int value = axisValue(stick_->axis(i));
        switch (roles[i]) {
            case platform::AxisRole::X: s.x = value; break;
            case platform::AxisRole::Y: s.y = value; break;
            case platform::AxisRole::Z: s.z = value; break;
            case platform::AxisRole::Rz: s.rz = value; break;
            // Other roles, a slider included, are read but not stored.
            default: break;
        }
    }
    for (int b = 0; b < getButtonCount() && b < STATE_BUTTONS; ++b) s.buttons[b] = stick_->button(b);
    for (int h = 0; h < getHatCount() && h < STATE_HATS; ++h) s.hats[h] = stick_->hat(h);
    state_ = s;
    stateValid_ = true;
}

PeriodicForce* Joystick::createWave(platform::ForceKind wave) {
    platform::HapticDevice* haptic = stick_->haptic();
    // Null when the stick has no haptic device or the device lacks the SDL effect type of the
    // wave; ForceFile takes null as a refused effect.
    if (!haptic || !haptic->supports(platform::hapticTypeOf(wave))) return nullptr;
    return new PeriodicForce(haptic, wave);
}

PeriodicForce* Joystick::createSawtoothDown() { return createWave(platform::ForceKind::SawtoothDown); }
PeriodicForce* Joystick::createSawtoothUp() { return createWave(platform::ForceKind::SawtoothUp); }
PeriodicForce* Joystick::createTriangle() { return createWave(platform::ForceKind::Triangle); }
PeriodicForce* Joystick::createSine() { return createWave(platform::ForceKind::Sine); }
PeriodicForce* Joystick::createSquare() { return createWave(platform::ForceKind::Square); }

RampForce* Joystick::createRamp() {
    platform::HapticDevice* haptic = stick_->haptic();
    if (!haptic || !haptic->supports(SDL_HAPTIC_RAMP)) return nullptr;
    return new RampForce(haptic);
}

ConstantForce* Joystick::createConstantForce() {
    platform::HapticDevice* haptic = stick_->haptic();
    if (!haptic || !haptic->supports(SDL_HAPTIC_CONSTANT)) return nullptr;
    return new ConstantForce(haptic);
}
