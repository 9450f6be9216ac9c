/*
 * Builds player-manned turrets, each with a barrel of its own, and fires salvos from their mounts;
 * two kinds of turret differ in how the barrel turns. Each turret keeps a barrel world matrix that
 * the owning ship overwrites every frame through setWorldMatrix. fire, barrelAxes and cameraPose
 * read that matrix, so they reflect the last refresh and see plain model axes until the first one.
 * The jointed kind turns by clamped yaw and pitch angles that its two transform methods add to the
 * matrix chain. The ball-socket kind rotates the barrel's Object3d frame itself and undoes any
 * turn that leaves its cone.
 */
#include "world/ship/Turret.h"

#include <GL/glew.h>

#include <cmath>
#include <cstring>

#include "core/Constants.h"
#include "core/Exceptions.h"
#include "core/Timer.h"
#include "graphics/Mesh.h"
#include "world/weapons/Mount.h"
#include "world/weapons/Weapon.h"
#include "world/weapons/WeaponsFactory.h"

namespace {

constexpr float PI = 3.1415925f;

void setIdentity(float m[16]) {
    // Only indices 0, 5, 10 and 15 satisfy i % 5 == 0, and those are the diagonal of a 4x4 matrix.
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

// The rotation part of a column-major matrix applied to a direction.
Vec3 turnBy(const float m[16], const Vec3& v) {
    // Column j sits at m[4j..4j+3]; the translation column m[12..14] is left out, so a direction
    // is turned but never moved.
    return Vec3(m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z);
}

// Where a barrel of frame (forward, up) fires: the barrel transform turns
// the frame by -90 degrees about y, so the model's z ends on forward x up.
Vec3 firingDirection(const Vec3& forward, const Vec3& up) { return forward.cross(up).normalized(); }

}  // namespace

// Turret

Turret::Turret(const std::string& type, Mesh* mesh, Mesh* damaged, Mesh* barrelMesh_, int hitPoints_,
               const Vec3& turretLocation, const Vec3& turretForward, const Vec3& turretUp,
               const Vec3& turretRight, const Vec3& barrelLocation, const Vec3& barrelForward,
               const Vec3& barrelUp, const Vec3& barrelRight, TurretMounts mounts_,
               int cockpitDirection_)
    : Component(type, mesh, damaged, hitPoints_),
      barrelMesh(barrelMesh_),
      mounts(std::move(mounts_)),
      barrelRestForward(barrelForward),
      barrelRestUp(barrelUp),
      barrelRestRight(barrelRight),
      cockpitDirection(cockpitDirection_) {
    // Starting from identity makes barrelAxes report (0,0,1), (0,1,0) and (1,0,0) until the ship
    // supplies a real world matrix.
    setPosition(turretLocation);
    setOrientation(turretForward, turretUp, turretRight);
    setIdentity(worldMatrix);
    makeBarrel(barrelLocation);
    if (!mounts.empty()) {
        // Only the first mount's weapon is looked up; every later mount fires on that same delay.
        WeaponDef* weapon = weaponsfactory::instance()->getDefinition(mounts.front()->getWeaponId());
        if (!weapon) throw OutOfBoundsException("weaponsfactory");
        refireDelay = weapon->getRefireDelay();
    }
}

Turret::Turret(const Turret& other)
    : Component(other),
      barrelMesh(other.barrelMesh),
      mounts(other.mounts),
      refireDelay(other.refireDelay),
      barrelRestForward(other.barrelRestForward),
      barrelRestUp(other.barrelRestUp),
      barrelRestRight(other.barrelRestRight),
      cockpitDirection(other.cockpitDirection) {
    setIdentity(worldMatrix);
    // The copy's barrel takes the source barrel's current position but the rest orientation, so
    // any turn the source has made is not carried over; the world matrix goes back to identity,
    // and hasTransform_ and lastFire to their defaults.
    makeBarrel(other.barrel->getPosition());
}

void Turret::makeBarrel(const Vec3& location) {
    // The one value, 400 scaled by angleFactor, fills all three rate slots of the barrel's
    // Object3d.
    float rate = 400.0f * angleFactor;
    barrel = std::make_unique<Object3d>(barrelMesh, 0.0f, rate, rate, rate, 0.0f, 0.0f);
    barrel->setPosition(location);
    barrel->setOrientation(barrelRestForward, barrelRestUp, barrelRestRight);
}

Turret::~Turret() = default;

bool Turret::isA(const char* className) {
    if (std::strcmp(className, "Turret") == 0) return true;
    return Component::isA(className);
}

int Turret::isKind(int mask) { return mask & 0x181; }

void Turret::update() {}

void Turret::draw() {
    Component::draw();
    if (barrelMesh && !isDestroyed()) {
        glPushMatrix();
        applyBarrelTransform();
        barrelMesh->draw();
        glPopMatrix();
    }
}

void Turret::fire() {
    const uint32_t now = Timer::now();
    // Unsigned: a clock that wrapped still counts the time since the salvo.
    if (now - lastFire <= static_cast<uint32_t>(refireDelay)) return;
    // The time is stamped before the loop, so a turret with no mounts still restarts its refire
    // wait.
    lastFire = now;
    Vec3 f, u, r;
    barrelAxes(f, u, r);
    for (const std::shared_ptr<Mount>& mount : mounts) {
        // Mount positions are in barrel model space; the barrel world matrix carries them to world
        // space, and every shot of the salvo leaves with the same f, u, r.
        Vec3 muzzle = mount->getPosition().transform(worldMatrix);
        weapon* shot = weaponsfactory::instance()->createGun(mount->getWeaponId(), muzzle, f, u, r);
        shot->setOwner(this);
        shot->setOwnerShip(ownerShip);
    }
}

void Turret::setTransform(const float matrix[16]) {
    Component::setTransform(matrix);
    // The flag is never cleared, so after the first matrix the collision pass always treats the
    // part as placed.
    hasTransform_ = true;
}

void Turret::applyBarrelTransform() {
    GlMatrix gl;
    applyBarrelTransform(gl);
}

void Turret::barrelAxes(Vec3& f, Vec3& u, Vec3& r) const {
    // These are the z, y and x columns of the world matrix; normalizing removes any scale the
    // chain carried.
    f = turnBy(worldMatrix, Vec3(0, 0, 1)).normalized();
    u = turnBy(worldMatrix, Vec3(0, 1, 0)).normalized();
    r = turnBy(worldMatrix, Vec3(1, 0, 0)).normalized();
}

void Turret::cameraPose(Vec3& f, Vec3& u, Vec3& r, Vec3& eye) {
    barrelAxes(f, u, r);
    // The eye is the part's world position, not a muzzle, while the view axes come from the
    // barrel.
    eye = getWorldPosition();
}

void Turret::setWorldMatrix(const float m[16]) { std::memcpy(worldMatrix, m, sizeof worldMatrix); }

void Turret::getWorldMatrix(float m[16]) { std::memcpy(m, worldMatrix, sizeof worldMatrix); }

void Turret::getBarrelRestFrame(Vec3& f, Vec3& u, Vec3& r) const {
    f = barrelRestForward;
    u = barrelRestUp;
    r = barrelRestRight;
}

// TurretJointed

TurretJointed::TurretJointed(const std::string& type, Mesh* mesh, Mesh* damaged, Mesh* barrelMesh_,
                             int hitPoints_, const Vec3& turretLocation, const Vec3& turretForward,
                             const Vec3& turretUp, const Vec3& turretRight,
                             const Vec3& barrelLocation, const Vec3& barrelForward,
                             const Vec3& barrelUp, const Vec3& barrelRight, TurretMounts mounts_,
                             const Vec3& limits, int cockpitDirection_)
    : Turret(type, mesh, damaged, barrelMesh_, hitPoints_, turretLocation, turretForward, turretUp,
             turretRight, barrelLocation, barrelForward, barrelUp, barrelRight, std::move(mounts_),
             cockpitDirection_),
      yawLimitRight(limits.x),
      yawLimitLeft(limits.y),
      pitchLimit(limits.z) {}

TurretJointed::TurretJointed(const TurretJointed& other)
    : Turret(other),
      yawLimitRight(other.yawLimitRight),
      yawLimitLeft(other.yawLimitLeft),
      pitchLimit(other.pitchLimit) {}

TurretJointed::~TurretJointed() = default;

bool TurretJointed::isA(const char* className) {
    if (std::strcmp(className, "TurretJointed") == 0) return true;
    return Turret::isA(className);
}

void TurretJointed::update() { Turret::update(); }

void TurretJointed::applyBaseTransform(MatrixTarget& m) {
    Vec3 p = getPosition();
    m.translate(p.x, p.y, p.z);
    ::applyBasis(m, forward, up);
    // The fixed -90 degrees about y turns the model into the ship basis; adding the yaw afterwards
    // spins it about the turret's own up axis.
    m.rotate(-90.0f, 0, 1, 0);
    m.rotate(yawAngle, 0, 1, 0);
}

void TurretJointed::applyBarrelTransform(MatrixTarget& m) {
    Vec3 p = barrel->getPosition();
    m.translate(p.x, p.y, p.z);
    ::applyBasis(m, barrel->getForward(), barrel->getUp());
    m.rotate(-90.0f, 0, 1, 0);
    // refreshTurretMatrices composes this on top of the base transform, so the barrel follows the
    // yaw and pitches about its own x axis.
    m.rotate(pitchAngle, 1, 0, 0);
}

float TurretJointed::turnStep() { return turretVelocity * angleFactor * Timer::frameSeconds(); }

void TurretJointed::pitch(float amount) {
    lastStep = turnStep();
    pitchAngle += lastStep * amount;
    // Clamping after adding means a request past a limit stops exactly at it. For example, with
    // pitchLimit 30, angle -29 and a step of -1.2, the sum -30.2 becomes -30. lastStep is recorded
    // even when the clamp eats the step.
    if (pitchAngle > 0.0f) pitchAngle = 0.0f;
    if (pitchAngle < -pitchLimit) pitchAngle = -pitchLimit;
}

void TurretJointed::yaw(float amount) {
    lastStep = turnStep();
    yawAngle += lastStep * amount;
    // For example, with yawLimitRight 45, angle 44.5 and a step of +1.2, the result is 45. A
    // negative amount moves toward -yawLimitLeft in the same way.
    if (yawAngle > yawLimitRight) yawAngle = yawLimitRight;
    if (yawAngle < -yawLimitLeft) yawAngle = -yawLimitLeft;
}

// TurretBallSocket

TurretBallSocket::TurretBallSocket(const std::string& type, Mesh* mesh, Mesh* damaged,
                                   Mesh* barrelMesh_, int hitPoints_, const Vec3& turretLocation,
                                   const Vec3& turretForward, const Vec3& turretUp,
                                   const Vec3& turretRight, const Vec3& barrelLocation,
                                   const Vec3& barrelForward, const Vec3& barrelUp,
                                   const Vec3& barrelRight, TurretMounts mounts_, float cone_,
                                   int cockpitDirection_)
    : Turret(type, mesh, damaged, barrelMesh_, hitPoints_, turretLocation, turretForward, turretUp,
             turretRight, barrelLocation, barrelForward, barrelUp, barrelRight, std::move(mounts_),
             cockpitDirection_),
      cone(cone_),
      restAxis(firingDirection(barrelForward, barrelUp)) {}

TurretBallSocket::TurretBallSocket(const TurretBallSocket& other)
    : Turret(other), cone(other.cone), restAxis(other.restAxis) {}

TurretBallSocket::~TurretBallSocket() = default;

bool TurretBallSocket::isA(const char* className) {
    if (std::strcmp(className, "TurretBallSocket") == 0) return true;
    return Turret::isA(className);
}

void TurretBallSocket::update() { Turret::update(); }

void TurretBallSocket::applyBaseTransform(MatrixTarget& m) {
    Vec3 p = getPosition();
    m.translate(p.x, p.y, p.z);
    ::applyBasis(m, forward, up);
    m.rotate(-90.0f, 0, 1, 0);
}

// No angle is added here: the barrel Object3d's own frame, turned by turnBarrel, carries the aim.
void TurretBallSocket::applyBarrelTransform(MatrixTarget& m) {
    Vec3 p = barrel->getPosition();
    m.translate(p.x, p.y, p.z);
    ::applyBasis(m, barrel->getForward(), barrel->getUp());
    m.rotate(-90.0f, 0, 1, 0);
}

void TurretBallSocket::yaw(float amount) {
    // The barrel's rotation state is used only to turn the request into a rate; after the rate
    // times the frame time is read, stopRotation keeps the barrel from also spinning by itself.
    barrel->yawNegativeBy(amount);
    float degrees = barrel->getDesiredYaw() * Timer::frameSeconds();
    barrel->stopRotation();
    turnBarrel(barrel->getUp(), degrees, true);
}

void TurretBallSocket::pitch(float amount) {
    barrel->rollNegativeBy(amount);
    float degrees = barrel->getDesiredRoll() * Timer::frameSeconds();
    barrel->stopRotation();
    // Turning up about forward changes forward x up, so the firing direction tilts about the
    // barrel's forward axis.
    turnBarrel(barrel->getForward(), degrees, false);
}

void TurretBallSocket::turnBarrel(const Vec3& axis, float degrees, bool aboutUp) {
    // A zero or non-finite angle would either do nothing or poison the frame with NaN, so the
    // barrel is left as it is.
    if (degrees == 0.0f || !std::isfinite(degrees)) return;
    const Vec3 savedForward = barrel->getForward();
    const Vec3 savedUp = barrel->getUp();
    const Vec3 savedRight = barrel->getRight();

    float a = degrees * PI / 180.0f;
    Vec3 f = savedForward;
    Vec3 u = savedUp;
    if (aboutUp) {
        f = f.rotate(axis, a);
    } else {
        u = u.rotate(axis, a);
    }
    // Back to an orthonormal frame, so rounding cannot pile up turn by turn.
    f = f.normalized();
    // This removes from up its part along forward (Gram-Schmidt), keeping the two perpendicular
    // after the turn.
    u = (u - f * u.dot(f)).normalized();
    Vec3 r = u.cross(f).normalized();
    barrel->setOrientation(f, u, r);

    // The limit is half the full cone. For example, with cone 60 a turn that would end 31 degrees
    // off the rest axis is undone entirely rather than stopped at 30, so the barrel can halt up to
    // one step short of the edge.
    if (angleFromRest() > cone / 2.0f) barrel->setOrientation(savedForward, savedUp, savedRight);
}

float TurretBallSocket::angleFromRest() const {
    Vec3 now = firingDirection(barrel->getForward(), barrel->getUp());
    float d = now.dot(restAxis);
    // Both vectors are unit length, but rounding can push their dot product slightly past 1, where
    // acos would give NaN.
    if (d > 1.0f) d = 1.0f;
    if (d < -1.0f) d = -1.0f;
    return std::acos(d) * 180.0f / PI;
}
