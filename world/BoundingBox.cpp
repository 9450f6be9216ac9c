/*
 * Stores an oriented box and tests it against spheres by measuring how far the sphere centre lies
 * outside the box along each axis.
 */
#include "world/BoundingBox.h"

#include <cmath>

BoundingBox::BoundingBox(Vec3 centre, const Vec3 axes[3], const float halfExtents[3])
    : centre_(centre) {
    for (int i = 0; i < 3; ++i) {
        axes_[i] = axes[i];
        halfExtents_[i] = halfExtents[i];
    }
}

bool BoundingBox::intersectsSphere(Vec3 c, float r) const {
    Vec3 d = c - centre_;
    float excess[3];
    int count = 0;
    for (int i = 0; i < 3; ++i) {
        float p = std::fabs(d.dot(axes_[i]));
        // Only the axes whose slab the centre lies outside add distance.
        if (p > halfExtents_[i]) excess[count++] = p - halfExtents_[i];
    }
    if (count == 0) return true;
    if (count == 1) return excess[0] <= r;
    float sum = 0.0f;
    for (int i = 0; i < count; ++i) sum += excess[i] * excess[i];
    // Compares the squared distance to the box: excesses 3 and 4 give 25, so any r of at least 5
    // touches the box.
    return sum <= r * r;
}
