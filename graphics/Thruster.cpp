#include "graphics/Thruster.h"

#include <GL/glew.h>

#include "core/GLError.h"
#include "graphics/TextureFactory.h"

namespace {

// Shared by every thruster until releaseTextures.
struct FlameTextures {
    Texture* inner = nullptr;
    Texture* outer = nullptr;
};

FlameTextures& flameTextures() {
    static FlameTextures textures;
    return textures;
}

constexpr GLint kSlices = 13;
constexpr GLint kStacks = 3;

}  // namespace

Thruster::Thruster(Vec3 position, float radius, float length)
    : position_(position), radius_(radius), length_(length), quadric_(nullptr) {
    FlameTextures& t = flameTextures();
    if (t.inner == nullptr || t.outer == nullptr) {
        Texture* inner = loadTexture("thruster.bmp");
        Texture* outer = loadTexture("thrusterp.bmp");
        t.inner = inner;
        t.outer = outer;
    }
    quadric_ = gluNewQuadric();
    gluQuadricDrawStyle(quadric_, GLU_FILL);
    gluQuadricOrientation(quadric_, GLU_OUTSIDE);
    gluQuadricTexture(quadric_, GL_TRUE);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
}

Thruster::~Thruster() {
    if (quadric_) gluDeleteQuadric(quadric_);
}

void Thruster::releaseTextures() {
    FlameTextures& t = flameTextures();
    t.inner = nullptr;
    t.outer = nullptr;
}

void Thruster::draw(float throttle, float) {
    if (throttle == 0.0f) return;
    FlameTextures& t = flameTextures();

    // The ship draws all of its flames in one frame of its own, so each flame
    // keeps its translation to itself.
    glPushMatrix();
    glTranslatef(position_.x, position_.y, position_.z);
    // Cones grow along +z; a positive throttle turns them backward. The
    // quadric library draws nothing for a negative height, so a negative
    // throttle keeps them pointing forward with the height's magnitude.
    if (throttle > 0.0f) glRotatef(180.0f, 0.0f, 1.0f, 0.0f);
    const float stretch = throttle > 0.0f ? throttle : -throttle;

    gluQuadricDrawStyle(quadric_, GLU_FILL);
    gluQuadricNormals(quadric_, GLU_SMOOTH);
    gluQuadricOrientation(quadric_, GLU_OUTSIDE);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_COLOR_MATERIAL);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);

    glColor4f(1.0f, 1.0f, 1.0f, 0.97f);
    if (t.inner) t.inner->bind();
    gluCylinder(quadric_, radius_, 0.0, radius_ * 3.75f * stretch, kSlices, kStacks);

    glColor4f(1.0f, 1.0f, 1.0f, 0.7f);
    if (t.outer) t.outer->bind();
    gluCylinder(quadric_, radius_, 0.0, radius_ * 6.0f * stretch, kSlices, kStacks);

    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();
    checkGLError(__LINE__, "Thruster");
}
