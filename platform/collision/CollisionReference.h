#pragma once

#include "platform/collision/CollisionModel.h"

namespace collision {

// Brute-force answers over every triangle pair, for tests and benchmarks: the
// tree must answer exactly as these do. Null transforms are the identity.
// contact (three floats, may be null) receives the first touching pair's point.
bool referenceCollision(const CollisionModel& a, const float* transformA,
                        const CollisionModel& b, const float* transformB, float* contact);
bool referenceSphereCollision(const CollisionModel& a, const float* transformA,
                              const float* centre, float radius);

}  // namespace collision
