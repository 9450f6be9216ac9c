/*
 * Drives one decoy's life and look. The constructor loads the seven flare textures once into a
 * static store shared by all decoys and fixes the end time; update kills the decoy once past it.
 * draw maps elapsed time to one of 32 steps, the step to a texture through kStepTexture, and draws
 * that texture on ten viewer-facing quads scattered around the position. releaseTextures only
 * clears the loaded flag, so the next loadTextures fetches all seven textures again.
 */
#include "world/weapons/Decoy.h"

#include <GL/glew.h>

#include <cstdio>

#include "core/GLError.h"
#include "graphics/Texture.h"
#include "graphics/TextureFactory.h"
#include "world/effects/EffectTime.h"

namespace {

constexpr int kFlareTextures = 7;

struct Flares {
    Texture* textures[kFlareTextures] = {};
    bool loaded = false;
};

Flares& flares() {
    static Flares f;
    return f;
}

// Each entry is an index into the seven flare textures, one per animation step.
const int kStepTexture[Decoy::STEPS] = {6, 5, 4, 3, 2, 1, 0, 1, 2, 1, 0, 1, 2, 1, 0, 1,
                                        2, 1, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6};

}  // namespace

Decoy::Decoy() : Object3d(nullptr) {
    loadTextures();
    startTime = Timer::now();
    endTime = startTime + static_cast<uint32_t>(lifetime);
}

Decoy::~Decoy() = default;

int Decoy::isKind(int mask) { return mask & 0x201; }

void Decoy::update() {
    // Unsigned difference: right across a wrap of the clock.
    if (static_cast<int32_t>(Timer::now() - endTime) > 0) kill();
}

int Decoy::currentStep() const {
    int t = msSince(startTime);
    // For example, 1333 ms of a 2666 ms life gives 0.5 * 32 = 16; the clamps hold any time outside
    // the life to steps 0 and 31.
    int step = static_cast<int>(static_cast<float>(t) / static_cast<float>(lifetime) * STEPS);
    if (step > STEPS - 1) step = STEPS - 1;
    if (step < 0) step = 0;
    return step;
}

int Decoy::textureIndex(int step) {
    if (step < 0) step = 0;
    if (step > STEPS - 1) step = STEPS - 1;
    // The clamps let any step value index the table without reading past it.
    return kStepTexture[step];
}

void Decoy::draw() {
    const Vec3 p = getPosition();
    const float h = 2.5f;
    Vec3 u, r;
    viewerAxes(u, r);
    const Vec3 offsets[10] = {Vec3(),
                              u * 5.0f + r * 13.0f,
                              u * -3.0f + r * 5.0f,
                              u * 7.0f - r * 4.0f,
                              u * -9.0f - r * 4.4f,
                              u * 12.0f - r * 14.0f,
                              u * 7.0f - r * 4.0f,
                              u * -9.0f - r * 12.9f,
                              u * -9.0f + r * 16.4f,
                              u * -14.0f - r * 10.4f};
    glColor3f(1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glDisable(GL_LIGHTING);
    Texture* texture = flares().textures[textureIndex(currentStep())];
    // A null texture entry skips the bind, and the quads are drawn with whatever texture is
    // already bound.
    if (texture) texture->bind();
    // Corners of a 5 by 5 square centred on the decoy, in the plane of the viewer's up and right,
    // so every copy faces the camera.
    const Vec3 a = p - u * h - r * h;
    const Vec3 b = p + u * h - r * h;
    const Vec3 c = p + u * h + r * h;
    const Vec3 d = p - u * h + r * h;
    for (const Vec3& e : offsets) {
        glPushMatrix();
        // The first offset is zero, so one flare sits on the decoy and nine are shifted around it.
        glTranslatef(e.x, e.y, e.z);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex3f(a.x, a.y, a.z);
        glTexCoord2f(1, 0);
        glVertex3f(b.x, b.y, b.z);
        glTexCoord2f(1, 1);
        glVertex3f(c.x, c.y, c.z);
        glTexCoord2f(0, 1);
        glVertex3f(d.x, d.y, d.z);
        glEnd();
        glPopMatrix();
    }
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    // The decoy leaves texturing and blending off and lighting on, whatever the state was before.
    glEnable(GL_LIGHTING);
    checkGLError(__LINE__, "Decoy");
}

void Decoy::releaseTextures() { flares().loaded = false; }

void Decoy::loadTextures() {
    Flares& f = flares();
    if (f.loaded) return;
    char name[32];
    for (int i = 0; i < kFlareTextures; ++i) {
        std::snprintf(name, sizeof name, "decoy%d.png", i);
        f.textures[i] = loadAlphaTexture(name);
    }
    f.loaded = true;
}
