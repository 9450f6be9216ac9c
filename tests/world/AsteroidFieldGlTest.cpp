// An asteroid field made from its two mesh files and given to the World.

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "core/GameRandom.h"
#include "graphics/Mesh.h"
#include "graphics/MeshBinFormat.h"
#include "graphics/TextureFactory.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/support/GlTest.h"
#include "tests/support/TestSupport.h"
#include "world/Asteroid.h"
#include "world/World.h"

namespace {

// A one-triangle mesh file of the given radius.
void writeRock(const std::string& path, float radius) {
    // Every corner lies within radius of the origin and the box is 2 * radius on each side, so
    // data.radius and data.size describe the same rock; in the other file's layout, 750 - radius
    // gives the jitter, so radius 750 gives none.
    MeshBinData data;
    data.radius = radius;
    data.size = Vec3(2 * radius, 2 * radius, 2 * radius);
    data.textures = {"rock.bmp"};
    data.faceCount = 1;
    MeshRecord face;
    face.count = 3;
    face.corners[0].position = Vec3(-radius, 0, 0);
    face.corners[1].position = Vec3(radius, 0, 0);
    face.corners[2].position = Vec3(0, radius, 0);
    data.records.push_back(face);
    // The unnamed ofstream is destroyed at the end of this statement, which flushes and closes it,
    // so the file is complete before populate reads it.
    std::ofstream(path, std::ios::binary) << encodeMeshBin(data);
}

class AsteroidFieldGl : public testsupport::GlTest {};

TEST_F(AsteroidFieldGl, PopulateFillsTheWorldWith512RocksOnTheGrid) {
    buildSqrtTables();
    testsupport::useTestSettings();
    testsupport::TempDir dir;
    testsupport::writeBmp(dir.file("rock.bmp"), 1, 1, {90, 90, 90});
    writeRock(dir.file("asteroid_g_01.mesh.bin"), 750.0f);  // mesh 0 decides the jitter: none
    writeRock(dir.file("asteroid_g_02.mesh.bin"), 300.0f);
    // For the rest of the test the working directory is dir, which holds rock.bmp and both mesh
    // files under the names just written.
    testsupport::ScopedWorkingDir cwd(dir.path());
    World* world = World::instance();
    // Clearing first makes the count of 512 measure this field alone.
    world->clear();
    seedGameRand(3);
    {
        // The field is destroyed before the checks, so what follows shows that the rocks stay in
        // the World after their field is gone.
        AsteroidField field;
        field.populate(Vec3(100, 0, 0));
    }
    ASSERT_EQ(world->asteroids().size(), 512u);
    std::set<float> xs;
    std::set<Mesh*> meshes;
    for (Object3d* a : world->asteroids()) {
        xs.insert(a->getPosition().x);
        meshes.insert(a->getMesh());
        EXPECT_TRUE(a->isA("Asteroid"));
    }
    // The 1500 grid runs from -6000 to 4500 and every value here is shifted by the centre's x of
    // 100: 8 columns, and 8 * 8 * 8 = 512 rocks.
    EXPECT_EQ(xs, (std::set<float>{-5900, -4400, -2900, -1400, 100, 1600, 3100, 4600}));
    // With seed 3, both files are chosen at least once.
    EXPECT_EQ(meshes.size(), 2u);
    world->clear();  // the rocks belong to the World
    EXPECT_TRUE(world->asteroids().empty());
    // Meshes and textures are freed so that later tests start without them.
    Mesh::deleteAll();
    freeAllTextures();
}

}  // namespace
