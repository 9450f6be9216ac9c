/*
 * Answers collision queries by brute force, testing every triangle of a against every triangle of
 * b, or every triangle of a against a sphere. It uses the same placeTriangle, trianglesTouch and
 * triangleNearPoint as the tree, so its results serve as the expected answers.
 */
#include "platform/collision/CollisionReference.h"

#include <cstddef>

#include "platform/collision/TriangleGeometry.h"

namespace collision {

bool referenceCollision(const CollisionModel& a, const float* transformA,
                        const CollisionModel& b, const float* transformB, float* contact) {
    const std::vector<float>& ta = a.triangles();
    const std::vector<float>& tb = b.triangles();
    for (size_t i = 0; i < ta.size(); i += 9) {
        WorldTriangle wa = placeTriangle(&ta[i], transformA);
        for (size_t j = 0; j < tb.size(); j += 9) {
            WorldTriangle wb = placeTriangle(&tb[j], transformB);
            double point[3];
            // The contact comes from the first touching pair in a's stored order, then b's.
            if (trianglesTouch(wa, wb, point)) {
                if (contact) {
                    for (int k = 0; k < 3; ++k) contact[k] = float(point[k]);
                }
                return true;
            }
        }
    }
    return false;
}

bool referenceSphereCollision(const CollisionModel& a, const float* transformA,
                              const float* centre, float radius) {
    const double c[3] = {centre[0], centre[1], centre[2]};
    const std::vector<float>& ta = a.triangles();
    for (size_t i = 0; i < ta.size(); i += 9) {
        if (triangleNearPoint(placeTriangle(&ta[i], transformA), c, radius)) return true;
    }
    return false;
}

}  // namespace collision
