/*
 * Checks Targetable through the TestTargetable double without a GL context. It covers kind masks
 * and isA names, the starting state, the sub-target rule, what a copy keeps or resets, the order
 * of work in one update, the view-cone test, and the static projectBounds maths against a fixed
 * view. Every SetUp builds the square-root tables and fixes the frame time at 1 second, so
 * movement per update is exact, and TearDown restores the clock.
 */
#include <gtest/gtest.h>

#include <GL/glu.h>

#include <memory>

#include "tests/scene/FrameClock.h"
#include "tests/scene/SceneDoubles.h"
#include "world/Targetable.h"

namespace {

using scenetest::SizedObject;
using scenetest::TestTargetable;

class TargetableTest : public ::testing::Test {
protected:
    void SetUp() override {
        buildSqrtTables();
        // At 1 second a frame, one update moves by exactly the per-second speed: 10 units in the
        // update test below.
        scenetest::setFrameSeconds(1.0f);
    }
    void TearDown() override { scenetest::restoreClock(); }
};

// The answers fit a mask being accepted when it shares a bit with 0x3: 0x21 holds 0x1, while 0x4,
// 0x10, 0x20 and 0x220 hold neither.
TEST_F(TargetableTest, KindAndNameTable) {
    TestTargetable t;
    struct Case {
        int mask;
        int answer;
    } cases[] = {{0x1, 1}, {0x2, 1}, {0x3, 1}, {0x4, 0}, {0x10, 0}, {0x20, 0}, {0x21, 1}, {0x220, 0}};
    for (const auto& c : cases) EXPECT_EQ(t.isKind(c.mask), c.answer) << c.mask;
    EXPECT_TRUE(t.isA("Targetable"));
    EXPECT_TRUE(t.isA("Object3d"));
    EXPECT_FALSE(t.isA("ship"));
    EXPECT_EQ(t.getIff(), -1);
}

TEST_F(TargetableTest, StartsWithFullGaugesAndNoTarget) {
    TestTargetable t;
    EXPECT_EQ(t.getTarget(), nullptr);
    EXPECT_EQ(t.getSubTarget(), -1);
    EXPECT_TRUE(t.isAIEnabled());
    EXPECT_FALSE(t.getReticle().isVisible());
    EXPECT_EQ(t.getShieldSystem().getName(), "Shields");
    EXPECT_FLOAT_EQ(t.getShieldSystem().getMaxHitPoints(), 50.0f);
    EXPECT_FLOAT_EQ(t.getShieldSystem().getFraction(), 1.0f);
    ASSERT_NE(t.getTrail(), nullptr);
    EXPECT_EQ(t.getTrail()->count(), 0);
    EXPECT_EQ(t.getTrail()->getCapacity(), 100);
    EXPECT_EQ(t.getName(), "Test");
    // A write through shieldsGauge shows in getShields, so both reach the same gauge.
    t.shieldsGauge()->set(0, 7);
    EXPECT_EQ(t.getShields().get(0), 7);
}

// A sub-target is kept only when the target is of kind 0x33; a 0x13 target or no target gives -1,
// and -1 stays -1.
TEST_F(TargetableTest, SubTargetOnlyOfACapitalShipTable) {
    TestTargetable ship(0x13);
    TestTargetable capital(0x33);
    struct Case {
        Targetable* target;
        int subTarget;
        int answer;
    } cases[] = {{nullptr, 3, -1}, {&ship, 5, -1}, {&capital, 5, 5}, {&capital, -1, -1}};
    for (const auto& c : cases) {
        TestTargetable t;
        t.setTarget(c.target);
        t.setSubTarget(c.subTarget);
        EXPECT_EQ(t.getSubTarget(), c.answer);
    }
}

TEST_F(TargetableTest, CopyRestoresGaugesAndStartsAfresh) {
    TestTargetable a;
    TestTargetable other;
    a.shieldsGauge()->set(1, 3);
    a.armorGauge()->set(2, 4);
    a.setTarget(&other);
    a.setSubTarget(2);
    a.setAIEnabled(false);
    // One update lays a trail point, so the copy's empty trail below shows the trail was not
    // copied.
    a.update();
    ASSERT_EQ(a.getTrail()->count(), 1);
    // The copy's gauge slots set above read 100 again, its target is cleared and its AI is on,
    // while the original keeps its own values.
    TestTargetable b(a);
    EXPECT_EQ(b.getShields().get(1), 100);
    EXPECT_EQ(b.getArmor().get(2), 100);
    EXPECT_EQ(b.getTarget(), nullptr);
    EXPECT_TRUE(b.isAIEnabled());
    EXPECT_EQ(b.getName(), "Test");
    EXPECT_NE(b.getTrail(), a.getTrail());
    EXPECT_EQ(b.getTrail()->count(), 0);
    EXPECT_EQ(a.getShields().get(1), 3);
}

TEST_F(TargetableTest, UpdateRechargesThenMovesThenLaysTheTrail) {
    TestTargetable t;
    t.setSize(Vec3(2, 2, 10));
    t.shieldSystemPtr()->damage(25.0f);  // half the shield system left
    t.update();
    // Shields cut to half their maximum.
    for (int f = 0; f < 4; ++f) EXPECT_EQ(t.getShields().get(f), 50);
    // Moved 10 along forward, then the point 0.7 of the length behind.
    EXPECT_EQ(t.getPosition(), Vec3(0, 0, 10));
    ASSERT_EQ(t.getTrail()->count(), 1);
    // 0.7 of the length 10, behind z 10, is 10 - 7 = 3.
    EXPECT_EQ(t.getTrail()->get(0), Vec3(0, 0, 3));
    t.update();
    EXPECT_EQ(t.getTrail()->count(), 2);
    // The second update moves to z 20 and lays 20 - 7 = 13.
    EXPECT_EQ(t.getTrail()->get(1), Vec3(0, 0, 13));
}

// Only how far the sphere reaches ahead of the viewer's plane counts: x 105 is far to the side but
// 1 ahead, and z -1 with radius 2 reaches z 1.
TEST_F(TargetableTest, ViewConeIsTheHalfSpaceAhead) {
    TestTargetable viewer;
    viewer.setPosition(5, 0, 0);
    struct Case {
        Vec3 at;
        float radius;
        bool inside;
    } cases[] = {
        {Vec3(5, 0, 10), 1, true},
        {Vec3(5, 0, -10), 1, false},
        {Vec3(5, 0, -1), 2, true},  // reaches in front of the viewer
        {Vec3(105, 0, 1), 1, true},
    };
    for (const auto& c : cases) {
        SizedObject other(Vec3(), c.radius);
        other.setPosition(c.at);
        EXPECT_EQ(viewer.isInViewCone(&other), c.inside) << c.at.x << "," << c.at.z;
    }
    // Turned round, the point that was behind the viewer is now ahead of it.
    viewer.rotateBy(0, 180, 0);  // now looking along -z
    SizedObject behind(Vec3(), 1);
    behind.setPosition(5, 0, -10);
    EXPECT_TRUE(viewer.isInViewCone(&behind));
}

// A 90-degree perspective over a 640 x 480 viewport, near 1, far 100.
struct FixedView {
    // Both matrices are column-major, as OpenGL stores them; with this identity modelview, eye and
    // world coordinates coincide.
    double modelView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // This is gluPerspective's form for 90 degrees, aspect 4/3, near 1 and far 100: the x scale is
    // 1 / aspect = 0.75, the z terms are (f + n) / (n - f) = -101 / 99 and 2fn / (n - f) = -200 /
    // 99, and the -1 copies -z into w.
    double projection[16] = {0.75, 0, 0, 0, 0, 1, 0, 0, 0, 0, -101.0 / 99.0, -1, 0, 0, -200.0 / 99.0, 0};
    int viewport[4] = {0, 0, 640, 480};
};

// In the off-centre case the near face at z -9 puts x 4 at 320 + 0.75 * 4 / 9 * 320 = 426.7, and
// the far face at z -11 puts x 2 at 320 + 43.6 = 363.6, so the width 63.1 is truncated to 63. The
// centre, x 3 at z -10, lands at 320 + 72 = 392.
TEST_F(TargetableTest, ProjectBoundsTable) {
    FixedView v;
    struct Case {
        Vec3 centre;
        Vec3 size;
        bool visible;
        float cx, cy, w, h;
    } cases[] = {
        // Nearest face 9 away: +-1 spans 0.75/9 and 1/9 of the half window.
        {Vec3(0, 0, -10), Vec3(2, 2, 2), true, 320, 240, 53, 53},
        {Vec3(3, 0, -10), Vec3(2, 4, 2), true, 392, 240, 63, 106},
        {Vec3(0, 0, 10), Vec3(2, 2, 2), false, 0, 0, 0, 0},    // behind the eye
        {Vec3(0, 0, -101), Vec3(4, 4, 4), false, 0, 0, 0, 0},  // centre beyond the far plane
        {Vec3(0, 0, -1), Vec3(2, 2, 2), false, 0, 0, 0, 0},    // corners on the eye plane
    };
    for (const auto& c : cases) {
        ReticleSquare s = Targetable::projectBounds(c.centre, c.size, v.modelView, v.projection,
                                                    v.viewport);
        EXPECT_EQ(s.isVisible(), c.visible) << c.centre.z;
        if (!c.visible) continue;
        EXPECT_NEAR(s.getCentreX(), c.cx, 1e-3f);
        EXPECT_NEAR(s.getCentreY(), c.cy, 1e-3f);
        EXPECT_EQ(s.getWidth(), c.w);  // whole pixels, truncated
        EXPECT_EQ(s.getHeight(), c.h);
    }
}

// A copy owns a trail of its own, fresh and independent of the original's,
// which it keeps after the original is gone.
TEST_F(TargetableTest, ACopyOwnsAFreshTrailOfItsOwn) {
    // Held by unique_ptr so the original can be destroyed while the copy carries on.
    auto original = std::make_unique<TestTargetable>();
    original->update();
    original->setPosition(Vec3(0, 0, 5));
    original->update();
    ASSERT_EQ(original->getTrail()->count(), 2);

    auto copy = std::make_unique<TestTargetable>(*original);
    ASSERT_NE(copy->getTrail(), nullptr);
    EXPECT_NE(copy->getTrail(), original->getTrail());
    EXPECT_EQ(copy->getTrail()->count(), 0);
    copy->update();
    EXPECT_EQ(copy->getTrail()->count(), 1);
    EXPECT_EQ(original->getTrail()->count(), 2);

    // The copy's trail must still work after the original is destroyed: it takes a second point.
    original.reset();
    copy->setPosition(Vec3(0, 0, 10));
    copy->update();
    EXPECT_EQ(copy->getTrail()->count(), 2);
}

}  // namespace
