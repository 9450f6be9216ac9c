/*
 * Moves, turns and draws scene objects. update eases the speed toward the desired speed, calls
 * updateRotation to ease the roll, pitch and yaw rates toward one-frame commands and turn the
 * frame, then moves the position along forward and counts travel against an optional range. Each
 * change of the position, frame or mesh calls poseChanged, which raises a shared flag when the
 * object belongs to the running pose watch. The basis matrix and the mesh centre in world space
 * are cached and rebuilt only when forward, up or the centre change bit for bit.
 */
#include "world/Object3d.h"

#include <GL/glew.h>

#include <cmath>
#include <cstring>

#include "core/Constants.h"
#include "core/GLError.h"
#include "core/Timer.h"
#include "graphics/LightManager.h"
#include "graphics/Mesh.h"

namespace {

constexpr float PI = 3.1415925f;

float toRadians(float degrees) { return degrees * PI / 180.0f; }

// acos of a cosine that rounding may have pushed past +-1, in degrees.
float angleDegrees(float cosine) {
    // Rounding can give a cosine like 1.0000001, for which acos returns NaN; clamped to 1 it gives
    // 0 degrees.
    if (cosine > 1.0f) cosine = 1.0f;
    if (cosine < -1.0f) cosine = -1.0f;
    return std::acos(cosine) * 180.0f / PI;
}

// Watches are numbered, and an object is watched while its watch_ equals poseWatch, so a new watch
// drops every earlier member without visiting any of them.
uint32_t poseWatch = 0;      // the watch running now; 0 none
uint32_t lastPoseWatch = 0;  // the latest watch begun
bool watchedMoved = false;

// Unlike ==, a bytewise compare tells 0.0 from -0.0 and sees a NaN as equal to itself, so a cache
// is reused only for exactly the same input.
bool sameBits(const Vec3& a, const Vec3& b) {
    static_assert(sizeof(Vec3) == 3 * sizeof(float), "Vec3 holds three floats");
    return std::memcmp(&a, &b, sizeof(Vec3)) == 0;
}

bool finiteNonZero(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && v.x != 0.0f && v.y != 0.0f &&
           v.z != 0.0f;
}

// v turned about axis by angle radians and normalised. Turned by a zero
// angle about a finite axis, a finite vector without zero components comes
// out of the rotation exactly as it went in, so only the normalisation runs.
Vec3 turned(const Vec3& v, const Vec3& axis, float angle) {
    if (angle == 0.0f && finiteNonZero(v) && std::isfinite(axis.x) && std::isfinite(axis.y) &&
        std::isfinite(axis.z))
        return v.normalized();
    return v.rotate(axis, angle).normalized();
}

// One rate approaching its commanded value, held within +-max.
void approachRate(float& current, float desired, float max, float step) {
    // Moves by at most step and never past the target: current 10, desired 0, step 4 gives 6, then
    // 2, then 0. The clamp to max only applies in the direction moved.
    float d = std::fabs(current - desired);
    if (d == 0.0f) return;
    if (current > desired) {
        current -= step < d ? step : d;
        if (current < -max) current = -max;
    } else {
        current += step < d ? step : d;
        if (current > max) current = max;
    }
}

}  // namespace

Object3d::Object3d(Mesh* m, float maxSpeed_, float maxRoll_, float maxPitch_, float maxYaw_,
                   float acceleration_, float angularAcceleration_)
    : mesh(m) {
    // The collision model is taken from the mesh once; setMesh later leaves it unchanged.
    collisionModel = mesh ? mesh->getCollisionModel() : nullptr;
    // resetState reads mesh for the radius, so mesh is set in the initialiser list first;
    // setMotion then overwrites the speeds.
    resetState();
    setMotion(maxSpeed_, maxRoll_, maxPitch_, maxYaw_, acceleration_, angularAcceleration_);
}

Object3d::Object3d() { resetState(); }

