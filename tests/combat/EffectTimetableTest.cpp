/*
 * Checks the effects' timing and sizing functions without GL: explosion frames per ms, decoy step
 * to picture, jump hole phase factor and full scale, shock wave scale and alpha, and the
 * orientations and drift of Debris. Only the drift test drives the fake clock, and it stops the
 * clock before it ends.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/Constants.h"
#include "tests/combat/EffectFixtures.h"
#include "world/effects/Debris.h"
#include "world/weapons/Decoy.h"
#include "world/effects/Explosion.h"
#include "world/effects/JumpHole.h"
#include "world/effects/Shockwave.h"

namespace {

TEST(ExplosionTimetableTest, FramesRunAtFourteenASecond) {
    struct Case {
        int t;
        int frame;
    };
    // Frames run from 0 at 1 ms to 18 at 1428 ms; 0 ms, negative times and anything from 1429 ms
    // on give −1, no frame.
    const Case cases[] = {{0, -1},    {1, 0},     {50, 0},    {100, 0},  {143, 1},
                          {450, 5},   {1000, 13}, {1428, 18}, {1429, -1}, {1500, -1},
                          {5999, -1}, {-50, -1}};
    for (const Case& c : cases) EXPECT_EQ(Explosion::frameAt(c.t), c.frame) << c.t << " ms";
}

TEST(DecoyTimetableTest, StepsPickTheFlarePictures) {
    struct Case {
        int step;
        int texture;
    };
    // Steps 0, 30 and beyond pick picture 6, while steps 6 and 19 pick picture 0.
    const Case cases[] = {{0, 6}, {6, 0}, {16, 2}, {19, 0}, {29, 5}, {30, 6}, {31, 6}, {40, 6}};
    for (const Case& c : cases) EXPECT_EQ(Decoy::textureIndex(c.step), c.texture) << c.step;
}

TEST(JumpHoleTimetableTest, GrowsHoldsAndShrinks) {
    struct Case {
        int t;
        float factor;
    };
    // Linear growth over 1870 ms, a hold at 1 until 4270, then a linear shrink over 1840 ms: 5190
    // is halfway and 6109 leaves 1/1840.
    const Case cases[] = {{0, 0.0f},    {935, 0.5f},  {1870, 1.0f}, {1871, 1.0f}, {4269, 1.0f},
                          {4270, 1.0f}, {5190, 0.5f}, {6109, 1.0f / 1840.0f}, {6110, 0.0f}};
    for (const Case& c : cases) EXPECT_NEAR(JumpHole::phaseFactor(c.t), c.factor, 1e-6f) << c.t;
}

TEST(JumpHoleTimetableTest, FullScaleFitsTheTargetSize) {
    struct Case {
        Vec3 target;
        Vec3 mesh;
        Vec3 scale;
    };
    // Every listed case fits x and y as twice the larger of target x and y over the larger of mesh
    // x and y, and z as three times target z over mesh z; e.g. (30, 5, 2) on (2, 1, 4) gives 60/2
    // = 30 and 6/4 = 1.5.
    const Case cases[] = {
        {Vec3(10, 20, 5), Vec3(1, 1, 1), Vec3(40, 40, 15)},
        {Vec3(30, 5, 2), Vec3(2, 1, 4), Vec3(30, 30, 1.5f)},
        // A flat mesh: the axis without extent is left unscaled.
        {Vec3(10, 10, 10), Vec3(1, 1, 0), Vec3(20, 20, 1)},
        {Vec3(10, 10, 10), Vec3(0, 0, 0), Vec3(1, 1, 1)},
    };
    for (const Case& c : cases) {
        Vec3 s = JumpHole::fullScale(c.target, c.mesh);
        EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.z));
        EXPECT_FLOAT_EQ(s.x, c.scale.x);
        EXPECT_FLOAT_EQ(s.y, c.scale.y);
        EXPECT_FLOAT_EQ(s.z, c.scale.z);
    }
}

TEST(ShockwaveTimetableTest, WidensAndFades) {
    struct Case {
        int t;
        float growth;
        float duration;
        float scale;
        float alpha;
    };
    // Scale is growth × (1.5 + seconds), e.g. 0.5 × (1.5 + 6) = 3.75; alpha is 1 − t / (3000 ×
    // duration), held at 0 after that, e.g. 3000 ms at duration 2 gives 0.5.
    const Case cases[] = {
        {0, 1, 1, 1.5f, 1.0f},    {1500, 1, 1, 3.0f, 0.5f}, {3000, 1, 1, 4.5f, 0.0f},
        {4000, 1, 1, 5.5f, 0.0f}, {3000, 2, 2, 9.0f, 0.5f}, {6000, 0.5f, 2, 3.75f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Shockwave::scaleAt(c.t, c.growth), c.scale) << c.t;
        EXPECT_FLOAT_EQ(Shockwave::alphaAt(c.t, c.duration), c.alpha) << c.t;
    }
}

TEST(DebrisTest, NineOrientationsAndRowZeroOutside) {
    Debris piece(nullptr, 60.0f, 0, 0, 0);
    piece.setOrientation(4);
    Vec3 f4 = piece.getForward();
    EXPECT_FLOAT_EQ(f4.x, 0.806455f);
    piece.setOrientation(0);
    Vec3 f0 = piece.getForward();
    // Out-of-range numbers 9, 12 and −1 all give orientation 0's forward, even right after
    // orientation 4.
    for (int n : {9, 12, -1}) {
        piece.setOrientation(4);
        piece.setOrientation(n);
        EXPECT_EQ(piece.getForward(), f0) << n;
    }
    // Each orientation has a unit forward perpendicular to up, and right equals up × forward.
    for (int n = 0; n < Debris::ORIENTATIONS; ++n) {
        piece.setOrientation(n);
        Vec3 f = piece.getForward(), u = piece.getUp(), r = piece.getRight();
        EXPECT_NEAR(f.dot(f), 1.0f, 1e-4f) << n;
        EXPECT_NEAR(f.dot(u), 0.0f, 1e-4f) << n;
        Vec3 c = u.cross(f);
        EXPECT_NEAR(c.x, r.x, 1e-3f) << n;
        EXPECT_NEAR(c.y, r.y, 1e-3f) << n;
        EXPECT_NEAR(c.z, r.z, 1e-3f) << n;
    }
}

TEST(DebrisTest, DriftsByItsOwnMotionAndKeepsItsKind) {
    buildSqrtTables();
    // This plain TEST has no fixture, so it builds the tables and starts the fake clock itself.
    combattest::startClock();
    Debris piece(nullptr, 60.0f, 0, 0, 0);
    EXPECT_EQ(piece.isKind(0x800), 0x800);
    EXPECT_EQ(piece.isKind(0x200 | 0x2), 0);
    piece.setOrientation(2);
    Vec3 f = piece.getForward();
    combattest::clockAt(1000);
    combattest::clockAt(1000);  // the frame before the latest tick lasted one second
    piece.update();
    Vec3 p = piece.getPosition();
    // After one one-second frame the piece has moved 60, its second constructor argument, along
    // its forward from the origin.
    EXPECT_NEAR(p.x, 60.0f * f.x, 1e-3f);
    EXPECT_NEAR(p.y, 60.0f * f.y, 1e-3f);
    EXPECT_NEAR(p.z, 60.0f * f.z, 1e-3f);
    // A copy keeps the same forward.
    Debris copy(piece);
    EXPECT_EQ(copy.getForward(), f);
    combattest::stopClock();
}

}  // namespace
