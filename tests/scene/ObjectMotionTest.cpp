/*
 * Checks how Object3d moves and turns: speed stepping toward a desired speed, the throttle and
 * range limits, rotation rates that build up by an angular acceleration, turnToward, and the
 * orientation frame with the model matrix built from it. The fixture builds the sqrt tables, sets
 * the global angleFactor to 1 and fakes a one-second frame. Each update then applies exactly one
 * second of speed and rate, so per-second values read as per-update steps. TearDown puts back both
 * angleFactor and the clock. As used here, the constructor takes a mesh, a maximum speed, three
 * rate maxima (the second caps pitch, the third caps yaw), an acceleration and an angular
 * acceleration.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tests/scene/FrameClock.h"
#include "world/Object3d.h"

namespace {

using scenetest::setFrameSeconds;

constexpr float kPi = 3.1415925f;

class ObjectMotionTest : public ::testing::Test {
protected:
    void SetUp() override {
        buildSqrtTables();
        savedAngleFactor_ = angleFactor;
        angleFactor = 1.0f;
        setFrameSeconds(1.0f);
    }
    void TearDown() override {
        angleFactor = savedAngleFactor_;
        scenetest::restoreClock();
    }

private:
    float savedAngleFactor_ = 0.0f;
};

// Counts the calls of the virtual kill.
class CountingObject : public Object3d {
public:
    // With zero acceleration, the speed stays at the maximum it starts with, and the object moves
    // that far on every update.
    CountingObject(float maxSpeed) : Object3d(nullptr, maxSpeed, 30, 30, 30, 0, 0) {}
    void kill() override {
        ++kills;
        Object3d::kill();
    }
    int kills = 0;
};

void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST_F(ObjectMotionTest, SpeedApproachesTheDesiredSpeed) {
    Object3d o(nullptr, 10, 30, 30, 30, 5, 0);
    o.setThrottle(0.0f);
    EXPECT_FLOAT_EQ(o.getSpeed(), 10.0f);
    // Throttle 0 asks for speed 0. Acceleration 5 over one second steps the speed from 10 down to
    // 5, and the position advances by the new speed, so 5 along +z.
    o.update();
    EXPECT_FLOAT_EQ(o.getSpeed(), 5.0f);
    expectNear(o.getPosition(), Vec3(0, 0, 5));
    o.update();
    EXPECT_FLOAT_EQ(o.getSpeed(), 0.0f);
    expectNear(o.getPosition(), Vec3(0, 0, 5));
    // Up again, held at the maximum.
    o.setSpeedRaw(8.0f);
    o.setDesiredToMax();
    // From the raw 8, an acceleration of 5 would give 13, but the step stops at the maximum of 10.
    o.update();
    EXPECT_FLOAT_EQ(o.getSpeed(), 10.0f);
}

TEST_F(ObjectMotionTest, InstantSpeedTakesTheMaximum) {
    Object3d o(nullptr, 10, 30, 30, 30, 1, 0);
    o.setThrottle(0.0f);
    o.setSpeedRaw(0.0f);
    o.setInstantSpeed(true);
    o.update();
    // The maximum is taken even though the throttle asks for 0.
    EXPECT_FLOAT_EQ(o.getSpeed(), 10.0f);
}

TEST_F(ObjectMotionTest, ThrottleStepsAndLimits) {
    Object3d o(nullptr, 60, 30, 30, 30, 1, 0);  // step 10
    o.setThrottle(55.0f / 60.0f);
    // Throttle 55/60 gives a desired speed of 55; one step up would be 65, which is held at 60.
    // Likewise, 4 minus a step of 10 is held at 0.
    o.throttleUp();
    EXPECT_FLOAT_EQ(o.getDesiredSpeed(), 60.0f);
    o.setThrottle(4.0f / 60.0f);
    o.throttleDown();
    EXPECT_FLOAT_EQ(o.getDesiredSpeed(), 0.0f);
    o.setSpeed(100.0f);
    EXPECT_FLOAT_EQ(o.getSpeed(), 60.0f);
    o.setSpeed(-1.0f);
    EXPECT_FLOAT_EQ(o.getSpeed(), 0.0f);
    o.setSpeedRaw(100.0f);
    EXPECT_FLOAT_EQ(o.getSpeed(), 100.0f);
    o.steerToward(0, 0, 1, 0.5f);  // wants speed 1, raised to half the maximum
    EXPECT_FLOAT_EQ(o.getDesiredSpeed(), 30.0f);
}

TEST_F(ObjectMotionTest, RangeLimitKillsOnlyPastTheRange) {
    struct Case {
        float speed;
        int frames;
        int kills;
        int killedInFrame;
    } cases[] = {{60, 2, 1, 2}, {50, 2, 0, 0}, {50, 3, 1, 3}};
    // The range is 100. At 60 per update the distance is 120 after frame 2, which is past the
    // range. At 50 it is exactly 100 after frame 2, which is not past, and 150 after frame 3.
    for (const auto& c : cases) {
        CountingObject o(c.speed);
        o.setRange(100.0f);
        int killedIn = 0;
        for (int f = 1; f <= c.frames; ++f) {
            o.update();
            if (o.kills > 0 && killedIn == 0) killedIn = f;
        }
        EXPECT_EQ(o.kills, c.kills) << c.speed;
        EXPECT_EQ(killedIn, c.killedInFrame) << c.speed;
    }
    CountingObject unlimited(60);
    for (int f = 0; f < 5; ++f) unlimited.update();
    EXPECT_EQ(unlimited.kills, 0);
}

TEST_F(ObjectMotionTest, InstantYawTurnsTowardRightAndStops) {
    Object3d o(nullptr, 0, 10, 10, 30, 0, Object3d::INSTANT);
    // With a yaw maximum of 30 and INSTANT acceleration, the command turns forward 30 degrees
    // toward +x in one second.
    o.yawPositive();
    o.update();
    EXPECT_FLOAT_EQ(o.getYaw(), 30.0f);
    expectNear(o.getForward(), Vec3(std::sin(30 * kPi / 180), 0, std::cos(30 * kPi / 180)));
    EXPECT_EQ(o.getDesiredYaw(), 0.0f);  // one-frame command
    // With no command, the INSTANT rate drops straight to 0, so the second update leaves forward
    // where the first one put it (sin 30° = 0.5).
    o.update();
    EXPECT_FLOAT_EQ(o.getYaw(), 0.0f);
    expectNear(o.getForward(), Vec3(0.5f, 0, std::cos(30 * kPi / 180)));
}

TEST_F(ObjectMotionTest, RateDirectionsTable) {
    struct Case {
        void (Object3d::*command)();
        Vec3 forward;
        Vec3 up;
        Vec3 right;
    } cases[] = {
        // 90 degrees in one frame.
        {&Object3d::yawPositive, Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, -1)},
        {&Object3d::yawNegative, Vec3(-1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)},
        {&Object3d::pitchPositive, Vec3(0, -1, 0), Vec3(0, 0, 1), Vec3(1, 0, 0)},  // nose down
        {&Object3d::pitchNegative, Vec3(0, 1, 0), Vec3(0, 0, -1), Vec3(1, 0, 0)},
        {&Object3d::rollPositive, Vec3(0, 0, 1), Vec3(-1, 0, 0), Vec3(0, 1, 0)},  // right up
        {&Object3d::rollNegative, Vec3(0, 0, 1), Vec3(1, 0, 0), Vec3(0, -1, 0)},
    };
    for (const auto& c : cases) {
        // With maxima of 90 and INSTANT acceleration, one command and one one-second update make a
        // quarter turn. Each row lists the resulting forward, up and right.
        Object3d o(nullptr, 0, 90, 90, 90, 0, Object3d::INSTANT);
        (o.*c.command)();
        o.update();
        expectNear(o.getForward(), c.forward);
        expectNear(o.getUp(), c.up);
        expectNear(o.getRight(), c.right);
    }
}

TEST_F(ObjectMotionTest, RatesApproachAtTheAngularAcceleration) {
    // With an angular acceleration of 12 per second, the yaw rate climbs to 12, then 24, then 36,
    // which is held at the maximum of 30. Without a command it falls back by 12 to 18, and
    // stopRotation zeros it at once.
    Object3d o(nullptr, 0, 10, 10, 30, 0, 12.0f);
    o.yawPositive();
    o.update();
    EXPECT_FLOAT_EQ(o.getYaw(), 12.0f);
    o.yawPositive();
    o.update();
    EXPECT_FLOAT_EQ(o.getYaw(), 24.0f);
    o.yawPositive();
    o.update();
    EXPECT_FLOAT_EQ(o.getYaw(), 30.0f);  // held at the maximum
    o.update();
    EXPECT_FLOAT_EQ(o.getYaw(), 18.0f);  // decays without a command
    o.stopRotation();
    EXPECT_EQ(o.getYaw(), 0.0f);
}

TEST_F(ObjectMotionTest, TurnTowardTable) {
    struct Case {
        Vec3 v;
        float desiredSpeed;
        float yaw;
        float pitch;
    } cases[] = {
        {Vec3(50, 0, 0), 20, 40, 45},    // along right: 90 degrees each, capped
        {Vec3(0, 0, 5), 5, 0, 0},        // dead ahead
        // The projections are not renormalised, so an off-axis vector
        // commands both axes.
        {Vec3(-3, 0, 3), 4.2426f, -40, 45},
        {Vec3(0, 3, 3), 4.2426f, -40, -45},  // above: nose up
        {Vec3(0, -1, 1), 1.4142f, -40, 45},
        {Vec3(0, 0, 0), 0, 0, 0},        // no direction: stop, no turn
    };
    // Every row starts with yaw and pitch commands set, so the zero row shows that turnToward
    // clears them. The desired speed is the vector's length, held at the maximum of 20: (50,0,0)
    // asks for 20 and (-3,0,3) asks for 3√2 ≈ 4.2426. The desired yaw and pitch stay within the
    // maxima of 40 and 45.
    for (const auto& c : cases) {
        Object3d o(nullptr, 20, 30, 45, 40, 0, 0);
        o.yawPositive();
        o.pitchPositive();
        o.turnToward(c.v);
        EXPECT_EQ(o.getLastTurnVector(), c.v);
        EXPECT_NEAR(o.getDesiredSpeed(), c.desiredSpeed, 1e-3f) << c.v.x << c.v.y << c.v.z;
        EXPECT_NEAR(o.getDesiredYaw(), c.yaw, 1e-2f) << c.v.x << c.v.y << c.v.z;
        EXPECT_NEAR(o.getDesiredPitch(), c.pitch, 1e-2f) << c.v.x << c.v.y << c.v.z;
        EXPECT_EQ(o.getDesiredRoll(), 0.0f);
    }
}

TEST_F(ObjectMotionTest, TurnTowardScalesByTheAngleFactor) {
    // With maxima of 90, the test expects a halved yaw of 22.5 for a vector 45 degrees to the
    // right.
    angleFactor = 0.5f;
    Object3d o(nullptr, 20, 90, 90, 90, 0, 0);
    o.turnToward(Vec3(1, 0, 1));
    EXPECT_NEAR(o.getDesiredYaw(), 22.5f, 1e-2f);
}

TEST_F(ObjectMotionTest, LongTurnTowardDeadAheadStaysFinite) {
    setFrameSeconds(0.016f);
    // Ten thousand 16 ms frames, each aiming at the current forward, drive turnToward with
    // near-zero sideways components. The frame must stay finite and forward must stay at unit
    // length.
    Object3d o(nullptr, 50, 90, 90, 90, 10, 200);
    o.rotateBy(13, 27, 41);
    for (int i = 0; i < 10000; ++i) {
        o.turnToward(o.getForward() * 50.0f);
        o.update();
    }
    EXPECT_TRUE(finite(o.getForward()));
    EXPECT_TRUE(finite(o.getUp()));
    EXPECT_TRUE(finite(o.getRight()));
    EXPECT_TRUE(finite(o.getPosition()));
    EXPECT_NEAR(o.getForward().length(), 1.0f, 1e-3f);
}

TEST_F(ObjectMotionTest, RotateByTurnsYawFirst) {
    Object3d o;
    // rotateBy applies yaw first, so forward swings to +x. Pitch 90 about the new right then
    // points it down and brings up to +x.
    o.rotateBy(90, 90, 0);
    // Yaw first: forward to right (+x), then nose down about the new right.
    expectNear(o.getForward(), Vec3(0, -1, 0));
    expectNear(o.getUp(), Vec3(1, 0, 0));
    Object3d r;
    r.rotateBy(0, 0, 90);
    expectNear(r.getRight(), Vec3(0, 1, 0));
    expectNear(r.getForward(), Vec3(0, 0, 1));
}

TEST_F(ObjectMotionTest, BasisMatrixTable) {
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    struct Case {
        Vec3 forward;
        Vec3 up;
    } identities[] = {
        {Vec3(0, 0, 1), Vec3(0, 1, 0)},
        {Vec3(0, 0, 0), Vec3(0, 1, 0)},   // no forward
        {Vec3(0, 0, 5), Vec3(0, 0, 2)},   // up along forward: no side
        {Vec3(0, 0, 1), Vec3(0, 0, 0)},   // no up
    };
    for (const auto& c : identities) {
        float m[16];
        // Each degenerate input here (a zero forward, an up along forward, or a zero up) must give
        // the identity.
        Object3d::buildBasisMatrix(c.forward, c.up, m);
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], identity[i], 1e-6f) << i;
    }
    // A skewed up still gives an orthonormal frame with the right columns.
    float m[16];
    // As read below, the third column holds the normalised forward, the second the normalised up,
    // and the first the side at right angles to both. m[15] is 1.
    Object3d::buildBasisMatrix(Vec3(2, 0, 0), Vec3(0, 1, 1), m);
    expectNear(Vec3(m[8], m[9], m[10]), Vec3(1, 0, 0));
    expectNear(Vec3(m[0], m[1], m[2]), Vec3(0, 0.7071068f, -0.7071068f), 1e-3f);
    expectNear(Vec3(m[4], m[5], m[6]), Vec3(0, 0.7071068f, 0.7071068f), 1e-3f);
    EXPECT_EQ(m[15], 1.0f);
}

// Writes its frame directly, as subclasses may.
class FrameWriter : public Object3d {
public:
    // Assigns the inherited forward field directly rather than through a setter, so the test can
    // check that the transform still follows.
    void writeForward(const Vec3& f) { forward = f; }
};

bool sameBits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The model matrix follows every way of changing the frame, also a direct
// write by a subclass, and is exactly the basis of the frame now.
TEST_F(ObjectMotionTest, TransformFollowsEveryChangeOfTheFrame) {
    FrameWriter o;
    o.setPosition(1, 2, 3);
    float before[16];
    o.getTransform(before);
    struct Change {
        const char* what;
        void (*apply)(FrameWriter&);
    } changes[] = {
        {"setOrientation", [](FrameWriter& w) { w.setOrientation(Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, -1)); }},
        {"rotateBy", [](FrameWriter& w) { w.rotateBy(10, 20, 30); }},
        {"direct write", [](FrameWriter& w) { w.writeForward(Vec3(0.6f, 0.0f, 0.8f)); }},
        {"update with a yaw", [](FrameWriter& w) {
             w.spinAtMaxRates();
             w.update();
         }},
        {"resetOrientation", [](FrameWriter& w) { w.resetOrientation(); }},
    };
    // The changes apply in turn to the same object. The first twelve entries are compared bit for
    // bit with memcmp, so even -0.0 against 0.0 would fail, and the translation entries must equal
    // the position exactly.
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply(o);
        float m[16], expected[16];
        o.getTransform(m);
        Object3d::buildBasisMatrix(o.getForward(), o.getUp(), expected);
        for (int i = 0; i < 12; ++i) EXPECT_EQ(std::memcmp(&m[i], &expected[i], sizeof(float)), 0) << i;
        EXPECT_TRUE(sameBits(Vec3(m[12], m[13], m[14]), o.getPosition()));
    }
}

// A rotation step with zero rates leaves the frame exactly as turning it
// by zero angles and normalising would: bit for bit, for frames with and
// without zero components (of either sign) and for broken ones.
TEST_F(ObjectMotionTest, ZeroRateStepIsExactlyATurnByZero) {
    auto normalised = [](const Vec3& v) { return v.normalized(); };
    struct Frame {
        Vec3 forward, up, right;
    } frames[] = {
        {Vec3(0.36f, -0.48f, 0.8f), Vec3(0.8f, 0.6f, 0.0f), Vec3(-0.48f, 0.64f, 0.6f)},
        {Vec3(0.2672612f, 0.5345225f, 0.8017837f), Vec3(0.9636241f, -0.1482499f, -0.2223748f),
         Vec3(0.0f, 0.8320503f, -0.5547002f)},
        {Vec3(-0.0f, 0.0f, 1.0f), Vec3(0.0f, 1.0f, -0.0f), Vec3(1.0f, -0.0f, 0.0f)},
        {Vec3(NAN, 0.0f, 1.0f), Vec3(0.0f, 1.0f, 0.0f), Vec3(1.0f, 0.0f, 0.0f)},
        {Vec3(INFINITY, 1.0f, 1.0f), Vec3(0.5f, 0.5f, -0.5f), Vec3(1.0f, 2.0f, 3.0f)},
    };
    for (const Frame& f : frames) {
        for (int axis = 0; axis < 4; ++axis) {
            // One axis turning (or none), the others still.
            Object3d o(nullptr, 0, 30, 30, 30, 0, Object3d::INSTANT);
            o.setOrientation(f.forward, f.up, f.right);
            if (axis == 1) o.rollPositive();
            if (axis == 2) o.pitchPositive();
            if (axis == 3) o.yawPositive();
            o.updateRotation();
            const float a[3] = {axis == 1 ? 30.0f * kPi / 180.0f : 0.0f, axis == 2 ? 30.0f * kPi / 180.0f : 0.0f,
                                axis == 3 ? 30.0f * kPi / 180.0f : 0.0f};
            // The expected frame turns in this order: roll about forward, pitch about the new
            // right, then yaw about the new up. It normalises after each of the six rotations,
            // even when the angle is 0. The NaN and infinite rows are compared by their bits as
            // well.
            Vec3 fw = f.forward, u = f.up, r = f.right;
            r = normalised(r.rotate(fw, a[0]));
            u = normalised(u.rotate(fw, a[0]));
            fw = normalised(fw.rotate(r, a[1]));
            u = normalised(u.rotate(r, a[1]));
            fw = normalised(fw.rotate(u, a[2]));
            r = normalised(r.rotate(u, a[2]));
            EXPECT_TRUE(sameBits(o.getForward(), fw) && sameBits(o.getUp(), u) && sameBits(o.getRight(), r))
                << "frame " << (&f - frames) << " axis " << axis;
        }
    }
}

TEST_F(ObjectMotionTest, ObjectWithoutMesh) {
    Object3d o(nullptr, 10, 1, 1, 1, 1, 1);
    // With no mesh, the radius is a fixed default with its square, and size, centre and bounds are
    // zero vectors. The world centre equals the position even after a rotation.
    EXPECT_FLOAT_EQ(o.getRadius(), 999999.875f);
    EXPECT_FLOAT_EQ(o.getRadiusSquared(), 999999.875f * 999999.875f);
    EXPECT_EQ(o.getSize(), Vec3());
    EXPECT_EQ(o.getCenter(), Vec3());
    EXPECT_EQ(o.getBoundsMin(), Vec3());
    EXPECT_EQ(o.getBoundsMax(), Vec3());
    o.setPosition(1, 2, 3);
    o.rotateBy(10, 20, 30);
    EXPECT_EQ(o.getWorldCenter(), Vec3(1, 2, 3));
    float m[16];
    o.getTransform(m);
    EXPECT_EQ(Vec3(m[12], m[13], m[14]), Vec3(1, 2, 3));
    EXPECT_EQ(o.getCollisionModel(), nullptr);
}

TEST_F(ObjectMotionTest, ConstructorsTable) {
    Object3d rates(10, 20, 30);
    EXPECT_FLOAT_EQ(rates.getMaxSpeed(), 5.0f);
    EXPECT_FLOAT_EQ(rates.getSpeed(), 0.0f);
    Object3d placed(nullptr, Vec3(1, 2, 3), Vec3(0, 0, 2), Vec3(0, 3, 0), Vec3(4, 0, 0), 10, 1, 1,
                    1, 1, 1);
    EXPECT_EQ(placed.getForward(), Vec3(0, 0, 2));  // not renormalised
    EXPECT_EQ(placed.getRight(), Vec3(4, 0, 0));
    EXPECT_EQ(placed.getPosition(), Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(placed.getSpeed(), 10.0f);
    // The default frame is forward +z, up +y and right +x. A default object is visible, collidable
    // and alive.
    Object3d plain;
    EXPECT_EQ(plain.getForward(), Vec3(0, 0, 1));
    EXPECT_EQ(plain.getUp(), Vec3(0, 1, 0));
    EXPECT_EQ(plain.getRight(), Vec3(1, 0, 0));
    EXPECT_TRUE(plain.isVisible());
    EXPECT_TRUE(plain.isCollidable());
    EXPECT_FALSE(plain.isDead());
}

TEST_F(ObjectMotionTest, CopyKeepsMotionLimitsNotRangeOrSpin) {
    CountingObject a(60);
    a.setPosition(5, 6, 7);
    a.rotateBy(0, 90, 0);
    a.setThrottle(0.0f);
    a.setRange(10.0f);
    a.setScale(2, 2, 2);
    a.yawPositive();
    a.update();
    // a has moved at 60 per update with a range of 10 and a yaw command. The copy keeps a's
    // position, frame and maximum speed. The test expects a desired speed of 60 even though a's
    // throttle was 0, a yaw rate of 0, and no range limit, so five updates leave b alive.
    Object3d b(a);
    EXPECT_EQ(b.getPosition(), a.getPosition());
    EXPECT_EQ(b.getForward(), a.getForward());
    EXPECT_FLOAT_EQ(b.getMaxSpeed(), 60.0f);
    EXPECT_FLOAT_EQ(b.getSpeed(), 60.0f);
    EXPECT_FLOAT_EQ(b.getDesiredSpeed(), 60.0f);
    EXPECT_EQ(b.getYaw(), 0.0f);
    for (int i = 0; i < 5; ++i) b.update();
    EXPECT_FALSE(b.isDead());  // the range limit stayed with the original
}

TEST_F(ObjectMotionTest, KindAndName) {
    Object3d o;
    // isA compares the exact class name, case included, and does not answer for Targetable. isKind
    // answers 1 or 0 for each mask.
    EXPECT_TRUE(o.isA("Object3d"));
    EXPECT_FALSE(o.isA("object3d"));
    EXPECT_FALSE(o.isA("Targetable"));
    EXPECT_EQ(o.isKind(0x1), 1);
    EXPECT_EQ(o.isKind(0x221), 1);
    EXPECT_EQ(o.isKind(0x2), 0);
}

TEST_F(ObjectMotionTest, SpinSetsRatesAndMaxima) {
    // An angleFactor of 2 doubles setSpin's 10, 20 and 30 into roll, pitch and yaw rates of 20, 40
    // and 60. Only roll gets a standing command, so one update keeps roll at 20 while pitch and
    // yaw fall to 0. spinAtMaxRates then restores the doubled values.
    angleFactor = 2.0f;
    Object3d o;
    o.setSpin(10, 20, 30);
    EXPECT_FLOAT_EQ(o.getRoll(), 20.0f);
    EXPECT_FLOAT_EQ(o.getPitch(), 40.0f);
    EXPECT_FLOAT_EQ(o.getYaw(), 60.0f);
    EXPECT_FLOAT_EQ(o.getDesiredRoll(), 20.0f);
    EXPECT_FLOAT_EQ(o.getDesiredPitch(), 0.0f);
    o.update();  // pitch and yaw decay at once, roll is held by its command
    EXPECT_FLOAT_EQ(o.getRoll(), 20.0f);
    EXPECT_FLOAT_EQ(o.getPitch(), 0.0f);
    o.spinAtMaxRates();
    EXPECT_FLOAT_EQ(o.getPitch(), 40.0f);
    EXPECT_FLOAT_EQ(o.getDesiredYaw(), 60.0f);
}

}  // namespace
