#pragma once

#include "core/Vec3.h"

// An oriented box: centre, three unit perpendicular axes and the half
// extents along them.
class BoundingBox {
public:
    BoundingBox(Vec3 centre, const Vec3 axes[3], const float halfExtents[3]);
    virtual ~BoundingBox() = default;

    // Exact: the distance from c to the box is at most r.
    bool intersectsSphere(Vec3 c, float r) const;

private:
    Vec3 centre_;
    Vec3 axes_[3];
    float halfExtents_[3];
};
