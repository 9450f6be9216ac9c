/*
 * Tests the targeting helpers on their own: the areHostile rule over IFF values, ViewCone's half
 * angle from a view frustum, its sphere test for a half-space and for a narrow cone,
 * PositionTrail's spacing, capacity and index checks, and RingBuffer's errors. The suite builds
 * the square-root tables once before its tests.
 */
#include <gtest/gtest.h>

#include "core/Exceptions.h"
#include "world/Hostility.h"
#include "world/PositionTrail.h"
#include "world/ViewCone.h"

namespace {

class TargetingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { buildSqrtTables(); }
};

// Only the pair 1 and -1, in either order, is hostile; 0 is hostile to nothing in the table.
TEST_F(TargetingTest, HostilityTable) {
    struct Case {
        int a, b;
        bool hostile;
    } cases[] = {{1, -1, true}, {-1, 1, true}, {1, 1, false}, {-1, -1, false},
                 {0, 1, false}, {1, 0, false}, {0, 0, false}, {0, -1, false}};
    for (const auto& c : cases) EXPECT_EQ(areHostile(c.a, c.b), c.hostile) << c.a << "," << c.b;
}

TEST_F(TargetingTest, FrustumConeHalfAngle) {
    ViewCone cone(640, 480, 45);
    // The value fits a cone through the frustum's corners with a 45-degree vertical field:
    // tan(22.5) = 0.414, times the half-diagonal over the half-height, 400 / 240, gives 0.690,
    // whose arctangent is 34.62 degrees.
    EXPECT_NEAR(cone.getHalfAngleDegrees(), 34.62f, 0.01f);
}

TEST_F(TargetingTest, HalfSpaceConeTable) {
    // At 90 degrees the cone is the half-space ahead of the apex; containsSphere's last argument
    // is the radius squared.
    ViewCone cone(90.0f);
    cone.set(Vec3(0, 0, 0), Vec3(0, 0, 1));
    struct Case {
        Vec3 centre;
        float r;
        bool inside;
    } cases[] = {
        {Vec3(0, 0, 10), 1, true},
        {Vec3(0, 0, -10), 1, false},
        {Vec3(0, 0, -1), 2, true},   // reaches in front of the apex
        {Vec3(50, 0, 0.5f), 1, true},
        {Vec3(0, 0, -3), 2, false},
    };
    // The sphere at z -3 with radius 2 reaches only z -1, so it stays outside.
    for (const auto& c : cases) {
        EXPECT_EQ(cone.containsSphere(c.centre, c.r, c.r * c.r), c.inside)
            << c.centre.x << "," << c.centre.z;
    }
}

// From the apex (0, 0, 5), the sphere at (4, 0, 10) is atan(4 / 5) = 38.7 degrees off the axis.
// Its radius 1 at distance sqrt(41) = 6.4 widens the 30-degree cone by asin(1 / 6.4) = 9.0 degrees
// to 39.0, so it counts. Behind the apex, the sphere at distance 2 holds the apex only when its
// radius exceeds 2.
TEST_F(TargetingTest, NarrowConeTableWithApexBranch) {
    ViewCone cone(30.0f);
    cone.set(Vec3(0, 0, 5), Vec3(0, 0, 1));
    struct Case {
        Vec3 centre;
        float r;
        bool inside;
    } cases[] = {
        {Vec3(0, 0, 20), 0.5f, true},
        {Vec3(20, 0, 10), 0.5f, false},   // far outside the side
        {Vec3(4, 0, 10), 1.0f, true},     // 38.7 degrees off, touching the widened cone
        {Vec3(0, 0, 3), 3.0f, true},      // behind the apex, holds it
        {Vec3(0, 0, 3), 1.5f, false},     // behind the apex, does not hold it
        {Vec3(0, 0, 5), 0.1f, true},      // at the apex
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cone.containsSphere(c.centre, c.r, c.r * c.r), c.inside)
            << c.centre.x << "," << c.centre.z << " r " << c.r;
    }
}

TEST_F(TargetingTest, TrailKeepsPointsAtLeastTheMinimumApart) {
    PositionTrail trail(1.0f, 100);
    trail.add(Vec3(0, 0, 0));
    trail.add(Vec3(0.5f, 0, 0));
    // Each point is measured against the last kept one, (0, 0, 0), so both 0.5 and 0.99 are
    // dropped.
    trail.add(Vec3(0.99f, 0, 0));
    EXPECT_EQ(trail.count(), 1);
    trail.add(Vec3(1.0f, 0, 0));  // exactly the minimum is taken
    EXPECT_EQ(trail.count(), 2);
    EXPECT_EQ(trail.get(1), Vec3(1, 0, 0));
}

TEST_F(TargetingTest, FullTrailDropsTheOldest) {
    PositionTrail trail(1.0f, 100);
    for (int i = 0; i < 100; ++i) trail.add(Vec3(static_cast<float>(i), 0, 0));
    EXPECT_EQ(trail.count(), 100);
    trail.add(Vec3(100, 0, 0));
    EXPECT_EQ(trail.count(), 100);
    EXPECT_EQ(trail.get(0), Vec3(1, 0, 0));
    EXPECT_EQ(trail.get(99), Vec3(100, 0, 0));
    // That makes 350 points in all; the last 100, 250 to 349, are kept.
    for (int i = 101; i < 350; ++i) trail.add(Vec3(static_cast<float>(i), 0, 0));
    EXPECT_EQ(trail.get(0), Vec3(250, 0, 0));
    EXPECT_EQ(trail.getCapacity(), 100);
}

TEST_F(TargetingTest, TrailIndexOutsideThrows) {
    PositionTrail trail(1.0f, 100);
    EXPECT_THROW(trail.get(0), IllegalArgumentException);
    trail.add(Vec3(1, 2, 3));
    trail.add(Vec3(5, 2, 3));
    // A negative index and an index equal to count both throw, as does any index on an empty
    // trail.
    EXPECT_THROW(trail.get(-1), IllegalArgumentException);
    EXPECT_THROW(trail.get(trail.count()), IllegalArgumentException);
    EXPECT_NO_THROW(trail.get(1));
}

TEST_F(TargetingTest, RingBufferMisuseThrows) {
    RingBuffer<int> ring(2);
    EXPECT_THROW(ring.removeOldest(), IllegalArgumentException);
    ring.add(1);
    ring.add(2);
    // Unlike PositionTrail, a full RingBuffer refuses a new value instead of dropping the oldest.
    EXPECT_THROW(ring.add(3), IllegalArgumentException);
    EXPECT_EQ(ring.removeOldest(), 1);
    ring.add(3);
    // After 1 is removed and 3 added, index 0 holds the oldest value left, 2.
    EXPECT_EQ(ring.get(0), 2);
    EXPECT_EQ(ring.get(1), 3);
}

}  // namespace
