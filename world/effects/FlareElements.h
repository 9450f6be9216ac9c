#pragma once

#include <vector>

#include "core/Color.h"
#include "core/Vec3.h"

// The pictures a lens flare is made of.
enum class FlarePicture { Halo, HardGlow, BigGlow, Streaks };

// One picture of the flare: where on the line from the sun through the
// screen centre it lies (t = 0 the sun, 1 the centre, 2 the sun mirrored
// through the centre), its scale and colour, and its centre in window pixels.
struct FlareElement {
    FlarePicture picture;
    float t;
    float size;
    Color color;
    Vec3 centre;
};

// The point at t on the line from the sun through the screen centre.
inline Vec3 flarePoint(const Vec3& screenCentre, const Vec3& sun, float t) {
    return sun + (screenCentre - sun) * t;
}

// The flare's pictures in drawing order: the three glows at the sun always,
// the twelve along the line only with cockpit details. The first two take
// the sun's colour brightened by 5 %, its alpha kept.
std::vector<FlareElement> lensFlareElements(const Vec3& screenCentre, const Vec3& sun, const Color& sunColor,
                                            bool cockpitDetails);
