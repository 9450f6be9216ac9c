#pragma once

#include "core/Vec3.h"

// What a navigation point's "asteroids" element says. The field itself is
// spawned the same way whatever these values are.
class AsteroidFieldInfo {
public:
    AsteroidFieldInfo() = default;
    AsteroidFieldInfo(float radius, const Vec3& centre, int number)
        : radius_(radius), centre_(centre), number_(number) {}
    virtual ~AsteroidFieldInfo() = default;
    AsteroidFieldInfo(const AsteroidFieldInfo&) = default;
    AsteroidFieldInfo& operator=(const AsteroidFieldInfo&) = default;

    float getRadius() const { return radius_; }
    Vec3 getCentre() const { return centre_; }
    int getNumber() const { return number_; }

private:
    float radius_ = 0.0f;
    Vec3 centre_;
    int number_ = 0;
};
