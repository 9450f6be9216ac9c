#pragma once

// The range of one joystick axis, turning raw values into steering and
// throttle values.
class JoystickAxis {
public:
    JoystickAxis(int minimum, int maximum);
    virtual ~JoystickAxis() = default;

    // (value - centre) / span: about -0.5 to 0.5 over the range; 0 when the
    // range is empty.
    float normalize(int value) const;
    // 1 - value / span: 1 at 0, 0 at span; 1 when the range is empty.
    float throttle(int value) const;
    int getMin() const { return minimum_; }
    int getMax() const { return maximum_; }

private:
    int minimum_;
    int maximum_;
    int centre_;  // (minimum + maximum) / 2, truncated toward zero
    float span_;  // maximum - minimum
};
