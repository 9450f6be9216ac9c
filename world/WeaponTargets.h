#pragma once

#include "core/Vec3.h"

class Object3d;

// The few things gun shots and missiles need of what they hit and of the
// effects they leave. The ship classes implement the two roles next to
// their Object3d base; shots and missiles find them through a cross cast
// after a kind test.

// A flying ship (kind 0x10): whether its hull is gone and it is going down.
class DyingState {
public:
    virtual bool isDying() = 0;

protected:
    ~DyingState() = default;
};

// A capital ship (kind 0x20): the world positions of its parts, numbered
// as the selected part of a Targetable (plain components, then turrets).
class CapitalParts {
public:
    virtual int getPartCount() = 0;
    // Only for 0 <= index < getPartCount().
    virtual Vec3 getComponentPosition(int index) = 0;

protected:
    ~CapitalParts() = default;
};

// Whether the object is a ship whose hull is gone.
bool isDyingShip(Object3d* o);

// Makes the explosion a missile leaves where it hits. The effects install
// their maker; without one a hit makes no explosion object (the explosion
// sound still plays).
class ExplosionMaker {
public:
    // A new effect for World::addExplosion.
    virtual Object3d* makeExplosion(const Vec3& position, float size) = 0;

    static void install(ExplosionMaker* maker);
    static ExplosionMaker* installed();

protected:
    ~ExplosionMaker() = default;
};
