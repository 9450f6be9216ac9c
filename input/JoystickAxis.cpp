#include "input/JoystickAxis.h"

#include <cstdint>

JoystickAxis::JoystickAxis(int minimum, int maximum)
    : minimum_(minimum),
      maximum_(maximum),
      centre_(static_cast<int>((static_cast<int64_t>(minimum) + maximum) / 2)),
      span_(static_cast<float>(static_cast<int64_t>(maximum) - minimum)) {}

// An empty or inverted range would put NaN or infinity into the ship's
// steering: such an axis reads as centred and at full throttle.
float JoystickAxis::normalize(int value) const {
    if (!(span_ > 0.0f)) return 0.0f;
    return static_cast<float>(static_cast<int64_t>(value) - centre_) / span_;
}

float JoystickAxis::throttle(int value) const {
    if (!(span_ > 0.0f)) return 1.0f;
    return 1.0f - static_cast<float>(value) / span_;
}
