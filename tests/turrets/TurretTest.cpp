/*
 * Checks turret geometry without OpenGL: where a mount at (0, 0, 5) on the barrel ends up and
 * which way it points after yaw and pitch, the base matrix and camera pose, the turning speed and
 * angle limits of jointed turrets, the cone of ball-socket turrets, and how copies start. Each
 * test builds turrets from the fixtures and turns them with yaw and pitch requests. The size of
 * each turn follows from the request, the turret velocity, the frame time and the angle factor.
 * refreshTurretMatrices, given the ship's place and frame, must run before any matrix or axis is
 * read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/MatrixStack.h"
#include "tests/turrets/TurretFixtures.h"
#include "world/ship/TurretMatrices.h"

namespace {

using namespace turrettest;

// With the ship at (100, 0, 0) facing +z, the resting muzzle of a turret at height 10 with its
// barrel 2 higher is (100, 12, 5).
const Vec3 kShipPlace(100, 0, 0);
const Vec3 kShipForward(0, 0, 1);
const Vec3 kShipUp(0, 1, 0);

// Where a mount at (0, 0, 5) in barrel coordinates fires from, and along
// which direction.
void muzzle(Turret& t, Vec3& from, Vec3& along) {
    float m[16];
    t.getWorldMatrix(m);
    from = Vec3(0, 0, 5).transform(m);
    Vec3 up, right;
    t.barrelAxes(along, up, right);
}

using TurretPlacementTest = TurretTestBase;

TEST_F(TurretPlacementTest, JointedAnglesMoveTheMuzzle) {
    struct Case {
        const char* name;
        float yaw;    // request at amount 1 or -1, far past the limit
        float pitch;
        Vec3 from;
        Vec3 along;
    };
    const Case cases[] = {
        {"rest", 0, 0, Vec3(100, 12, 5), Vec3(0, 0, 1)},
        {"yaw 90", 1, 0, Vec3(105, 12, 0), Vec3(1, 0, 0)},
        {"yaw -90", -1, 0, Vec3(95, 12, 0), Vec3(-1, 0, 0)},
        {"pitch -90", 0, -1, Vec3(100, 17, 0), Vec3(0, 1, 0)},
    };
    // One request turns 1 x 100 degrees a second x 2 s x angle factor 1 = 200 degrees, so each
    // turn stops at its 90 degree limit. Yaw 90 swings the muzzle from +z to +x, giving (105, 12,
    // 0); pitch -1 points it straight up, giving (100, 17, 0).
    scenetest::setFrameSeconds(2.0f);  // one request turns 200 degrees
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = makeJointed();
        if (c.yaw != 0) t->yaw(c.yaw);
        if (c.pitch != 0) t->pitch(c.pitch);
        refreshTurretMatrices(kShipPlace, kShipForward, kShipUp, {t.get()});
        EXPECT_TRUE(t->hasTransform());
        Vec3 from, along;
        muzzle(*t, from, along);
        expectNear(from, c.from);
        expectNear(along, c.along);
    }
}

TEST_F(TurretPlacementTest, BaseMatrixAndCameraPose) {
    auto t = makeJointed();
    // No matrices exist before the first refresh.
    EXPECT_FALSE(t->hasTransform());
    scenetest::setFrameSeconds(2.0f);
    t->yaw(1);
    refreshTurretMatrices(kShipPlace, kShipForward, kShipUp, {t.get()});
    float base[16];
    t->getTransform(base);
    // The base matrix holds the turret's place and the yaw, not the barrel.
    expectNear(Vec3(0, 0, 1).transform(base), Vec3(101, 10, 0));

    t->setWorldPosition(1, 2, 3);
    Vec3 f, u, r, eye;
    t->cameraPose(f, u, r, eye);
    expectNear(f, Vec3(1, 0, 0));
    expectNear(u, Vec3(0, 1, 0));
    expectNear(r, Vec3(0, 0, -1));
    // The eye is the world position set after the refresh, not a point taken from the matrices.
    expectNear(eye, Vec3(1, 2, 3));
}

TEST_F(TurretPlacementTest, BallSocketAtRestFiresLikeTheJointedOne) {
    auto t = makeBallSocket();
    refreshTurretMatrices(kShipPlace, kShipForward, kShipUp, {t.get()});
    Vec3 from, along;
    muzzle(*t, from, along);
    expectNear(from, Vec3(100, 12, 5));
    expectNear(along, Vec3(0, 0, 1));
}

TEST_F(TurretPlacementTest, CameraAxesAreUnitVectorsOnAnyShip) {
    // A tilted ship frame that is not of unit length.
    auto t = makeJointed();
    t->yaw(0.3f);
    t->pitch(-0.7f);
    // The forward (3, 4, 12) has length 13 and the up (0, 6, -2) is not unit either, yet the
    // camera axes must come out unit and at right angles.
    refreshTurretMatrices(Vec3(-3e4f, 512, 7), Vec3(3, 4, 12), Vec3(0, 6, -2), {t.get()});
    Vec3 f, u, r, eye;
    t->cameraPose(f, u, r, eye);
    for (const Vec3& v : {f, u, r}) EXPECT_NEAR(std::sqrt(v.dot(v)), 1.0f, 1e-3f);
    EXPECT_NEAR(f.dot(u), 0.0f, 1e-4f);
    EXPECT_NEAR(f.dot(r), 0.0f, 1e-4f);
}

TEST_F(TurretPlacementTest, EveryTurretOfTheShipGetsItsOwnMatrices) {
    auto a = makeJointed();
    auto b = makeBallSocket();
    // Moving the second turret to height -10 puts its muzzle at -10 + 2 = -8; each turret keeps
    // its own matrices.
    b->setPosition(0, -10, 0);
    refreshTurretMatrices(kShipPlace, kShipForward, kShipUp, {a.get(), b.get()});
    Vec3 fromA, fromB, along;
    muzzle(*a, fromA, along);
    muzzle(*b, fromB, along);
    expectNear(fromA, Vec3(100, 12, 5));
    expectNear(fromB, Vec3(100, -8, 5));
}

using JointedTurretTest = TurretTestBase;

TEST_F(JointedTurretTest, OneSecondOfYawTurnsTheTurretVelocity) {
    angleFactor = 0.5f;
    auto t = makeJointed({}, Vec3(170, 170, 45));
    // Each call turns 1 x 100 x 0.02 s x 0.5 = 1 degree, so 50 calls give 50 degrees and the last
    // step is 1; the 170 degree limits never stop it.
    for (int frame = 0; frame < 50; ++frame) t->yaw(1);  // 50 frames of 20 ms
    EXPECT_NEAR(t->getYawAngle(), 50.0f, 1e-3f);
    EXPECT_NEAR(t->getLastStep(), 1.0f, 1e-5f);
    for (int frame = 0; frame < 50; ++frame) t->yaw(-1);
    EXPECT_NEAR(t->getYawAngle(), 0.0f, 1e-3f);
}

TEST_F(JointedTurretTest, AnglesStayWithinTheirLimits) {
    struct Case {
        const char* name;
        bool yaw;
        float amount;
        float expected;
    };
    // Limits: 30 to the right, 20 to the left, 45 of pitch.
    const Case cases[] = {
        {"yaw right", true, 1, 30},
        {"yaw left", true, -1, -20},
        {"pitch up from rest", false, 1, 0},
        {"pitch down", false, -1, -45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = makeJointed({}, Vec3(30, 20, 45));
        // Each frame asks for 2 degrees (1 x 100 x 0.02 x 1), so 100 frames ask for 200 degrees,
        // far past every limit. Pitching up from rest stays at 0 here, and the axis not turned
        // stays at 0.
        for (int frame = 0; frame < 100; ++frame) {
            c.yaw ? t->yaw(c.amount) : t->pitch(c.amount);
        }
        EXPECT_FLOAT_EQ(c.yaw ? t->getYawAngle() : t->getPitchAngle(), c.expected);
        EXPECT_FLOAT_EQ(c.yaw ? t->getPitchAngle() : t->getYawAngle(), 0.0f);
    }
}

using BallSocketTurretTest = TurretTestBase;

// Angle in degrees between two unit vectors.
float degreesBetween(const Vec3& a, const Vec3& b) {
    float d = a.dot(b);
    // Rounding can push the dot product of unit vectors slightly past ±1, where acos would give
    // NaN.
    d = d > 1 ? 1 : (d < -1 ? -1 : d);
    return std::acos(d) * 180.0f / 3.14159265f;
}

TEST_F(BallSocketTurretTest, RequestsTurnTheBarrelAndNeverLeaveTheCone) {
    struct Case {
        const char* name;
        float yaw;
        float pitch;
    };
    const Case cases[] = {
        {"yaw right", 1, 0},
        {"yaw left", -1, 0},
        {"pitch up", 0, 1},
        {"pitch down", 0, -1},
        {"diagonal", 0.7f, -0.4f},
    };
    // 400 x 0.02 = 8 degrees a frame; the first frame must turn more than 4.
    const float step = 400.0f * 0.02f;  // the barrel's rate over one frame
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = makeBallSocket({}, 60);
        refreshTurretMatrices(kShipPlace, kShipForward, kShipUp, {t.get()});
        Vec3 rest, up, right;
        t->barrelAxes(rest, up, right);

        float last = 0.0f;
        for (int frame = 0; frame < 500; ++frame) {  // ten seconds
            if (c.yaw != 0) t->yaw(c.yaw);
            if (c.pitch != 0) t->pitch(c.pitch);
            refreshTurretMatrices(kShipPlace, kShipForward, kShipUp, {t.get()});
            Vec3 along;
            t->barrelAxes(along, up, right);
            last = degreesBetween(along, rest);
            if (frame == 0) {
                EXPECT_GT(last, 0.5f * step) << "the first request turns the barrel";
            }
            // A 60 degree cone lets the barrel stray at most 30 degrees from rest.
            ASSERT_LE(last, 30.001f) << "frame " << frame;
            // The barrel frame stays orthonormal.
            Object3d* b = t->getBarrel();
            ASSERT_NEAR(b->getForward().dot(b->getUp()), 0.0f, 1e-4f);
            ASSERT_NEAR(b->getForward().dot(b->getForward()), 1.0f, 1e-3f);
        }
        // After 500 frames the barrel sits within one step of the cone's edge, at 22 degrees or
        // more.
        EXPECT_GE(last, 30.0f - step);
    }
}

TEST_F(BallSocketTurretTest, YawAndPitchTurnDifferentWays) {
    auto t = makeBallSocket({}, 60);
    t->yaw(1);
    refreshTurretMatrices(kShipPlace, kShipForward, kShipUp, {t.get()});
    Vec3 f, u, r;
    t->barrelAxes(f, u, r);
    // Yaw turns the barrel sideways only, pitch only up or down, each from rest on a ship facing
    // +z.
    EXPECT_NEAR(f.y, 0.0f, 1e-4f);  // sideways only
    EXPECT_GT(std::fabs(f.x), 0.1f);

    auto p = makeBallSocket({}, 60);
    p->pitch(1);
    refreshTurretMatrices(kShipPlace, kShipForward, kShipUp, {p.get()});
    p->barrelAxes(f, u, r);
    EXPECT_NEAR(f.x, 0.0f, 1e-4f);  // up or down only
    EXPECT_GT(std::fabs(f.y), 0.1f);
}

TEST_F(BallSocketTurretTest, AClosedConeRefusesEveryTurn) {
    // A cone of 0 leaves the barrel no room, so neither request turns it.
    auto t = makeBallSocket({}, 0);
    t->yaw(1);
    t->pitch(-1);
    EXPECT_FLOAT_EQ(t->angleFromRest(), 0.0f);
}

using TurretCopyTest = TurretTestBase;

TEST_F(TurretCopyTest, ACopyStartsAtRestWithABarrelOfItsOwn) {
    auto jointed = makeJointed();
    auto ball = makeBallSocket();
    // At 0.1 s a frame, one request turns 10 degrees.
    scenetest::setFrameSeconds(0.1f);
    jointed->yaw(1);
    jointed->pitch(-1);
    ball->yaw(1);
    refreshTurretMatrices(kShipPlace, kShipForward, kShipUp, {jointed.get(), ball.get()});

    auto jointedCopy = std::make_unique<TurretJointed>(*jointed);
    auto ballCopy = std::make_unique<TurretBallSocket>(*ball);
    // A copy builds a barrel of its own, starts with no matrices and zero angles, and keeps the
    // cockpit direction, the cone and the class.
    EXPECT_NE(jointedCopy->getBarrel(), jointed->getBarrel());
    EXPECT_FALSE(jointedCopy->hasTransform());
    EXPECT_EQ(jointedCopy->getYawAngle(), 0.0f);
    EXPECT_EQ(jointedCopy->getPitchAngle(), 0.0f);
    EXPECT_EQ(jointedCopy->getCockpitDirection(), 1);
    EXPECT_TRUE(ballCopy->isA("TurretBallSocket"));
    EXPECT_FLOAT_EQ(ballCopy->angleFromRest(), 0.0f);
    EXPECT_FLOAT_EQ(ballCopy->getCone(), 60.0f);

    jointed.reset();
    ball.reset();
    // The copies still work after their sources are gone and, starting at rest, fire from the
    // resting muzzle (100, 12, 5).
    refreshTurretMatrices(kShipPlace, kShipForward, kShipUp, {jointedCopy.get(), ballCopy.get()});
    Vec3 from, along;
    muzzle(*jointedCopy, from, along);
    expectNear(from, Vec3(100, 12, 5));
    muzzle(*ballCopy, from, along);
    expectNear(from, Vec3(100, 12, 5));
}

TEST(TurretKindTest, KindsAndNames) {
    auto t = makeJointed();
    auto b = makeBallSocket();
    // isKind returns the asked bits the turret has: each of 0x100 and 0x80 comes back whole, the
    // other mix gives 0.
    EXPECT_EQ(t->isKind(0x100), 0x100);
    EXPECT_EQ(t->isKind(0x80), 0x80);
    EXPECT_EQ(t->isKind(0x2 | 0x10 | 0x20 | 0x200), 0);
    // isA accepts the turret's own class and each class above it up to Object3d, but not the other
    // turret kind.
    EXPECT_TRUE(t->isA("TurretJointed"));
    EXPECT_TRUE(t->isA("Turret"));
    EXPECT_TRUE(t->isA("Component"));
    EXPECT_TRUE(t->isA("Object3d"));
    EXPECT_FALSE(t->isA("TurretBallSocket"));
    EXPECT_FALSE(b->isA("TurretJointed"));
    EXPECT_EQ(t->getName(), "gun turret");
}

}  // namespace
