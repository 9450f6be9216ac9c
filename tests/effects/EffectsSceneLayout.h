#pragma once

#include <cmath>

#include "core/Vec3.h"
#include "tests/support/Projection.h"

// Where the effects scene puts things. The eye sits at the origin looking
// along -z with +y up, through a 45-degree perspective of the 640 x 480
// window; the sun's offset from the eye is therefore also its place.
namespace effectsscene {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr double kFovY = 45.0;
constexpr double kNear = 0.5;
constexpr double kFar = 1000.0;

// The sun, up and to the left of the view.
inline const Vec3 kSun(-30.0f, 12.0f, -80.0f);
// The lit mesh: a cube of edge 2 turned about z so that its -x face leans
// toward the sun; its +z face looks at the eye, away from the sun.
inline const Vec3 kHull(3.0f, 1.2f, -10.0f);
constexpr float kHullTurn = -24.0f;  // degrees about z
// One ship frame flying along +x with two engines at its tail.
inline const Vec3 kShip(-2.5f, -0.8f, -9.0f);
inline const Vec3 kShipForward(1.0f, 0.0f, 0.0f);
inline const Vec3 kShipUp(0.0f, 1.0f, 0.0f);
inline const Vec3 kEngines[2] = {Vec3(0.0f, 0.5f, -1.0f), Vec3(0.0f, -0.5f, -1.0f)};
constexpr float kEngineRadius = 0.3f;
// The smoke emitter, and a spot well away from it.
inline const Vec3 kSmoke(0.5f, -2.2f, -10.0f);
inline const Vec3 kNoSmoke(-2.5f, -3.2f, -10.0f);

// Window point of a world point (x right, y up from the bottom-left).
inline Vec3 project(const Vec3& p) { return testsupport::perspectiveWindowPoint(p, kFovY, kWidth, kHeight); }

// A ship-frame point in the world (the model's x is right = up x forward).
inline Vec3 shipPoint(const Vec3& local) {
    const Vec3 right = kShipUp.cross(kShipForward);
    return kShip + right * local.x + kShipUp * local.y + kShipForward * local.z;
}

// The hull's face centres in the world.
inline Vec3 hullFaceTowardSun() {
    const double a = kHullTurn * 3.14159265358979323846 / 180.0;
    return kHull + Vec3(static_cast<float>(-std::cos(a)), static_cast<float>(-std::sin(a)), 0.0f);
}
inline Vec3 hullFaceAway() { return kHull + Vec3(0.0f, 0.0f, 1.0f); }

// The point at t on the flare line from the sun through the window centre.
inline Vec3 flarePointAt(float t) {
    const Vec3 sun = project(kSun);
    const Vec3 centre(kWidth * 0.5f, kHeight * 0.5f, 0.0f);
    return sun + (centre - sun) * t;
}

}  // namespace effectsscene
