#pragma once

#include <memory>

#include "input/ForceFeedbackDevice.h"
#include "platform/input/ForceConversion.h"

namespace platform {
class Stick;
}

// The game's joystick: the first attached stick with force feedback, else
// the first attached stick. Every axis reads 0 to 65535 (centre 32767);
// hats read hundredths of a degree clockwise from north, -1 when centred.
class Joystick : public ForceFeedbackDevice {
public:
    // Prints the failing step and throws JoystickException when there is no
    // stick to use.
    Joystick();
    ~Joystick() override;
    Joystick(const Joystick&) = delete;
    Joystick& operator=(const Joystick&) = delete;

    // Lines: "Joystick:<name>", force feedback, throttle, Rz axis, buttons, hats.
    void printInfo() override;
    std::string getName() override;
    int getButtonCount() override;
    int getAxisCount() override;
    bool isButtonDown(int index) override;
    JoystickAxis* getXRange() override;
    JoystickAxis* getYRange() override;
    JoystickAxis* getRZRange() override;
    JoystickAxis* getThrottleRange() override;
    bool hasRZ() override { return hasRz_; }
    bool hasThrottle() override { return hasThrottle_; }
    int getX() override;
    int getY() override;
    int getRZ() override;
    // The Z axis, even when the throttle found is a slider.
    int getThrottle() override;
    // Reads the stick; a stick that has gone prints "Could not get device
    // state" and reads as centred-to-zero, buttons up and hats -1.
    void poll() override;
    int getHatCount() override;
    int getHat(int index) override;
    // SDL has no square wave: createSquare makes a sine.
    PeriodicForce* createSawtoothDown() override;
    PeriodicForce* createSawtoothUp() override;
    PeriodicForce* createTriangle() override;
    PeriodicForce* createSine() override;
    PeriodicForce* createSquare() override;
    RampForce* createRamp() override;
    ConstantForce* createConstantForce() override;

    bool hasForceFeedback() const;

private:
    // What the last poll read.
    struct State {
        int x = 0;
        int y = 0;
        int z = 0;
        int rz = 0;
        int hats[4] = {-1, -1, -1, -1};
        bool buttons[32] = {};
    };

    PeriodicForce* createWave(platform::ForceKind wave);

    std::unique_ptr<platform::Stick> stick_;
    bool hasThrottle_;
    bool hasRz_;
    State state_;
    bool stateValid_;
};
