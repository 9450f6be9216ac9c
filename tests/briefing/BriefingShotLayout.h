#pragma once

// Where briefing_shot puts things, shared with the test that reads its
// picture back: the script's fixed camera, the points and the ships, and
// the window point of a world point as that camera sees it.

#include <cmath>

#include "core/Vec3.h"
#include "tests/support/Projection.h"

namespace briefingshot {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr double kFovY = 45.0;

const Vec3 kEye(0, 600, -900);
const Vec3 kLookAt(0, 0, 300);

constexpr float kRadius = 90.0f;
const Vec3 kAlpha(-350, 0, 250);
const Vec3 kBravo(350, 0, 450);
// Behind the camera: no label.
const Vec3 kBehind(0, 0, -1600);
// The enemy stands beside Alpha, the friend beside Bravo, both drawn five
// times their size.
const Vec3 kShipOffset(200, 0, 0);
constexpr float kShipScale = 5.0f;

inline Vec3 unit(const Vec3& v) {
    const float length = std::sqrt(v.dot(v));
    return Vec3(v.x / length, v.y / length, v.z / length);
}

// The window point (x right, y up from the bottom left) of a world point.
inline Vec3 windowPoint(const Vec3& p) {
    const Vec3 forward = unit(kLookAt - kEye);
    const Vec3 side = unit(forward.cross(Vec3(0, 1, 0)));
    const Vec3 up = side.cross(forward);
    const Vec3 d = p - kEye;
    // Eye space: x along side, y along up, looking down -z.
    const Vec3 eye(d.dot(side), d.dot(up), -d.dot(forward));
    return testsupport::perspectiveWindowPoint(eye, kFovY, kWidth, kHeight);
}

}  // namespace briefingshot