Object3d::Object3d(Mesh* m, const Vec3& position_, const Vec3& forward_, const Vec3& up_,
                   const Vec3& right_, float maxSpeed_, float maxRoll_, float maxPitch_,
                   float maxYaw_, float acceleration_, float angularAcceleration_)
    : Object3d(m, maxSpeed_, maxRoll_, maxPitch_, maxYaw_, acceleration_, angularAcceleration_) {
    position = position_;
    forward = forward_;
    up = up_;
    right = right_;
}

// Starts from resetState, then copies limits, pose and accelerations; speed and desired speed
// start at maxSpeed, not at the other's current values, and rates, range and scale keep their
// defaults.
Object3d::Object3d(const Object3d& other) : mesh(other.mesh) {
    collisionModel = other.collisionModel;
    resetState();
    throttleStep = other.throttleStep;
    maxSpeed = other.maxSpeed;
    maxRoll = other.maxRoll;
    maxPitch = other.maxPitch;
    maxYaw = other.maxYaw;
    speed = maxSpeed;
    desiredSpeed = maxSpeed;
    position = other.position;
    forward = other.forward;
    up = other.up;
    right = other.right;
    acceleration = other.acceleration;
    angularAcceleration = other.angularAcceleration;
}

// Acceleration and angular acceleration stay 0 here, so update changes neither speed nor rates
// until they are set.
Object3d::Object3d(float maxRoll_, float maxPitch_, float maxYaw_) {
    resetState();
    maxSpeed = 5.0f;
    maxRoll = maxRoll_;
    maxPitch = maxPitch_;
    maxYaw = maxYaw_;
}

Object3d::Object3d(Mesh* m) : mesh(m) {
    collisionModel = mesh ? mesh->getCollisionModel() : nullptr;
    resetState();
}

Object3d::~Object3d() = default;

void Object3d::setMotion(float maxSpeed_, float maxRoll_, float maxPitch_, float maxYaw_,
                         float acceleration_, float angularAcceleration_) {
    maxSpeed = maxSpeed_;
    speed = maxSpeed_;
    desiredSpeed = maxSpeed_;
    // Six throttle steps go from stop to full: maxSpeed 300 gives 50 per throttleUp.
    throttleStep = maxSpeed_ / 6.0f;
    maxRoll = maxRoll_;
    maxPitch = maxPitch_;
    maxYaw = maxYaw_;
    acceleration = acceleration_;
    angularAcceleration = angularAcceleration_;
}

void Object3d::resetMotion() {
    resetState();
    poseChanged();
}

// Resets only visibility, pose, scale and radius; speeds, rates and the dead flag are kept, and it
// does not call poseChanged, which resetMotion adds.
void Object3d::resetState() {
    instantSpeed = false;
    visible = true;
    position = Vec3();
    forward = Vec3(0, 0, 1);
    up = Vec3(0, 1, 0);
    right = Vec3(1, 0, 0);
    scaled = false;
    radius = mesh ? mesh->getRadius() : NO_MESH_RADIUS;
    radiusSquared = radius * radius;
}

void Object3d::resetOrientation() {
    poseChanged();
    forward = Vec3(0, 0, 1);
    up = Vec3(0, 1, 0);
    right = Vec3(1, 0, 0);
}

bool Object3d::readyForRemoval() { return true; }

void Object3d::setThrottle(float fraction) { desiredSpeed = maxSpeed * fraction; }

bool Object3d::isA(const char* className) { return std::strcmp(className, "Object3d") == 0; }

int Object3d::isKind(int mask) { return mask & 0x1; }

Vec3 Object3d::getBoundsMin() { return mesh ? mesh->getMin() : Vec3(); }

Vec3 Object3d::getBoundsMax() { return mesh ? mesh->getMax() : Vec3(); }

void Object3d::getTransform(float matrix[16]) {
    // The cached basis supplies the rotation, and the position fills the translation elements.
    std::memcpy(matrix, basis(), sizeof(float) * 16);
    matrix[12] = position.x;
    matrix[13] = position.y;
    matrix[14] = position.z;
}

