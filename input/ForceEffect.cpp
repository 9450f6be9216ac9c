/*
 * Keeps an effect's parameters locally and pushes them to the haptic device only on download or
 * play. send converts them with toHapticEffect, creates the device effect the first time and
 * updates it on every later call. The id stays -1 until creation succeeds.
 */
#include "input/ForceEffect.h"

#include <iostream>

ForceEffect::ForceEffect(platform::HapticDevice* device, platform::ForceKind kind)
    : device_(device), effectId_(-1), startDelay_(0) {
    params_.kind = kind;
}

ForceEffect::~ForceEffect() {
    if (device_ && effectId_ >= 0) device_->destroyEffect(effectId_);
}

bool ForceEffect::send() {
    if (!device_) return false;
    SDL_HapticEffect effect = platform::toHapticEffect(params_);
    if (effectId_ < 0) {
        effectId_ = device_->newEffect(effect);
        // A failed creation leaves the id negative, so the next send tries to create the effect
        // again.
        return effectId_ >= 0;
    }
    device_->updateEffect(effectId_, effect);
    return true;
}

bool ForceEffect::isPlaying() {
    if (!device_ || effectId_ < 0) return false;
    // Without status support the effect reports that it is not playing rather than asking the
    // device.
    if (!device_->supports(SDL_HAPTIC_STATUS)) return false;
    return device_->effectStatus(effectId_) == 1;
}

// Only stored; send never passes it to the device.
void ForceEffect::setStartDelay(int delay) { startDelay_ = delay; }

void ForceEffect::setDuration(int microseconds) { params_.duration = microseconds; }

void ForceEffect::download() { send(); }

void ForceEffect::stop() {
    if (device_ && effectId_ >= 0) device_->stopEffect(effectId_);
}

void ForceEffect::play() {
    // send must succeed first, which leaves a device and a valid id, so the short-circuit keeps
    // runEffect from being called with -1 or a null device.
    if (!send() || !device_->runEffect(effectId_, 1)) std::cout << "bad force effect play" << std::endl;
}

void DirectionalForce::setEnvelope(int attackLevel, int attackTime, int fadeLevel, int fadeTime) {
    params_.attackLevel = attackLevel;
    params_.attackTime = attackTime;
    params_.fadeLevel = fadeLevel;
    params_.fadeTime = fadeTime;
}

void DirectionalForce::setDirection(int direction) { params_.direction = direction; }

void ConstantForce::setMagnitude(int magnitude) { params_.magnitude = magnitude; }

void RampForce::setStart(int start) { params_.rampStart = start; }

void RampForce::setEnd(int end) { params_.rampEnd = end; }

void PeriodicForce::setMagnitude(int magnitude) { params_.magnitude = magnitude; }

void PeriodicForce::setOffset(int offset) { params_.offset = offset; }

void PeriodicForce::setPhase(int phase) { params_.phase = phase; }

void PeriodicForce::setPeriod(int period) { params_.period = period; }
