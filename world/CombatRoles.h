#pragma once

#include "core/Vec3.h"

class Object3d;
namespace collision {
class CollisionModel;
}

// The few operations the World needs of ships, capital ships, turrets and
// missiles. The classes that fly implement them next to their Object3d
// base; the World finds them through a cross cast after a kind test.

// A flying ship (kind 0x10), capital ships included.
class ShipBody {
public:
    virtual float getMass() = 0;
    virtual Vec3 getVelocity() = 0;
    // The velocity the ship takes after a collision.
    virtual void applyImpulse(Vec3 newVelocity) = 0;
    virtual void setMissileIncoming(bool incoming) = 0;
    virtual int getTurretCount() = 0;
    virtual class TurretPart* getTurret(int index) = 0;

protected:
    ~ShipBody() = default;
};

// A turret of a capital ship.
class TurretPart {
public:
    virtual Object3d* asObject() = 0;
    virtual bool hasTransform() = 0;
    virtual bool isDestroyed() = 0;
    virtual bool hasDestroyedMesh() = 0;
    virtual collision::CollisionModel* getBarrelModel() = 0;
    // The barrel's world matrix, column-major.
    virtual void getWorldMatrix(float matrix[16]) = 0;

protected:
    ~TurretPart() = default;
};

// A capital ship (kind 0x20): its plain components, in ship-file order.
class CapitalBody {
public:
    virtual int getNonTurretCount() = 0;
    virtual Object3d* getComponent(int index) = 0;

protected:
    ~CapitalBody() = default;
};

// A missile (kind 0x4): a decoy within its range may draw it off.
class MissileBody {
public:
    virtual void checkDecoy(Vec3 decoyPosition) = 0;

protected:
    ~MissileBody() = default;
};
