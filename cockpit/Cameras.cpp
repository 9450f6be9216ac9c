/*
 * Implements the fixed camera kinds as function-local singletons. Each kind's apply sets the GL
 * view through gluLookAt, and the getters report position, direction and axes to the rest of the
 * program. The cockpit, back, left and right kinds share applyEyePoint, which picks a direction
 * through a small function pointer. Their getDirection passes the same pointer to targetDirection,
 * so what the camera reports matches the view it builds. Chase and autopilot keep the followed
 * object visible and place the eye from its size and axes. Fixed and turret ignore the target's
 * pose: fixed uses stored vectors, and turret caches the pose its turret hands back during apply.
 */
#include "cockpit/Cameras.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "core/GLError.h"
#include "world/CameraPoseSource.h"
#include "world/EyePointSource.h"
#include "world/Object3d.h"

namespace {

// Fallback axes for every kind with nothing to follow, shared by lookFromOrigin and
// targetDirection so the view and the reported direction agree.
const Vec3 kDefaultForward(0, 0, 1);
const Vec3 kDefaultUp(0, 1, 0);

Vec3 negated(const Vec3& v) { return Vec3(-v.x, -v.y, -v.z); }

// Unit vector through the fast square root; false (out untouched) for a
// vector without length.
bool unitOf(const Vec3& v, Vec3& out) {
    // fastSqrt makes the result only approximately unit length. The !(len > 0) test also rejects a
    // NaN length, because every comparison with NaN is false.
    float len = fastSqrt(v.dot(v));
    if (!(len > 0.0f)) return false;
    out = v * (1.0f / len);
    return true;
}

// The followed object's eye point, or its position when it has none.
Vec3 eyeOf(Object3d* target) {
    // dynamic_cast answers null when the object does not implement EyePointSource, so plain
    // objects fall through to their position.
    if (auto* source = dynamic_cast<EyePointSource*>(target)) return source->getEyePosition();
    return target->getPosition();
}

void lookAt(const Vec3& eye, const Vec3& centre, const Vec3& up) {
    gluLookAt(eye.x, eye.y, eye.z, centre.x, centre.y, centre.z, up.x, up.y, up.z);
}

// Nothing to follow: from the origin along +z.
void lookFromOrigin() { lookAt(Vec3(), kDefaultForward, kDefaultUp); }

void setShown(Object3d* target, bool shown) {
    if (target) target->setVisible(shown);
}

// The eye-point kinds: look from the eye along the given direction.
void applyEyePoint(Vec3 (*direction)(Object3d*)) {
    // With no target nothing is hidden and the default view is used.
    Object3d* t = Camera::getTarget();
    if (!t) {
        lookFromOrigin();
        return;
    }
    // The followed object is hidden while it is viewed from its own eye point. Chase and autopilot
    // set it visible again in their apply, so switching to them shows it once more.
    t->setVisible(false);
    Vec3 eye = eyeOf(t);
    // The centre lies CAMERA_LOOK_DISTANCE along the direction: an eye at (0,0,0) with direction
    // (0,0,1) looks at (0,0,6). Using the object's up makes the view roll with it.
    lookAt(eye, eye + direction(t) * CAMERA_LOOK_DISTANCE, t->getUp());
}

Vec3 targetEye() {
    Object3d* t = Camera::getTarget();
    return t ? eyeOf(t) : Vec3();
}

Vec3 forwardOf(Object3d* t) { return t->getForward(); }
Vec3 backOf(Object3d* t) { return negated(t->getForward()); }
Vec3 sideOf(Object3d* t) { return t->getRight(); }
Vec3 otherSideOf(Object3d* t) { return negated(t->getRight()); }

// Without a target this answers +z, the same direction lookFromOrigin looks along.
Vec3 targetDirection(Vec3 (*direction)(Object3d*)) {
    Object3d* t = Camera::getTarget();
    return t ? direction(t) : kDefaultForward;
}

}  // namespace

