#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "world/CameraPoseSource.h"
#include "world/CombatRoles.h"
#include "world/ship/Component.h"

class Mount;

// The weapon mounts of a turret, at most five. A turret and its copies hold
// the same mounts; the last of them to go deletes them.
using TurretMounts = std::vector<std::shared_ptr<Mount>>;

// A capital-ship part with a turning barrel and weapon mounts, manned by the
// player. The Object3d position and frame are the turret's place and frame
// in ship coordinates; the barrel's are in turret coordinates. The owning
// ship gives it its base matrix (setTransform) and the barrel's world
// matrix (setWorldMatrix) every frame; shots leave along the barrel.
class Turret : public Component, public CameraPoseSource, public TurretPart {
public:
    ~Turret() override;

    bool isA(const char* className) override;
    int isKind(int mask) override;
    void update() override;
    void draw() override;
    void setTransform(const float matrix[16]) override;

    // One salvo, one shot from each mount along the barrel, unless the last
    // salvo was refireDelay ms ago or less. A turret without mounts never
    // fires.
    void fire();

    // One turn request; +1 or -1 for keys, proportional for mouse and stick.
    virtual void pitch(float amount) = 0;
    virtual void yaw(float amount) = 0;
    // From the base (turret) frame to the barrel's.
    virtual void applyBarrelTransform(MatrixTarget& matrix) = 0;
    // The same on the current OpenGL matrix.
    void applyBarrelTransform();

    // Barrel axes from the world matrix (unit vectors) and the part's world
    // position as the eye.
    void cameraPose(Vec3& forward, Vec3& up, Vec3& right, Vec3& eye) override;
    // The world-space directions in which the barrel points: forward is the
    // model's z, up its y, right its x.
    void barrelAxes(Vec3& forward, Vec3& up, Vec3& right) const;

    // What the world's collision pass asks of a turret.
    Object3d* asObject() override { return this; }
    bool hasTransform() override { return hasTransform_; }
    bool isDestroyed() override { return Component::isDestroyed(); }
    bool hasDestroyedMesh() override { return Component::hasDestroyedMesh(); }
    collision::CollisionModel* getBarrelModel() override { return barrel->getCollisionModel(); }
    void getWorldMatrix(float m[16]) override;

    Object3d* getBarrel() const { return barrel.get(); }
    void setWorldMatrix(const float m[16]);
    int getRefireDelay() const { return refireDelay; }
    int getCockpitDirection() const { return cockpitDirection; }
    // The ship that carries the turret (its shots do not hit it).
    void setOwnerShip(Object3d* s) { ownerShip = s; }
    Object3d* getOwnerShip() const { return ownerShip; }
    const TurretMounts& getMounts() const { return mounts; }
    void getBarrelRestFrame(Vec3& forward, Vec3& up, Vec3& right) const;

    using Component::applyBaseTransform;

protected:
    Turret(const std::string& type, Mesh* mesh, Mesh* damagedMesh, Mesh* barrelMesh, int hitPoints,
           const Vec3& turretLocation, const Vec3& turretForward, const Vec3& turretUp,
           const Vec3& turretRight, const Vec3& barrelLocation, const Vec3& barrelForward,
           const Vec3& barrelUp, const Vec3& barrelRight, TurretMounts mounts,
           int cockpitDirection);
    // Above: a turret with mounts takes the refire delay of its first
    // mount's weapon; an id the weapons factory does not hold throws
    // OutOfBoundsException("weaponsfactory").
    // A copy: a new barrel of its own in the source's rest frame, the same
    // mounts.
    Turret(const Turret& other);

    float worldMatrix[16];
    bool hasTransform_ = false;
    Mesh* barrelMesh;
    std::unique_ptr<Object3d> barrel;
    TurretMounts mounts;
    uint32_t lastFire = 0;
    int refireDelay = 0;
    Vec3 barrelRestForward, barrelRestUp, barrelRestRight;
    int cockpitDirection;
    Object3d* ownerShip = nullptr;

private:
    void makeBarrel(const Vec3& location);
};

// A turret whose base turns by a yaw angle and whose barrel turns by a pitch
// angle, each within limits.
class TurretJointed : public Turret {
public:
    // limits: yaw to the right, yaw to the left, pitch (degrees).
    TurretJointed(const std::string& type, Mesh* mesh, Mesh* damagedMesh, Mesh* barrelMesh,
                  int hitPoints, const Vec3& turretLocation, const Vec3& turretForward,
                  const Vec3& turretUp, const Vec3& turretRight, const Vec3& barrelLocation,
                  const Vec3& barrelForward, const Vec3& barrelUp, const Vec3& barrelRight,
                  TurretMounts mounts, const Vec3& limits, int cockpitDirection);
    TurretJointed(const TurretJointed& other);
    ~TurretJointed() override;

    bool isA(const char* className) override;
    void update() override;
    void applyBaseTransform(MatrixTarget& matrix) override;
    void applyBarrelTransform(MatrixTarget& matrix) override;
    using Turret::applyBaseTransform;
    using Turret::applyBarrelTransform;
    // Pitch stays between -pitchLimit and 0.
    void pitch(float amount) override;
    // Yaw stays between -yawLimitLeft and yawLimitRight.
    void yaw(float amount) override;

    float getYawAngle() const { return yawAngle; }
    float getPitchAngle() const { return pitchAngle; }
    float getLastStep() const { return lastStep; }

private:
    // The angle one request at amount 1 turns this frame.
    static float turnStep();

    float yawAngle = 0.0f;
    float pitchAngle = 0.0f;
    float yawLimitRight;
    float yawLimitLeft;
    float pitchLimit;
    float lastStep = 0.0f;
};

// A turret whose barrel turns freely inside a cone around its rest
// direction.
class TurretBallSocket : public Turret {
public:
    // cone: the full opening angle of the allowed cone, degrees.
    TurretBallSocket(const std::string& type, Mesh* mesh, Mesh* damagedMesh, Mesh* barrelMesh,
                     int hitPoints, const Vec3& turretLocation, const Vec3& turretForward,
                     const Vec3& turretUp, const Vec3& turretRight, const Vec3& barrelLocation,
                     const Vec3& barrelForward, const Vec3& barrelUp, const Vec3& barrelRight,
                     TurretMounts mounts, float cone, int cockpitDirection);
    TurretBallSocket(const TurretBallSocket& other);
    ~TurretBallSocket() override;

    bool isA(const char* className) override;
    void update() override;
    void applyBaseTransform(MatrixTarget& matrix) override;
    void applyBarrelTransform(MatrixTarget& matrix) override;
    using Turret::applyBaseTransform;
    using Turret::applyBarrelTransform;
    // Turns the barrel sideways (about its up axis) at its yaw rate.
    void yaw(float amount) override;
    // Turns the barrel up and down (about its forward axis) at its roll rate.
    void pitch(float amount) override;

    float getCone() const { return cone; }
    // The axis of the cone: where the barrel fires at rest.
    Vec3 getRestAxis() const { return restAxis; }
    // Angle in degrees between the barrel's firing direction now and at rest.
    float angleFromRest() const;

private:
    // Turns the barrel frame by degrees about one of its own axes, then
    // refuses the turn when it leaves the cone.
    void turnBarrel(const Vec3& axis, float degrees, bool aboutUp);

    float cone;
    Vec3 restAxis;
};
