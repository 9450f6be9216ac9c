#pragma once

#include <cstdint>

#include "core/Timer.h"
#include "core/Vec3.h"

// Milliseconds from a frame-clock stamp to the latest tick.
inline int msSince(uint32_t start) { return static_cast<int>(Timer::now() - start); }

// The current camera's up and right for a picture that faces the viewer;
// while nothing is followed the camera has no up, and the picture stands
// upright along the world's y then, with x to its right.
void viewerAxes(Vec3& up, Vec3& right);

// Puts a white ambient light in place of the scene's for its lifetime, then
// gives the scene's back, in the light manager and in OpenGL.
class WhiteAmbientScope {
public:
    WhiteAmbientScope();
    ~WhiteAmbientScope();
    WhiteAmbientScope(const WhiteAmbientScope&) = delete;
    WhiteAmbientScope& operator=(const WhiteAmbientScope&) = delete;

private:
    class AmbientLight* saved_;
    float savedModel_[4];
};