// Cockpit

CockpitCamera* CockpitCamera::getInstance() {
    // Constructed on the first call and returned from then on, so each kind has exactly one
    // instance.
    static CockpitCamera camera;
    return &camera;
}

namespace {
// Adapts getInstance to the plain function returning Camera* that installDefault takes.
Camera* cockpitCameraAsDefault() { return CockpitCamera::getInstance(); }
}  // namespace

// The cockpit camera is the camera of "none" from the program's start; a
// link option keeps this in every program that links the cockpit library.
extern "C" const bool vorantisCockpitCameraInstalled =
    (Camera::installDefault(&cockpitCameraAsDefault), true);

Vec3 CockpitCamera::getPosition() { return targetEye(); }
bool CockpitCamera::showsCockpit() { return true; }
Vec3 CockpitCamera::getDirection() { return targetDirection(&forwardOf); }

void CockpitCamera::apply() {
    applyEyePoint(&forwardOf);
    checkGLError(__LINE__, __FILE__);
}

// Back

BackCamera* BackCamera::getInstance() {
    static BackCamera camera;
    return &camera;
}

Vec3 BackCamera::getPosition() { return targetEye(); }

Vec3 BackCamera::getRight() {
    Object3d* t = getTarget();
    // Facing backwards swaps the sides, so right is the target's right negated; without a target
    // the base Camera answer stands.
    return t ? negated(t->getRight()) : Camera::getRight();
}

Vec3 BackCamera::getDirection() { return targetDirection(&backOf); }

void BackCamera::apply() {
    applyEyePoint(&backOf);
    checkGLError(__LINE__, __FILE__);
}

// Left and right

LeftCamera* LeftCamera::getInstance() {
    static LeftCamera camera;
    return &camera;
}

Vec3 LeftCamera::getPosition() { return targetEye(); }
Vec3 LeftCamera::getDirection() { return targetDirection(&sideOf); }

void LeftCamera::apply() {
    applyEyePoint(&sideOf);
    checkGLError(__LINE__, __FILE__);
}

RightCamera* RightCamera::getInstance() {
    static RightCamera camera;
    return &camera;
}

Vec3 RightCamera::getPosition() { return targetEye(); }
Vec3 RightCamera::getDirection() { return targetDirection(&otherSideOf); }

void RightCamera::apply() { applyEyePoint(&otherSideOf); }

// Chase

namespace {

// An object 10 deep puts the camera 16 behind its position; an object 4 high gets a lift of 4 (4 /
// 2 + 2).
float chaseDistance(Object3d* t) { return t->getSize().z + 6.0f; }
float chaseLift(Object3d* t) { return t->getSize().y / 2.0f + 2.0f; }

}  // namespace

ChaseCamera* ChaseCamera::getInstance() {
    static ChaseCamera camera;
    return &camera;
}

Vec3 ChaseCamera::getPosition() {
    Object3d* t = getTarget();
    if (!t) return Vec3();
    // Querying the position also makes the target visible, the same as apply does.
    t->setVisible(true);
    return t->getPosition() - t->getForward() * chaseDistance(t);
}

Vec3 ChaseCamera::getDirection() { return targetDirection(&forwardOf); }

void ChaseCamera::apply() {
    Object3d* t = getTarget();
    if (!t) {
        lookFromOrigin();
    } else {
        t->setVisible(true);
        Vec3 pos = t->getPosition();
        Vec3 lift = t->getUp() * chaseLift(t);
        // Eye and centre get the same lift, so the line of sight stays parallel to the object's
        // forward instead of tilting down onto it.
        lookAt(pos - t->getForward() * chaseDistance(t) + lift, pos + lift, t->getUp());
    }
    checkGLError(__LINE__, __FILE__);
}

// Autopilot

AutoPilotCamera* AutoPilotCamera::getInstance() {
    static AutoPilotCamera camera;
    return &camera;
}

Vec3 AutoPilotCamera::getPosition() { return position_; }

