#pragma once

#include <cmath>

#include "core/Vec3.h"

namespace testsupport {

// Window point (x right, y up from the bottom-left) of an eye-space point
// seen from the origin along -z with +y up, through a perspective of fovY
// degrees over a width x height window.
inline Vec3 perspectiveWindowPoint(const Vec3& p, double fovY, int width, int height) {
    const double f = 1.0 / std::tan(fovY * 3.14159265358979323846 / 360.0);
    const double aspect = static_cast<double>(width) / height;
    const double ndcX = f / aspect * p.x / -p.z;
    const double ndcY = f * p.y / -p.z;
    return Vec3(static_cast<float>((ndcX + 1.0) * width / 2.0), static_cast<float>((ndcY + 1.0) * height / 2.0), 0.0f);
}

// Window pixels per world unit at eye distance `distance`.
inline double perspectivePixelsPerUnit(double distance, double fovY, int height) {
    const double f = 1.0 / std::tan(fovY * 3.14159265358979323846 / 360.0);
    return f / distance * height / 2.0;
}

}  // namespace testsupport
