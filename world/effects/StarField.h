#pragma once

#include <vector>

#include "core/Vec3.h"
#include "world/Object3d.h"

class Texture;

// The backdrop of a mission: a textured sky box and coloured point stars
// around the eye, of which the first sixth are near dust that drifts past
// while the followed object flies. Drawn first, with the eye at the origin,
// so only the camera's orientation matters.
class StarField : public Object3d {
public:
    // 30 x density points scattered in the cube; background is the sector's
    // texture laid additively over the sky box (none: no such layer).
    StarField(int density, Texture* background, bool showStars);

    // Moves the dust against the followed object's motion. The object's own
    // motion and turn commands are not applied.
    void update() override;
    void draw() override;

    // Every point gets new random coordinates in the cube.
    void scatterStars();
    // A box centred on (x, y, z) with edges sx, sy, sz, each face drawn from
    // both sides. The sides texture covers the faces across z and x; top
    // lies on the lower face; when bottom is given the field's own bottom
    // texture covers the upper face. A missing texture leaves its faces out.
    void drawSkyCube(float x, float y, float z, float sx, float sy, float sz, Texture* sides, Texture* top,
                     Texture* bottom);

    int getStarCount() const { return starCount; }
    int getDustCount() const { return starCount / 6; }
    const std::vector<Vec3>& getStars() const { return stars; }
    float getDustStep() const { return dustStep; }
    // Stars are sized for the mode the mission is shown in now (shown
    // width / 800), so a resized window draws them as one of that size.
    float getPointScale() const;
    float getSize() const { return size; }

private:
    bool showStars;
    float dustStep = 0.0f;
    int starCount;
    float size = 10.0f;
    std::vector<Vec3> stars;
    Texture* background;
    Texture* sidesTexture;
    Texture* topTexture;
    Texture* bottomTexture;
};
