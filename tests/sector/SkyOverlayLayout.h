#pragma once

#include "core/Vec3.h"
#include "tests/support/Projection.h"

// Where the sky-and-overlay scene puts things. The eye sits at the origin
// looking along -z with +y up, through a 45-degree perspective of the
// 800 x 600 window; planets are placed relative to the eye, so their offsets
// are also their places.
namespace skyoverlay {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr double kFovY = 45.0;
constexpr double kNear = 1.0;
constexpr double kFar = 1000.0;

struct Planet {
    const char* texture;
    Vec3 position;
    float size;
    int r, g, b;
};

// The first sector's two planets, both above the overlay band.
inline const Planet kFirstPlanets[2] = {
    {"amber.bmp", Vec3(-30.0f, 12.0f, -100.0f), 16.0f, 255, 140, 0},
    {"jade.bmp", Vec3(28.0f, 18.0f, -100.0f), 12.0f, 0, 200, 90},
};
// The sector that replaces it: one planet between the first two.
inline const Planet kSecondPlanet = {"ice.bmp", Vec3(0.0f, 25.0f, -100.0f), 14.0f, 120, 180, 255};

// The overlay's three lines, top to bottom: capitals only, so the ink of a
// line stays within one line height above its pen point, and of clearly
// different lengths, so each line shows by its width.
inline const char* const kLines[3] = {"SECTOR SEVEN OF NINE", "TWO PLANETS", "CALM"};

// Window point of a world point (x right, y up from the bottom-left).
inline Vec3 project(const Vec3& p) { return testsupport::perspectiveWindowPoint(p, kFovY, kWidth, kHeight); }

// Half the on-screen size of a planet, in pixels.
inline float projectedHalfSize(const Planet& planet) {
    return static_cast<float>(planet.size / 2.0 *
                              testsupport::perspectivePixelsPerUnit(-planet.position.z, kFovY, kHeight));
}

}  // namespace skyoverlay