collision::CollisionModel* Object3d::getCollisionModel() { return collisionModel; }

Vec3 Object3d::getSize() { return mesh ? mesh->getSize() : Vec3(); }

bool Object3d::isOwnedBy(Object3d*) { return false; }

void Object3d::damage(int, Vec3, bool) {}

void Object3d::collide(Object3d*) {}

bool Object3d::isDead() { return dead; }

float Object3d::getRadius() { return radius; }

void Object3d::rollPositive() { desiredRoll = maxRoll; }
void Object3d::rollNegative() { desiredRoll = -maxRoll; }
void Object3d::pitchNegative() { desiredPitch = -maxPitch; }
void Object3d::pitchPositive() { desiredPitch = maxPitch; }
void Object3d::yawNegative() { desiredYaw = -maxYaw; }
void Object3d::yawPositive() { desiredYaw = maxYaw; }

void Object3d::update() {
    float dt = Timer::frameSeconds();
    float diff = std::fabs(speed - desiredSpeed);
    float step = dt * acceleration;
    // instantSpeed jumps to maxSpeed whatever the desired speed. Otherwise, with speed 100,
    // desired 40, acceleration 50 and a 0.5 s frame, step 25 brings speed to 75.
    if (instantSpeed) {
        speed = maxSpeed;
    } else if (diff == 0.0f) {
        // already there
    } else if (speed > desiredSpeed) {
        speed -= step < diff ? step : diff;
        if (speed <= 0.0f) speed = 0.0f;
    } else {
        speed += step < diff ? step : diff;
        if (speed >= maxSpeed) speed = maxSpeed;
    }
    // The distance uses the speed after this frame's change.
    float dist = dt * speed;
    updateRotation();
    position = position + forward * dist;
    poseChanged();
    // The object still moves in the frame that passes the range: at 20 per frame and range 1000
    // the kill comes once the sum exceeds 1000.
    if (rangeLimited) {
        travelled += dist;
        if (travelled > range) kill();
    }
}

void Object3d::updateRotation() {
    float dt = Timer::frameSeconds();
    float s = dt * angularAcceleration;
    approachRate(roll, desiredRoll, maxRoll, s);
    approachRate(pitch, desiredPitch, maxPitch, s);
    approachRate(yaw, desiredYaw, maxYaw, s);

    // Roll turns about forward, then pitch about the new right, then yaw about the new up, each
    // using the axes left by the step before; rates are degrees per second, converted to radians
    // per frame.
    float a = toRadians(dt * roll);
    right = turned(right, forward, a);
    up = turned(up, forward, a);

    a = toRadians(dt * pitch);
    forward = turned(forward, right, a);
    up = turned(up, right, a);

    a = toRadians(dt * yaw);
    forward = turned(forward, up, a);
    right = turned(right, up, a);
    poseChanged();

    // Commands last one frame: unless a steering call comes again before the next update, each
    // rate eases back toward zero.
    desiredRoll = 0.0f;
    desiredPitch = 0.0f;
    desiredYaw = 0.0f;
}

void Object3d::setPosition(float x, float y, float z) {
    position = Vec3(x, y, z);
    poseChanged();
}

void Object3d::draw() {
    // The lights are set inside their own push and pop, so the model transform below starts from
    // the caller's matrix.
    LightManager& lights = LightManager::getInstance();
    glPushMatrix();
    lights.apply();
    lights.applyLocalLights(getPosition());
    glPopMatrix();

    glPushMatrix();
    glTranslatef(position.x, position.y, position.z);
    // The matrix is built afresh here from forward and up rather than taken from the cache.
    applyBasis(forward, up);
    // The scale comes after the rotation, so it acts along the model's own axes.
    if (scaled) glScalef(scale.x, scale.y, scale.z);
    if (mesh) mesh->draw();
    glPopMatrix();

    // The colour goes back to white for whatever draws next.
    glColor3f(1.0f, 1.0f, 1.0f);
    checkGLError(__LINE__, "Object3d");
}

