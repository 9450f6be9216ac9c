#include "world/effects/ParticleSystem.h"

#include <algorithm>

#include "world/Camera.h"
#include "core/GameRandom.h"
#include "core/Timer.h"
#include "graphics/TextureFactory.h"
#include "world/effects/Billboard.h"

namespace {

// A fresh chance in [0, 1].
float chance() { return static_cast<float>(gameRand()) / static_cast<float>(GAME_RAND_MAX); }

float pick(const float (&pair)[2]) {
    const float r = chance();
    return pair[0] * r + pair[1] * (1.0f - r);
}

// A time stamp `now` plus a pick from a millisecond pair, truncated. Since
// now is whole, that is now plus the truncated pick: worked so, the stamp
// stays exact however long the game has run (in float it would lose whole
// milliseconds past 2^24 ms, under five hours) and wraps with the clock.
uint32_t later(uint32_t now, const uint32_t (&pair)[2]) {
    const double r = chance();
    const double offset = static_cast<double>(pair[0]) * r + static_cast<double>(pair[1]) * (1.0 - r);
    return now + static_cast<uint32_t>(offset);
}

}  // namespace

ParticleSystem::ParticleSystem(const std::string& textureFile)
    : billboard(std::make_unique<WorldOrientedBillboard>(loadAlphaTexture(textureFile), 4.0f, 4.0f)) {
    billboard->setFaceCamera(false);
}

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::setVectors(Vec3 first, Vec3 second, Vec3 third) {
    vectors[0] = first;
    vectors[1] = second;
    vectors[2] = third;
}

void ParticleSystem::update() {
    const uint32_t now = Timer::now();
    if (now > nextEmission) {
        nextEmission = later(now, ranges.interval);
        const float s1 = pick(ranges.spread);
        const float s2 = pick(ranges.spread);
        Particle p;
        p.position = origin + vectors[1] * s2 + vectors[2] * s1;
        p.expiry = later(now, ranges.lifetime);
        p.size = pick(ranges.size);
        particles.push_back(p);
    }
    std::erase_if(particles, [now](const Particle& p) { return p.expiry <= now; });
}

void ParticleSystem::draw() {
    if (particles.empty()) return;
    const Vec3 eye = Camera::getCurrent()->getPosition();
    std::sort(particles.begin(), particles.end(), [&eye](const Particle& a, const Particle& b) {
        return a.position.distanceSquared(eye) > b.position.distanceSquared(eye);
    });
    const Vec3& axis = vectors[1];
    for (const Particle& p : particles) {
        billboard->setPosition(p.position);
        billboard->setAxis(axis.x, axis.y, axis.z);
        billboard->setSize(p.size);
        billboard->draw();
    }
}
