#pragma once

#include <memory>

#include "core/Color.h"
#include "core/Vec3.h"
#include "world/effects/FlareElements.h"

class ScreenImage;

// The sun's lens flare: glows and streaks at the sun and, with cockpit
// details on, rings and glows along the line from the sun through the screen
// centre. Drawn once per frame after the world, while the 3D view's matrices
// and depth buffer are still in place.
class LensFlare {
public:
    // Loads "Halo.bmp", "HardGlow.bmp", "BigGlow.bmp" and "Streaks.bmp" with
    // black keyed out; a missing file throws FileNotFoundException.
    LensFlare();
    ~LensFlare();
    LensFlare(const LensFlare&) = delete;
    LensFlare& operator=(const LensFlare&) = delete;

    // Draws the flare when the sector has a sun, the sun lies in front of the
    // eye inside the window, and the depth buffer at its pixel is not nearer
    // than the sun. Whether drawn or not, texturing, depth test, face culling
    // and lighting end up enabled, both matrices as they were and the
    // model-view matrix current.
    void render();

    void drawElements(const Vec3& centre, const Vec3& sun, const Color& sunColor);
    void drawElement(ScreenImage* picture, float t, const Color& color, float size);
    void begin2d();
    void end2d();

private:
    ScreenImage* picture(FlarePicture which) const;

    std::unique_ptr<ScreenImage> halo;
    std::unique_ptr<ScreenImage> hardGlow;
    std::unique_ptr<ScreenImage> bigGlow;
    std::unique_ptr<ScreenImage> streaks;
    Vec3 centre;
    Vec3 sun;
    int width = 0;
    int height = 0;
};
