#pragma once

#include <functional>

#include "core/Vec3.h"
#include "world/Object3d.h"

class Mesh;
class World;

// A motionless rock of an asteroid field. It answers only to "Asteroid".
class Asteroid : public Object3d {
public:
    static constexpr float MASS = 2e8f;

    Asteroid(Mesh* mesh, float x, float y, float z);
    ~Asteroid() override = default;

    bool isA(const char* className) override;
    int isKind(int mask) override { return mask & 0x41; }
    // Asteroids never move.
    void update() override {}

    float getMass() const { return MASS; }
};

// Builds a field of 512 asteroids on a jittered 8 x 8 x 8 grid of 1500-unit
// cells around a centre and gives them to the World.
class AsteroidField {
public:
    AsteroidField() = default;
    virtual ~AsteroidField() = default;

    // Loads the two asteroid meshes and fills the World's asteroid list.
    void populate(Vec3 centre);

    // The layout alone: place (position, mesh number 0 or 1) for each cell,
    // for rocks of the given radius, drawing every chance from gameRand.
    static void layOut(Vec3 centre, float radius, const std::function<void(Vec3, int)>& place);

    // A value between a and b: u a + (1 - u) b for u = gameRand / 32767.
    static float randomBetween(float a, float b);

private:
    Mesh* meshes_[2] = {nullptr, nullptr};
};
