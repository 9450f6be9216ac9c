#pragma once

#include <string>

class JoystickAxis;
class PeriodicForce;
class RampForce;
class ConstantForce;

// The joystick as the rest of the game sees it: polled axes, buttons and
// hats, axis ranges, and the making of force-feedback effects. Axis ranges
// and effects returned belong to the caller; an effect the device cannot
// make is null.
class ForceFeedbackDevice {
public:
    virtual void printInfo() = 0;
    virtual std::string getName() = 0;
    virtual int getButtonCount() = 0;
    virtual int getAxisCount() = 0;
    virtual bool isButtonDown(int index) = 0;
    virtual JoystickAxis* getXRange() = 0;
    virtual JoystickAxis* getYRange() = 0;
    virtual JoystickAxis* getRZRange() = 0;
    virtual JoystickAxis* getThrottleRange() = 0;
    virtual bool hasRZ() = 0;
    virtual bool hasThrottle() = 0;
    virtual int getX() = 0;
    virtual int getY() = 0;
    virtual int getRZ() = 0;
    virtual int getThrottle() = 0;
    virtual void poll() = 0;
    virtual int getHatCount() = 0;
    virtual int getHat(int index) = 0;
    virtual PeriodicForce* createSawtoothDown() = 0;
    virtual PeriodicForce* createSawtoothUp() = 0;
    virtual PeriodicForce* createTriangle() = 0;
    virtual PeriodicForce* createSine() = 0;
    virtual PeriodicForce* createSquare() = 0;
    virtual RampForce* createRamp() = 0;
    virtual ConstantForce* createConstantForce() = 0;
    virtual ~ForceFeedbackDevice() = default;
};