Vec3 Object3d::getPosition() { return position; }

void Object3d::kill() { dead = true; }

void Object3d::turnToward(Vec3 v) {
    lastTurnVector = v;
    float len = fastSqrt(v.dot(v));
    // No direction to turn to: stop and hold the heading.
    if (len == 0.0f || !std::isfinite(len)) {
        desiredSpeed = 0.0f;
        desiredYaw = 0.0f;
        desiredPitch = 0.0f;
        return;
    }
    // The wanted speed is the vector's length, capped at maxSpeed: a vector of length 10 with
    // maxSpeed 50 asks for 10.
    desiredSpeed = maxSpeed < len ? maxSpeed : len;
    Vec3 n = v * (1.0f / len);

    // Yaw: n is projected onto the plane across up; its forward component gives the angle, scaled
    // by angleFactor and capped at maxYaw, and its side of right gives the sign. With the default
    // frame and n along right, the angle is 90 degrees and the sign positive.
    Vec3 p = n - up * n.dot(up);
    float sign = p.dot(right) > 0.0f ? 1.0f : -1.0f;
    float a = angleDegrees(p.dot(forward)) * angleFactor;
    desiredYaw = sign * (maxYaw < a ? maxYaw : a);

    Vec3 q = n - right * n.dot(right);
    // The sign is reversed because positive pitch turns the nose down, away from up.
    sign = q.dot(up) > 0.0f ? -1.0f : 1.0f;
    float b = angleDegrees(q.dot(forward)) * angleFactor;
    desiredPitch = sign * (maxPitch < b ? maxPitch : b);
}

Vec3 Object3d::getCenter() { return mesh ? mesh->getCenter() : Vec3(); }

void Object3d::setOrientation(const Vec3& f, const Vec3& u, const Vec3& r) {
    forward = f;
    up = u;
    right = r;
    poseChanged();
}

void Object3d::startPoseWatch() {
    // Watch numbers skip 0 on wrap-around, since 0 means no watch.
    if (++lastPoseWatch == 0) lastPoseWatch = 1;
    poseWatch = lastPoseWatch;
    watchedMoved = false;
}

void Object3d::endPoseWatch() { poseWatch = 0; }

// With no watch running this stores 0, and such an object never raises the flag.
void Object3d::watchPose() { watch_ = poseWatch; }

bool Object3d::watchedPoseChanged() { return watchedMoved; }

void Object3d::clearWatchedPoseChanged() { watchedMoved = false; }

void Object3d::poseChanged() {
    if (poseWatch != 0 && watch_ == poseWatch) watchedMoved = true;
}

void Object3d::setMesh(Mesh* m) {
    mesh = m;
    poseChanged();
}

const float* Object3d::basis() {
    // A rebuilt basis also invalidates the cached centre offset, which was placed by the old
    // matrix.
    if (!basisValid_ || !sameBits(forward, basisForward_) || !sameBits(up, basisUp_)) {
        buildBasisMatrix(forward, up, basis_);
        basisForward_ = forward;
        basisUp_ = up;
        basisValid_ = true;
        offsetValid_ = false;
    }
    return basis_;
}

Vec3 Object3d::getWorldCenter() {
    // The centre is turned by the basis and then moved by the position; the turned centre is kept
    // until the centre or the basis changes.
    if (!mesh) return getPosition();
    const Vec3 centre = getCenter();
    const float* m = basis();
    if (!offsetValid_ || !sameBits(centre, offsetCentre_)) {
        centreOffset_ = centre.transform(m);
        offsetCentre_ = centre;
        offsetValid_ = true;
    }
    return centreOffset_ + getPosition();
}

void Object3d::setSpeed(float s) {
    // Clamped to 0 through maxSpeed; setSpeedRaw writes without the clamp.
    if (s < 0.0f) s = 0.0f;
    if (s > maxSpeed) s = maxSpeed;
    speed = s;
}

