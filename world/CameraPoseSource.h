#pragma once

#include "core/Vec3.h"

// An object the turret camera can look through: unit axes and an eye in
// world space.
class CameraPoseSource {
public:
    virtual ~CameraPoseSource() = default;
    virtual void cameraPose(Vec3& forward, Vec3& up, Vec3& right, Vec3& eye) = 0;
};
