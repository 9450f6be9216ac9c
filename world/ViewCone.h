#pragma once

#include "core/Vec3.h"

// An infinite cone with an apex and a unit axis, for sphere-in-cone tests.
class ViewCone {
public:
    explicit ViewCone(float halfAngleDegrees);
    // The cone enclosing a viewing frustum of that size and field of view.
    ViewCone(float width, float height, float fovDegrees);
    virtual ~ViewCone() = default;

    // The axis must be of unit length.
    void set(const Vec3& apex, const Vec3& axis);
    bool containsSphere(const Vec3& centre, float radius, float radiusSquared) const;

    float getHalfAngleDegrees() const { return halfAngleDegrees_; }

private:
    void setHalfAngle(float radians);

    float invSin_ = 0.0f;
    float sinSquared_ = 0.0f;
    float cosSquared_ = 0.0f;
    Vec3 apex_;
    Vec3 axis_;
    float halfAngleDegrees_ = 0.0f;
};
