/*
 * Computes a collision impulse along the line between the two centres and changes each body's
 * velocity in inverse proportion to its mass.
 */
#include "world/Physics.h"

#include <cmath>

namespace {
bool usableMass(float m) { return std::isfinite(m) && m > 0.0f; }
}  // namespace

bool Physics::collisionResponse(float massA, float massB, Vec3 posA, Vec3 posB, Vec3 velA,
                                Vec3 velB, Vec3* newVelA, Vec3* newVelB) {
    *newVelA = velA;
    *newVelB = velB;
    if (!usableMass(massA) || !usableMass(massB)) return false;
    Vec3 n = posA - posB;
    Vec3 v = velA - velB;
    float vn = v.dot(n);
    // A non-negative closing speed along n means the bodies are separating or sliding past, so no
    // impulse is given.
    if (vn >= 0.0f) return false;
    float j = -(1.0f + RESTITUTION) * vn / (n.dot(n) * (1.0f / massA + 1.0f / massB));
    *newVelA = velA + n * (j / massA);
    *newVelB = velB - n * (j / massB);
    return true;
}
