#pragma once

#include "core/Vec3.h"
#include "world/Object3d.h"

class Texture;

// A flat textured rectangle that turns toward the viewer. Billboards use the
// object's position and frame but carry no mesh; their owners draw them.
class Billboard : public Object3d {
public:
    // The file's texture with black keyed out.
    Billboard(const char* textureFile, float width, float height);
    Billboard(Texture* texture, float width, float height);

    // The quad in the local xy plane of the current model transform, width
    // along x and height along y, with the texture transposed (s runs along
    // y, t along x). Leaves blending off, lighting on, and texturing and
    // colour material on.
    void drawQuad();

    void setAlpha(float a) { alpha = a; }
    void setTexture(Texture* t) { texture = t; }
    void setSize(float size) {
        width = size;
        height = size;
    }

    float getWidth() const { return width; }
    float getHeight() const { return height; }
    float getAlpha() const { return alpha; }
    Texture* getTexture() const { return texture; }

    void draw() override = 0;

protected:
    float width;
    float height;
    Texture* texture;
    float alpha = 1.0f;
};

// Turns only about its own axis, the object's forward vector: the quad's
// height lies along the axis and its face turns toward the camera.
class AxisAlignedBillboard : public Billboard {
public:
    AxisAlignedBillboard(const char* textureFile, float width, float height);

    // Draws nothing in a frame where the camera sits on the billboard or
    // looks straight along its axis: there is no face to turn then.
    void draw() override;
};

// Lies parallel to the screen with its up side following an axis.
class WorldOrientedBillboard : public Billboard {
public:
    // A sky object: placed at `position` as an offset from the camera, its
    // axis the unit axis of position's smallest component in magnitude. The
    // third argument is not used.
    WorldOrientedBillboard(const char* textureFile, Vec3 position, Vec3 extra, float width, float height);
    // A world object with no axis and no camera offset until the owner sets them.
    WorldOrientedBillboard(Texture* texture, float width, float height);

    // Draws nothing in a frame where the axis is zero, the view direction is
    // zero, or the axis points along the view.
    void draw() override;

    void setAxis(float x, float y, float z) { axis = Vec3(x, y, z); }
    void setFaceCamera(bool on) { faceCamera = on; }
    Vec3 getAxis() const { return axis; }
    bool isFaceCamera() const { return faceCamera; }

    // (1, 0, 0) when |x| is strictly below |y| and |z|; else (0, 1, 0) when
    // |y| is strictly below |z| and |x|; else (0, 0, 1).
    static Vec3 smallestAxis(const Vec3& position);

private:
    Vec3 axis;
    bool faceCamera = false;
};