Vec3 AutoPilotCamera::getUp() {
    recomputeViewUp();
    return viewUp_;
}

void AutoPilotCamera::update() {
    Object3d* t = getTarget();
    if (!t) return;
    // Half the width sets the sideways offset: up to 8 the camera sits 8 along the negative right
    // axis, and a wider object moves it to half-width plus 3. A width of 30 gives w = 15 and s =
    // -18.
    float w = t->getSize().x / 2.0f;
    float s = -8.0f;
    if (w > 8.0f) s = -(w + 3.0f);
    // 35 units ahead, so the object flies towards and past the fixed point. shipUp_ is captured at
    // the same moment and later used to build the view up.
    position_ = t->getPosition() + t->getForward() * 35.0f + t->getRight() * s + t->getUp() * 0.7f;
    shipUp_ = t->getUp();
}

bool AutoPilotCamera::showsDust() { return false; }

Vec3 AutoPilotCamera::getDirection() {
    Object3d* t = getTarget();
    Vec3 d = kDefaultForward;
    // When the camera coincides with the object, unitOf fails and d stays +z.
    if (t) unitOf(t->getPosition() - position_, d);
    return d;
}

void AutoPilotCamera::recomputeViewUp() {
    Object3d* t = getTarget();
    if (!t) return;
    Vec3 d, r, u;
    // Right is direction × shipUp_, and up is right × direction, which gives an up perpendicular
    // to the line of sight. If any step has zero length, viewUp_ keeps its last value; that
    // happens when the camera sits on the object or looks along shipUp_.
    if (unitOf(t->getPosition() - position_, d) && unitOf(d.cross(shipUp_), r) &&
        unitOf(r.cross(d), u)) {
        viewUp_ = u;
    }
}

void AutoPilotCamera::apply() {
    Object3d* t = getTarget();
    if (!t) {
        lookFromOrigin();
    } else {
        t->setVisible(true);
        recomputeViewUp();
        lookAt(position_, t->getPosition(), viewUp_);
    }
    checkGLError(__LINE__, __FILE__);
}

// Fixed

FixedCamera* FixedCamera::getInstance() {
    static FixedCamera camera;
    return &camera;
}

Vec3 FixedCamera::getPosition() { return position_; }
Vec3 FixedCamera::getUp() { return up_; }
bool FixedCamera::showsDust() { return false; }

Vec3 FixedCamera::getDirection() {
    Vec3 d = kDefaultForward;
    // When the position and the look-at point coincide, the direction stays +z.
    unitOf(lookAt_ - position_, d);
    return d;
}

void FixedCamera::apply() {
    lookAt(position_, lookAt_, up_);
    checkGLError(__LINE__, __FILE__);
}

// Turret

TurretCamera* TurretCamera::getInstance() {
    static TurretCamera camera;
    return &camera;
}

Vec3 TurretCamera::getPosition() { return eye_; }
Vec3 TurretCamera::getRight() { return right_; }
Vec3 TurretCamera::getUp() { return up_; }
bool TurretCamera::showsCockpit() { return true; }
Vec3 TurretCamera::getDirection() { return forward_; }

void TurretCamera::apply() {
    setShown(getTarget(), false);
    // A null turret, or one without CameraPoseSource, fails the dynamic_cast and gets the default
    // pose.
    if (auto* source = dynamic_cast<CameraPoseSource*>(turret_)) {
        // Fills all four cached vectors; the getters answer these until the next apply.
        source->cameraPose(forward_, up_, right_, eye_);
    } else {
        // No turret to look through: the origin along +z.
        forward_ = kDefaultForward;
        up_ = kDefaultUp;
        // With the default axes, right is up × forward.
        right_ = kDefaultUp.cross(kDefaultForward);
        eye_ = Vec3();
    }
    lookAt(eye_, eye_ + forward_ * CAMERA_LOOK_DISTANCE, up_);
    checkGLError(__LINE__, __FILE__);
}
