#pragma once

#include "core/Vec3.h"

// Collision impulses between two bodies, restitution 0.85.
class Physics {
public:
    virtual ~Physics() = default;

    static constexpr float RESTITUTION = 0.85f;

    // New velocities of two bodies that touch; false (velocities unchanged)
    // when they are not approaching, or when a mass is not a positive finite
    // number (a ship file without a mass would otherwise give NaN for good).
    bool collisionResponse(float massA, float massB, Vec3 posA, Vec3 posB, Vec3 velA, Vec3 velB,
                           Vec3* newVelA, Vec3* newVelB);
};
