/*
 * Keeps the one Joystick behind a function-local singleton and builds it lazily on the first
 * request. A JoystickException during construction is remembered in failed_, so later requests
 * return null at once until release clears it.
 */
#include "input/JoystickManager.h"

#include <iostream>

#include "core/Exceptions.h"
#include "input/Joystick.h"

JoystickManager& JoystickManager::instance() {
    static JoystickManager manager;
    return manager;
}

JoystickManager::~JoystickManager() { delete joystick_; }

Joystick* JoystickManager::getJoystick() {
    create();
    return joystick_;
}

Joystick* JoystickManager::getForceFeedbackJoystick() {
    create();
    // A stick without force feedback stays created and owned here; only this answer is null.
    return joystick_ && joystick_->hasForceFeedback() ? joystick_ : nullptr;
}

void JoystickManager::create() {
    if (joystick_ || failed_) return;
    try {
        joystick_ = new Joystick();
    } catch (const JoystickException&) {
        failed_ = true;
        joystick_ = nullptr;
    }
}

void JoystickManager::release() {
    delete joystick_;
    joystick_ = nullptr;
    failed_ = false;
}

void probeJoystick() {
    JoystickManager& manager = JoystickManager::instance();
    if (Joystick* joystick = manager.getJoystick())
        joystick->printInfo();
    else
        std::cout << "Joystick not found" << std::endl;
    // Releasing also clears the failure flag, so the next request tries to open the stick again.
    manager.release();
}
