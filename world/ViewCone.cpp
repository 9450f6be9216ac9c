#include "world/ViewCone.h"

#include <cmath>

namespace {
constexpr float PI = 3.1415925f;
}

ViewCone::ViewCone(float halfAngleDegrees) { setHalfAngle(halfAngleDegrees * PI / 180.0f); }

ViewCone::ViewCone(float width, float height, float fovDegrees) {
    float halfW = width / 2.0f;
    float halfH = height / 2.0f;
    float d = halfH / std::tan(fovDegrees * PI / 180.0f / 2.0f);
    setHalfAngle(std::atan(std::sqrt(halfW * halfW + halfH * halfH) / d));
}

void ViewCone::setHalfAngle(float radians) {
    halfAngleDegrees_ = radians * 180.0f / PI;
    float s = std::sin(radians);
    float c = std::cos(radians);
    invSin_ = 1.0f / s;
    sinSquared_ = s * s;
    cosSquared_ = c * c;
}

void ViewCone::set(const Vec3& apex, const Vec3& axis) {
    apex_ = apex;
    axis_ = axis;
}

bool ViewCone::containsSphere(const Vec3& c, float r, float rSq) const {
    // Move the apex back so that the widened cone touches the sphere.
    Vec3 u = apex_ - axis_ * (r * invSin_);
    Vec3 d = c - u;
    float ad = axis_.dot(d);
    if (ad <= 0.0f || ad * ad < d.dot(d) * cosSquared_) return false;
    d = c - apex_;
    float e = -axis_.dot(d);
    // Behind the apex, in the backward cone: only a sphere holding the apex.
    if (e > 0.0f && e * e >= d.dot(d) * sinSquared_) return d.dot(d) <= rSq;
    return true;
}
