#pragma once

#include "core/Vec3.h"

// An object that has a pilot's eye point; the eye-point cameras look from it.
class EyePointSource {
public:
    virtual ~EyePointSource() = default;
    // World position of the eye point.
    virtual Vec3 getEyePosition() = 0;
};
