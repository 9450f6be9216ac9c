#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Vec3.h"

class WorldOrientedBillboard;

// The four ranges a particle system picks from, each a pair (first, second).
struct ParticleRanges {
    float spread[2] = {0.0f, 0.0f};       // scale of the spread vectors
    float size[2] = {0.0f, 0.0f};         // particle width and height
    uint32_t lifetime[2] = {0u, 0u};      // milliseconds
    uint32_t interval[2] = {0u, 0u};      // milliseconds between emissions
};

// A smoke or fire emitter: it emits at most one particle per update, lets
// particles expire on the frame clock, and draws them back to front as
// camera-facing quads through one billboard.
class ParticleSystem {
public:
    struct Particle {
        Vec3 position;
        uint32_t expiry;  // frame-clock milliseconds
        float size;
    };

    // The texture's own alpha shapes each particle; a missing file throws
    // FileNotFoundException.
    explicit ParticleSystem(const std::string& textureFile);
    ~ParticleSystem();
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    void setPosition(float x, float y, float z) { origin = Vec3(x, y, z); }
    // The second and third vectors spread new particles; the second is also
    // the particles' up direction on screen.
    void setVectors(Vec3 first, Vec3 second, Vec3 third);
    void setRanges(const ParticleRanges& r) { ranges = r; }

    // Once per frame at Timer::now: when now is past the next emission time,
    // one particle is emitted; then every particle whose expiry is not later
    // than now is removed, the others keeping their order.
    void update();
    // Farthest from the current camera first.
    void draw();

    const std::vector<Particle>& getParticles() const { return particles; }
    uint32_t getNextEmission() const { return nextEmission; }
    WorldOrientedBillboard* getBillboard() const { return billboard.get(); }

private:
    Vec3 origin;
    Vec3 vectors[3];
    ParticleRanges ranges;
    std::vector<Particle> particles;
    std::unique_ptr<WorldOrientedBillboard> billboard;
    uint32_t nextEmission = 0;
};
