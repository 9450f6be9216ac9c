#include "cockpit/ScriptedCamera.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "core/GLError.h"
#include "core/Timer.h"
#include "world/Object3d.h"

namespace {

const Vec3 kWorldUp(0, 1, 0);

// Unit vector of v; false (out untouched) for a vector without a usable length.
bool unitOf(const Vec3& v, Vec3& out) {
    const float len = std::sqrt(v.dot(v));
    if (!(len > 1e-6f) || !std::isfinite(len)) return false;
    out = v * (1.0f / len);
    return true;
}

Vec3 mix(const Vec3& a, const Vec3& b, float t) { return a * (1.0f - t) + b * t; }

}  // namespace

ScriptedCamera* ScriptedCamera::getInstance() {
    static ScriptedCamera camera;
    // It may be bound to ships, which go when the ship factory clears.
    static const bool watched = (Camera::watchObjects(&camera), true);
    (void)watched;
    return &camera;
}

void ScriptedCamera::setLocationFixed(float x, float y, float z) {
    locationA_ = Vec3(x, y, z);
    locationMode_ = LOCATION_FIXED;
}

void ScriptedCamera::setLocationRelativeObject(Object3d* object, float dx, float dy, float dz) {
    locationA_ = Vec3(dx, dy, dz);
    locationObject_ = object;
    locationMode_ = LOCATION_OBJECT_AXES;
}

void ScriptedCamera::setLocationRelative(Object3d* object, float dx, float dy, float dz) {
    locationA_ = Vec3(dx, dy, dz);
    locationObject_ = object;
    locationMode_ = LOCATION_WORLD_OFFSET;
}

void ScriptedCamera::setLocationInterpolated(float x1, float y1, float z1, float x2, float y2, float z2,
                                             int durationMs) {
    locationA_ = Vec3(x1, y1, z1);
    locationB_ = Vec3(x2, y2, z2);
    locationMode_ = LOCATION_GLIDE;
    locationGlide_.begin(durationMs);
}

void ScriptedCamera::setLookAtFixed(float x, float y, float z) {
    lookAtA_ = Vec3(x, y, z);
    lookAtMode_ = LOOK_FIXED;
}

void ScriptedCamera::setLookAtRelative(Object3d* object) {
    lookAtObject_ = object;
    lookAtMode_ = LOOK_OBJECT;
}

void ScriptedCamera::setLookAtInterpolated(float x1, float y1, float z1, float x2, float y2, float z2,
                                           int durationMs) {
    lookAtA_ = Vec3(x1, y1, z1);
    lookAtB_ = Vec3(x2, y2, z2);
    lookAtMode_ = LOOK_GLIDE;
    lookAtGlide_.begin(durationMs);
}

void ScriptedCamera::setLookAtInterpolatedObjects(Object3d* from, Object3d* to, int durationMs) {
    lookAtObject_ = from;
    lookAtObject2_ = to;
    lookAtMode_ = LOOK_GLIDE_OBJECTS;
    lookAtGlide_.begin(durationMs);
}

void ScriptedCamera::forgetObjects() {
    if (locationMode_ == LOCATION_OBJECT_AXES || locationMode_ == LOCATION_WORLD_OFFSET) {
        locationA_ = eye_;
        locationMode_ = LOCATION_FIXED;
    }
    if (lookAtMode_ == LOOK_OBJECT || lookAtMode_ == LOOK_GLIDE_OBJECTS) {
        lookAtA_ = target_;
        lookAtMode_ = LOOK_FIXED;
    }
    locationObject_ = nullptr;
    lookAtObject_ = nullptr;
    lookAtObject2_ = nullptr;
}

void ScriptedCamera::Glide::begin(int ms) {
    start = Timer::now();
    durationMs = ms;
}

float ScriptedCamera::Glide::fraction() const {
    if (durationMs <= 0) return 1.0f;
    const float t = static_cast<float>(Timer::now() - start) / static_cast<float>(durationMs);
    return t < 1.0f ? t : 1.0f;
}

void ScriptedCamera::recompute() {
    switch (locationMode_) {
        case LOCATION_OBJECT_AXES:
            if (locationObject_) {
                eye_ = locationObject_->getPosition() + locationObject_->getRight() * locationA_.x +
                       locationObject_->getUp() * locationA_.y + locationObject_->getForward() * locationA_.z;
            }
            break;
        case LOCATION_WORLD_OFFSET:
            if (locationObject_) eye_ = locationObject_->getPosition() + locationA_;
            break;
        case LOCATION_GLIDE:
            eye_ = mix(locationA_, locationB_, locationGlide_.fraction());
            break;
        default:
            eye_ = locationA_;
            break;
    }
    switch (lookAtMode_) {
        case LOOK_OBJECT:
            if (lookAtObject_) target_ = lookAtObject_->getPosition() + lookAtA_;
            break;
        case LOOK_GLIDE:
            target_ = mix(lookAtA_, lookAtB_, lookAtGlide_.fraction());
            break;
        case LOOK_GLIDE_OBJECTS:
            if (lookAtObject_ && lookAtObject2_) {
                target_ = mix(lookAtObject_->getPosition(), lookAtObject2_->getPosition(),
                              lookAtGlide_.fraction());
            }
            break;
        default:
            target_ = lookAtA_;
            break;
    }
    recomputeAxes();
}

// Up is the world's up laid perpendicular to the view. An eye on its target
// has no view: direction and up stay. Looking straight up or down the world's
// up gives no side: the last up stays while it still stands across the
// view, else the up follows from the last side, which lies across any
// vertical view.
void ScriptedCamera::recomputeAxes() {
    Vec3 d;
    if (!unitOf(target_ - eye_, d)) return;
    direction_ = d;
    Vec3 r;
    if (unitOf(d.cross(kWorldUp), r)) {
        right_ = r;
        unitOf(r.cross(d), up_);
        return;
    }
    if (unitOf(d.cross(up_), r)) {
        right_ = r;
        unitOf(r.cross(d), up_);
        return;
    }
    unitOf(right_.cross(d), up_);
}

void ScriptedCamera::apply() {
    recompute();
    // Along the kept direction, which for any view with one points at the target.
    const Vec3 ahead = eye_ + direction_;
    gluLookAt(eye_.x, eye_.y, eye_.z, ahead.x, ahead.y, ahead.z, up_.x, up_.y, up_.z);
    checkGLError(__LINE__, __FILE__);
}
