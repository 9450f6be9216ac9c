/*
 * Draws textured quads that turn toward the camera, using fixed-function OpenGL. Each draw()
 * derives a unit normal and up vector from the camera and an axis, and skips the frame when unit()
 * rejects any vector. It then translates to the position, calls applyBasis with the normal and up
 * vector, and emits the quad through drawQuad between a matrix push and pop, checking GL errors at
 * the end.
 */
#include "world/effects/Billboard.h"

#include <GL/glew.h>

#include <cmath>

#include "world/Camera.h"
#include "core/GLError.h"
#include "graphics/TextureFactory.h"

namespace {

// Vectors shorter than this have no usable direction.
constexpr float kTiny = 1e-6f;

// The unit vector along v; false when v has no direction.
bool unit(const Vec3& v, Vec3& out) {
    const float lengthSquared = v.dot(v);
    // A squared length at or below 1e-12, NaN or infinity is rejected before any division.
    if (!(lengthSquared > kTiny * kTiny) || !std::isfinite(lengthSquared)) return false;
    const float length = fastSqrt(lengthSquared);
    out = Vec3(v.x / length, v.y / length, v.z / length);
    return true;
}

}  // namespace

Billboard::Billboard(const char* textureFile, float width_, float height_)
    : Object3d(), width(width_), height(height_), texture(loadColorKeyedTexture(textureFile, Color(0, 0, 0))) {}

Billboard::Billboard(Texture* texture_, float width_, float height_)
    : Object3d(), width(width_), height(height_), texture(texture_) {}

void Billboard::drawQuad() {
    const float hw = width / 2.0f;
    const float hh = height / 2.0f;
    // With GL_MODULATE the texture colour is multiplied by this white colour, so alpha scales the
    // texture's own alpha before blending.
    glColor4f(1.0f, 1.0f, 1.0f, alpha);
    glEnable(GL_COLOR_MATERIAL);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    if (texture) texture->bind();
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(-hw, -hh, 0.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(hw, -hh, 0.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(hw, hh, 0.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(-hw, hh, 0.0f);
    glEnd();
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
}

AxisAlignedBillboard::AxisAlignedBillboard(const char* textureFile, float width_, float height_)
    : Billboard(textureFile, width_, height_) {}

void AxisAlignedBillboard::draw() {
    const Vec3 a = forward;
    const Vec3 p = getPosition();
    Vec3 v, side, n;
    // For example, with axis a = (0,1,0) and the camera straight ahead at v = (0,0,1): side = v×a
    // = (−1,0,0), and n = a×side = (0,0,1), the face turned toward the camera.
    if (!unit(Camera::getCurrent()->getPosition() - p, v)) return;
    if (!unit(v.cross(a), side)) return;
    if (!unit(a.cross(side), n)) return;
    glNormal3f(n.x, n.y, n.z);
    glPushMatrix();
    glTranslatef(p.x, p.y, p.z);
    applyBasis(n, a);
    drawQuad();
    glPopMatrix();
    checkGLError(__LINE__, "AxisAlignedBillboard");
}

WorldOrientedBillboard::WorldOrientedBillboard(const char* textureFile, Vec3 position_, Vec3, float width_,
                                               float height_)
    : Billboard(textureFile, width_, height_), axis(smallestAxis(position_)), faceCamera(true) {
    setPosition(position_);
}

WorldOrientedBillboard::WorldOrientedBillboard(Texture* texture_, float width_, float height_)
    : Billboard(texture_, width_, height_) {}

Vec3 WorldOrientedBillboard::smallestAxis(const Vec3& p) {
    const float x = std::fabs(p.x), y = std::fabs(p.y), z = std::fabs(p.z);
    if (x < y && x < z) return Vec3(1, 0, 0);
    if (y < z && y < x) return Vec3(0, 1, 0);
    return Vec3(0, 0, 1);
}

void WorldOrientedBillboard::draw() {
    Camera* camera = Camera::getCurrent();
    Vec3 p = getPosition();
    // A face-camera billboard treats its position as an offset from the camera, so it moves along
    // with the camera.
    if (faceCamera) p = p + camera->getPosition();
    Vec3 n, side, upward;
    if (!unit(camera->getDirection() * -1.0f, n)) return;
    // Normalises the stored axis in place, so later frames reuse the unit axis.
    if (!unit(axis, axis)) return;
    if (!unit(axis.cross(n), side)) return;
    // upward lies in the plane of axis and n, at right angles to n: the axis projected onto the
    // screen plane.
    if (!unit(n.cross(side), upward)) return;
    glNormal3f(n.x, n.y, n.z);
    glPushMatrix();
    glTranslatef(p.x, p.y, p.z);
    applyBasis(n, upward);
    drawQuad();
    glPopMatrix();
    checkGLError(__LINE__, "WorldOrientedBillboard");
}
