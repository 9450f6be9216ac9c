// Asteroids and the layout of an asteroid field.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/GameRandom.h"
#include "world/Asteroid.h"

namespace {

TEST(AsteroidTest, KindsNamesAndStillness) {
    buildSqrtTables();
    // No mesh and a position of (1, 2, 3); the position is the value the update check below
    // compares against.
    Asteroid rock(nullptr, 1, 2, 3);
    EXPECT_TRUE(rock.isA("Asteroid"));
    // isA matches this exact name, not the base name.
    EXPECT_FALSE(rock.isA("Object3d"));
    EXPECT_EQ(rock.isKind(0x1), 0x1);
    EXPECT_EQ(rock.isKind(0x40), 0x40);
    // isKind returns the mask ANDed with the rock's kind bits: 0xFFFF & 0x41 = 0x41.
    EXPECT_EQ(rock.isKind(0xFFFF), 0x41);
    EXPECT_FLOAT_EQ(rock.getMass(), 2e8f);
    rock.setSpeedRaw(100.0f);
    // A speed is set, yet the position does not change: the asteroid never moves.
    rock.update();
    EXPECT_EQ(rock.getPosition(), Vec3(1, 2, 3));
}

struct Placed {
    Vec3 p;
    int mesh;
};

std::vector<Placed> layOut(Vec3 centre, float radius) {
    std::vector<Placed> out;
    // layOut reports each rock through the callback as a position and a mesh index; the wrapper
    // keeps them in call order.
    AsteroidField::layOut(centre, radius, [&](Vec3 p, int mesh) { out.push_back({p, mesh}); });
    return out;
}

TEST(AsteroidFieldTest, RadiusOf750SitsOnTheGrid) {
    seedGameRand(5);
    auto rocks = layOut(Vec3(), 750.0f);
    ASSERT_EQ(rocks.size(), 512u);
    std::set<float> xs;
    for (const Placed& r : rocks) {
        xs.insert(r.p.x);
        // At radius 750 there is no jitter, so every y lies exactly on a multiple of 1500.
        EXPECT_EQ(std::fmod(r.p.y, 1500.0f), 0.0f);
    }
    // Eight grid lines per axis from -6000 in steps of 1500 give 8^3 = 512 rocks.
    EXPECT_EQ(xs, (std::set<float>{-6000, -4500, -3000, -1500, 0, 1500, 3000, 4500}));
    EXPECT_EQ(rocks.front().p, Vec3(-6000, -6000, -6000));
    EXPECT_EQ(rocks[1].p, Vec3(-6000, -6000, -4500));  // k runs innermost
}

TEST(AsteroidFieldTest, DrawsJitterThenMeshFromTheGameRandom) {
    // Jitter of 750 - 250 = 500: u = 0 gives +500, u = 1 gives -500.
    scriptGameRand({0, 32767, 0, 3});
    // The draws are used in the order x, y and z jitter, then mesh: 0, 32767 and 0 give +500, -500
    // and +500, and 3 selects mesh 1.
    auto rocks = layOut(Vec3(10, 20, 30), 250.0f);
    EXPECT_EQ(rocks[0].p, Vec3(-6000 + 500 + 10, -6000 - 500 + 20, -6000 + 500 + 30));
    EXPECT_EQ(rocks[0].mesh, 1);
    seedGameRand(99);
    for (const Placed& r : layOut(Vec3(), 900.0f)) {  // a larger rock: the bound changes sign
        // For radius 900 the jitter bound is 750 - 900 = -150, so each x stays within 150 of the
        // nearest grid line.
        const float gx = std::round(r.p.x / 1500.0f) * 1500.0f;
        EXPECT_LE(std::fabs(r.p.x - gx), 150.0f);
        EXPECT_TRUE(r.mesh == 0 || r.mesh == 1);
    }
}

// layOut draws only from the game random, so the same seed reproduces every position and mesh
// index.
TEST(AsteroidFieldTest, SameSeedSameField) {
    seedGameRand(42);
    auto a = layOut(Vec3(), 300.0f);
    seedGameRand(42);
    auto b = layOut(Vec3(), 300.0f);
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].p, b[i].p);
        EXPECT_EQ(a[i].mesh, b[i].mesh);
    }
}

}  // namespace