void Object3d::throttleUp() {
    desiredSpeed += throttleStep;
    if (desiredSpeed > maxSpeed) desiredSpeed = maxSpeed;
}

void Object3d::throttleDown() {
    desiredSpeed -= throttleStep;
    if (desiredSpeed < 0.0f) desiredSpeed = 0.0f;
}

void Object3d::stopRotation() {
    roll = pitch = yaw = 0.0f;
    desiredRoll = desiredPitch = desiredYaw = 0.0f;
}

void Object3d::setSpin(float roll_, float pitch_, float yaw_) {
    // Each rate and its cap are set together, and the instant angular acceleration lets a rate
    // reach any commanded value within one frame.
    roll = maxRoll = roll_ * angleFactor;
    pitch = maxPitch = pitch_ * angleFactor;
    yaw = maxYaw = yaw_ * angleFactor;
    desiredRoll = roll;
    angularAcceleration = INSTANT;
}

void Object3d::spinAtMaxRates() {
    roll = desiredRoll = maxRoll;
    pitch = desiredPitch = maxPitch;
    yaw = desiredYaw = maxYaw;
    angularAcceleration = INSTANT;
}

// Turns the frame at once with no rate model: yaw about up, then pitch about the turned right,
// then roll about the turned forward.
void Object3d::rotateBy(float pitchDegrees, float yawDegrees, float rollDegrees) {
    float a = toRadians(yawDegrees);
    forward = forward.rotate(up, a).normalized();
    right = right.rotate(up, a).normalized();
    a = toRadians(pitchDegrees);
    forward = forward.rotate(right, a).normalized();
    up = up.rotate(right, a).normalized();
    a = toRadians(rollDegrees);
    right = right.rotate(forward, a).normalized();
    up = up.rotate(forward, a).normalized();
    poseChanged();
}

void Object3d::steerToward(float x, float y, float z, float fraction) {
    turnToward(Vec3(x, y, z));
    // turnToward may lower the desired speed; this only raises it: maxSpeed 100, fraction 0.5 and
    // a vector of length 20 give 50.
    float wanted = fraction * maxSpeed;
    if (desiredSpeed < wanted) desiredSpeed = wanted;
}

float Object3d::distanceSquaredTo(Object3d* other) {
    return getPosition().distanceSquared(other->getPosition());
}

void Object3d::setRange(float r) {
    range = r;
    // A new range restarts the travel count.
    travelled = 0.0f;
    rangeLimited = true;
}

void Object3d::setScale(float x, float y, float z) {
    scale = Vec3(x, y, z);
    scaled = true;
}

void Object3d::setMeshColor(const Color& c) {
    if (mesh) mesh->setColor(c);
}

// Points exactly abeam, where the dot product is 0, do not count as in front.
bool Object3d::isInFront(const Vec3& p) const { return forward.dot(p - position) > 0.0f; }

void Object3d::buildBasisMatrix(const Vec3& forwardIn, const Vec3& upIn, float out[16]) {
    Vec3 f = forwardIn.normalized();
    // When up is parallel to forward the cross product is zero, and the identity is used.
    Vec3 s = upIn.cross(f).normalized();
    const Vec3 zero;
    if (f == zero || s == zero) {
        // No frame can be made: leave the model unturned.
        for (int i = 0; i < 16; ++i) out[i] = (i % 5 == 0) ? 1.0f : 0.0f;
        return;
    }
    Vec3 u = f.cross(s).normalized();
    // Column-major: the columns are side, up and forward, with no translation; getTransform adds
    // the position.
    const float m[16] = {s.x, s.y, s.z, 0, u.x, u.y, u.z, 0, f.x, f.y, f.z, 0, 0, 0, 0, 1};
    std::memcpy(out, m, sizeof m);
}

void Object3d::applyBasis(const Vec3& f, const Vec3& u) {
    float m[16];
    buildBasisMatrix(f, u, m);
    glMultMatrixf(m);
}
