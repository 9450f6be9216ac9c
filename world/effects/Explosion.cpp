/*
 * Runs a blast as a billboard that steps through nineteen frame textures by elapsed time, plus a
 * local light registered with the light manager for its life. update ends the object after
 * LIFETIME ms, and draw picks the frame from the same clock. A static maker, installed during
 * static initialisation, builds these explosions for missile hits.
 */
#include "world/effects/Explosion.h"

#include <GL/glew.h>

#include <cstdio>
#include <cstring>

#include "core/GLError.h"
#include "graphics/LightManager.h"
#include "graphics/TextureFactory.h"
#include "world/effects/Billboard.h"
#include "world/effects/EffectTime.h"

namespace {

void loadFrames(std::vector<Texture*>& frames) {
    char name[32];
    for (int i = 0; i < Explosion::FRAME_COUNT; ++i) {
        std::snprintf(name, sizeof name, "explosion%d.png", i);
        frames.push_back(loadAlphaTexture(name));
    }
}

}  // namespace

// The light is registered first and removed in the destructor. The billboard's axis is the
// viewer's up at creation, and since facing the camera is off, it is not turned later.
Explosion::Explosion(float x, float y, float z, float size)
    : Object3d(nullptr), origin(x, y, z), startTime(Timer::now()) {
    LightManager::getInstance().addLocalLight(&light);
    loadFrames(frames);
    billboard = std::make_unique<WorldOrientedBillboard>(frames.back(), size, size);
    Vec3 up, right;
    viewerAxes(up, right);
    billboard->setAxis(up.x, up.y, up.z);
    billboard->setFaceCamera(false);
    billboard->setPosition(origin);
}

Explosion::~Explosion() { LightManager::getInstance().removeLocalLight(&light); }

bool Explosion::isA(const char* className) {
    if (std::strcmp(className, "Explosion") == 0) return true;
    return Object3d::isA(className);
}

int Explosion::isKind(int mask) { return mask & 0x201; }

void Explosion::update() {
    if (msSince(startTime) >= lifetime) kill();
    light.setDiffuse(lightColour);
    light.setPosition(origin.x, origin.y, origin.z);
}

int Explosion::frameAt(int t) {
    // Truncated toward zero: the first fourteenth of a second shows frame 0.
    int frame = static_cast<int>(static_cast<float>(t) / 1000.0f * 14.0f - 1.0f);
    // t = 500 gives 7 - 1 = 6. At t = 0 the value is -1 and nothing shows. From t = 1429 it
    // reaches 19, past the last frame, so the picture is gone long before the 6000 ms lifetime
    // ends.
    if (frame < 0 || frame >= FRAME_COUNT) return -1;
    return frame;
}

int Explosion::currentFrame() const { return frameAt(msSince(startTime)); }

void Explosion::draw() {
    glDisable(GL_LIGHTING);
    int frame = currentFrame();
    if (frame >= 0) {
        glEnable(GL_BLEND);
        billboard->setTexture(frames[static_cast<size_t>(frame)]);
        billboard->draw();
        glDisable(GL_BLEND);
    }
    checkGLError(__LINE__, "Explosion");
}

void Explosion::releaseTextures() {}

void Explosion::loadTextures() {
    std::vector<Texture*> frames;
    loadFrames(frames);
}

namespace {

class HitExplosions : public ExplosionMaker {
public:
    Object3d* makeExplosion(const Vec3& p, float size) override { return new Explosion(p.x, p.y, p.z, size); }
};

HitExplosions hitExplosions;

// Only stores a pointer: nothing here can fail before main.
const bool makerInstalled = (ExplosionMaker::install(&hitExplosions), true);

}  // namespace

ExplosionMaker* Explosion::maker() { return &hitExplosions; }
