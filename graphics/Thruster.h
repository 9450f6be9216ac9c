#pragma once

#include <GL/glew.h>
#include <GL/glu.h>

#include "core/Vec3.h"

class Texture;

// An engine flame: two nested textured cones behind an engine point, drawn in
// the ship's frame and stretched by the throttle the ship passes.
class Thruster {
public:
    // Loads the shared flame textures "thruster.bmp" and "thrusterp.bmp" when
    // no thruster has loaded them since start-up or since releaseTextures.
    // Leaves 2D texturing on with the decal texture environment.
    Thruster(Vec3 position, float radius, float length);
    ~Thruster();
    Thruster(const Thruster&) = delete;
    Thruster& operator=(const Thruster&) = delete;

    // Draws both cones at the engine point, pointing backward (along -z of
    // the current frame) for a positive throttle and forward for a negative
    // one (its magnitude as the stretch); a throttle of exactly 0 draws nothing. The model-view matrix is
    // left as it was, so several flames can be drawn in one ship frame.
    void draw(float throttle, float unused = 0.0f);

    // Forgets the shared textures; the next thruster built loads them again.
    // Called together with freeAllTextures.
    static void releaseTextures();

    Vec3 getPosition() const { return position_; }
    float getRadius() const { return radius_; }
    float getLength() const { return length_; }

private:
    Vec3 position_;
    float radius_;
    float length_;
    GLUquadric* quadric_;
};
