/*
 * Builds motionless asteroids and lays a field of them out on a jittered grid. layOut draws every
 * random value from gameRand in a fixed order and hands each position to a callback. populate
 * loads the two meshes and adds the rocks to the World.
 */
#include "world/Asteroid.h"

#include <cstring>

#include "core/GameRandom.h"
#include "graphics/Mesh.h"
#include "world/World.h"

Asteroid::Asteroid(Mesh* mesh, float x, float y, float z) : Object3d(mesh) {
    setPosition(x, y, z);
}

bool Asteroid::isA(const char* className) { return std::strcmp(className, "Asteroid") == 0; }

float AsteroidField::randomBetween(float a, float b) {
    // u = 0 gives b and u = 1 gives a; with a = -10, b = 10 and u = 0.25 the result is 5.
    const float u = static_cast<float>(gameRand()) / 32767.0f;
    return u * a + (1.0f - u) * b;
}

void AsteroidField::layOut(Vec3 centre, float radius,
                           const std::function<void(Vec3, int)>& place) {
    const float cell = 1500.0f;
    // Each rock's centre stays within half a cell minus its radius of the cell centre, so it never
    // crosses into a neighbouring cell.
    const float bound = 750.0f - radius;
    // Indices -4 to 3 give 8 cells per axis, with cell corners from -6000 to 4500 around the
    // centre.
    for (int i = -4; i <= 3; ++i) {
        for (int j = -4; j <= 3; ++j) {
            for (int k = -4; k <= 3; ++k) {
                // The order of draws (x, y, z, then the mesh) fixes the layout for a given random
                // seed.
                const float jx = randomBetween(-bound, bound);
                const float jy = randomBetween(-bound, bound);
                const float jz = randomBetween(-bound, bound);
                const Vec3 p = Vec3(float(i) * cell + jx, float(j) * cell + jy,
                                    float(k) * cell + jz) + centre;
                place(p, gameRand() % 2);
            }
        }
    }
}

void AsteroidField::populate(Vec3 centre) {
    // The meshes stay with the mesh registry until the mission ends.
    meshes_[0] = new Mesh("asteroid_g_01.mesh.bin", false);
    meshes_[1] = new Mesh("asteroid_g_02.mesh.bin", false);
    World* world = World::instance();
    // Mesh 0's radius bounds the jitter for rocks of both meshes.
    layOut(centre, meshes_[0]->getRadius(), [&](Vec3 p, int mesh) {
        world->addAsteroid(new Asteroid(meshes_[mesh], p.x, p.y, p.z));
    });
}
