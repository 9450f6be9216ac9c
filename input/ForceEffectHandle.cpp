/*
 * Owns at most one effect, deleting it on replacement or destruction; play, stop and setDirection
 * act only while one is held.
 */
#include "input/ForceEffectHandle.h"

#include "input/ForceEffect.h"

ForceEffectHandle::~ForceEffectHandle() { delete effect_; }

void ForceEffectHandle::setEffect(ForceEffect* effect) {
    // Setting the held pointer again must not delete the effect still in use.
    if (effect == effect_) return;
    delete effect_;
    effect_ = effect;
}

void ForceEffectHandle::play() {
    if (effect_) effect_->play();
}

void ForceEffectHandle::stop() {
    if (effect_) effect_->stop();
}

void ForceEffectHandle::setDirection(int direction) {
    // Effects that are not directional ignore the direction.
    if (auto* directional = dynamic_cast<DirectionalForce*>(effect_)) directional->setDirection(direction);
}
