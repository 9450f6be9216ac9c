/*
 * Checks the steering helpers Seek, Flee, Pursuit and ObstacleAvoidance against worked values. It
 * also checks that degenerate inputs, such as zero vectors, zero times or extreme magnitudes, give
 * finite results. The path tests use a 25 × 25 square traced open or closed, where a closed path
 * stores its first point again at the end. getNextWaypoint and PathFollowing advance an internal
 * waypoint index as positions come within the path radius.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "world/ship/Steering.h"

namespace {

class SteeringTest : public ::testing::Test {
protected:
    // Runs once per suite, and PathTest inherits it.
    static void SetUpTestSuite() { buildSqrtTables(); }
};

bool finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(SteeringTest, SeekIsNotNormalised) {
    Seek seek;
    // The result is target minus position with its length kept: 10 here, and zero when the two
    // points coincide.
    EXPECT_EQ(seek.getDirection(Vec3(1, 2, 3), Vec3(1, 2, 13)), Vec3(0, 0, 10));
    EXPECT_EQ(seek.getDirection(Vec3(4, 4, 4), Vec3(4, 4, 4)), Vec3(0, 0, 0));
}

TEST_F(SteeringTest, FleeTable) {
    Flee flee;
    expectNear(flee.getVelocity(Vec3(0, 0, 10), Vec3(0, 0, 0), 5.0f), Vec3(0, 0, 5));
    // The velocity points away from the threat at the given speed: (3,4,0) has the unit vector
    // (0.6,0.8,0), and times 10 that gives (6,8,0).
    expectNear(flee.getVelocity(Vec3(3, 4, 0), Vec3(0, 0, 0), 10.0f), Vec3(6, 8, 0));
    // At the threat there is no way out: zero, never NaN.
    EXPECT_EQ(flee.getVelocity(Vec3(1, 1, 1), Vec3(1, 1, 1), 10.0f), Vec3(0, 0, 0));
}

TEST_F(SteeringTest, PursuitTable) {
    Pursuit pursuit;
    struct Case {
        Vec3 p;
        float s;
        Vec3 t;
        float v;
        Vec3 d;
        float k;
        Vec3 expected;
    } cases[] = {
        // Target at rest: the unit vector from P to T.
        {Vec3(0, 0, 0), 10, Vec3(0, 0, 50), 0, Vec3(1, 0, 0), 0.5f, Vec3(0, 0, 1)},
        {Vec3(1, 1, 1), 3, Vec3(4, 5, 1), 0, Vec3(0, 0, 1), 2.0f, Vec3(0.6f, 0.8f, 0)},
        // Lead: target at (0, 0, 10) moving along x at 20 for 0.5 -> (10, 0, 10).
        {Vec3(0, 0, 0), 100, Vec3(0, 0, 10), 20, Vec3(1, 0, 0), 0.5f,
         Vec3(0.70710678f, 0, 0.70710678f)},
        // A negative k / s reverses it.
        {Vec3(0, 0, 0), -10, Vec3(0, 0, 50), 0, Vec3(1, 0, 0), 0.5f, Vec3(0, 0, -1)},
        {Vec3(0, 0, 0), 10, Vec3(0, 0, 50), 0, Vec3(1, 0, 0), -0.5f, Vec3(0, 0, -1)},
        // Speed 0: the direction to the predicted point, signed by k.
        {Vec3(0, 0, 0), 0, Vec3(0, 0, 50), 0, Vec3(1, 0, 0), 0.5f, Vec3(0, 0, 1)},
        {Vec3(0, 0, 0), 0, Vec3(0, 0, 50), 0, Vec3(1, 0, 0), -0.5f, Vec3(0, 0, -1)},
        // Degenerate: no time, or already at the predicted point.
        {Vec3(0, 0, 0), 10, Vec3(0, 0, 50), 0, Vec3(1, 0, 0), 0.0f, Vec3(0, 0, 0)},
        {Vec3(0, 0, 0), 0, Vec3(0, 0, 50), 0, Vec3(1, 0, 0), 0.0f, Vec3(0, 0, 0)},
        {Vec3(2, 2, 2), 10, Vec3(2, 2, 2), 0, Vec3(1, 0, 0), 0.5f, Vec3(0, 0, 0)},
        // A tiny speed overflows the formula: still the unit direction.
        {Vec3(0, 0, 0), 1e-38f, Vec3(0, 0, 1e30f), 0, Vec3(1, 0, 0), 1e10f, Vec3(0, 0, 1)},
    };
    // The predicted point is the target moved along its direction by target speed × k, for example
    // (0,0,10) + (1,0,0)·20·0.5 = (10,0,10). The result is the unit vector toward that point,
    // reversed by a negative s or k. It is zero when k is 0 or when the predicted point is the
    // position.
    for (const auto& c : cases) {
        Vec3 r = pursuit.getDirection(c.p, c.s, c.t, c.v, c.d, c.k);
        EXPECT_TRUE(finite(r)) << c.s << " " << c.k;
        expectNear(r, c.expected);
    }
}

TEST_F(SteeringTest, ObstacleAvoidanceTable) {
    ObstacleAvoidance avoid;
    const Vec3 fwd(0, 0, 1);
    // Obstacle ahead and to the right (+x): steer left (-x) at full speed.
    Vec3 r = avoid.getSteeringPoint(Vec3(0, 0, 0), fwd, Vec3(3, 0, 10), 20.0f);
    // 15 is three quarters of 20 along forward, and -20 is the full speed to the side.
    expectNear(r, Vec3(-20, 0, 15));
    struct Case {
        Vec3 position;
        Vec3 forward;
        Vec3 obstacle;
    } cases[] = {
        {Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(0, 0, 10)},   // dead ahead
        {Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(0, 0, -10)},  // dead behind
        {Vec3(5, 5, 5), Vec3(0, 0, 1), Vec3(5, 5, 5)},    // at the obstacle
        {Vec3(0, 0, 0), Vec3(0.6f, 0.8f, 0), Vec3(6, 8, 0)},
        {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(1, 2, 3)},
        {Vec3(1, -2, 7), Vec3(0, 0.6f, -0.8f), Vec3(4, 2, -9)},
    };
    // side is the output minus its forward part. It must be perpendicular to forward, as long as
    // the speed, and point away from the obstacle; the position is not included in the output.
    for (const auto& c : cases) {
        const float speed = 10.0f;
        Vec3 out = avoid.getSteeringPoint(c.position, c.forward, c.obstacle, speed);
        ASSERT_TRUE(finite(out));
        // Three quarters of the speed forward, the full speed sideways.
        Vec3 side = out - c.forward * (0.75f * speed);
        EXPECT_NEAR(side.dot(c.forward), 0.0f, 1e-3f);
        EXPECT_NEAR(side.length(), speed, 1e-3f);
        // Never toward the obstacle's side.
        Vec3 toObstacle = c.obstacle - c.position;
        EXPECT_LE(side.dot(toObstacle), 1e-3f);
    }
    // The sideways turn for an obstacle dead ahead is fixed, not random.
    EXPECT_EQ(avoid.getSteeringPoint(Vec3(0, 0, 0), fwd, Vec3(0, 0, 10), 10.0f),
              avoid.getSteeringPoint(Vec3(0, 0, 0), fwd, Vec3(0, 0, 99), 10.0f));
}

TEST_F(SteeringTest, DegenerateInputsStayFinite) {
    Flee flee;
    Pursuit pursuit;
    ObstacleAvoidance avoid;
    const Vec3 zero;
    EXPECT_TRUE(finite(flee.getVelocity(zero, zero, 0.0f)));
    EXPECT_TRUE(finite(pursuit.getDirection(zero, 0.0f, zero, 0.0f, zero, 0.0f)));
    EXPECT_TRUE(finite(avoid.getSteeringPoint(zero, zero, zero, 10.0f)));
    // 1e30 squared overflows a float and 1e-30 squared underflows to 0, yet steeringUnit must
    // still give the unit direction.
    EXPECT_TRUE(finite(steeringUnit(Vec3(1e30f, 1e30f, 1e30f))));
    expectNear(steeringUnit(Vec3(1e30f, 0, 0)), Vec3(1, 0, 0));
    expectNear(steeringUnit(Vec3(1e-30f, 0, 0)), Vec3(1, 0, 0));
}

class PathTest : public SteeringTest {};

// A 25 x 25 square: length 100 when closed.
const Vec3 kSquare[4] = {Vec3(0, 0, 0), Vec3(25, 0, 0), Vec3(25, 0, 25), Vec3(0, 0, 25)};

TEST_F(PathTest, ClosedAndOpenLengths) {
    // Closing the path appends the first point, so 4 points give a count of 5 and a fourth side:
    // 100 rather than 75.
    Path closed(4, kSquare, 2.0f, true);
    EXPECT_EQ(closed.getCount(), 5);
    EXPECT_EQ(closed.getPoint(4), kSquare[0]);
    EXPECT_FLOAT_EQ(closed.getTotalLength(), 100.0f);
    Path open(4, kSquare, 2.0f, false);
    EXPECT_EQ(open.getCount(), 4);
    EXPECT_FLOAT_EQ(open.getTotalLength(), 75.0f);
}

TEST_F(PathTest, PointAtDistanceTable) {
    Path closed(4, kSquare, 2.0f, true);
    Path open(4, kSquare, 2.0f, false);
    struct Case {
        const Path* path;
        float d;
        Vec3 expected;
    } cases[] = {
        {&closed, 30.0f, Vec3(25, 0, 5)},
        {&closed, 130.0f, Vec3(25, 0, 5)},  // wraps
        {&closed, 10.0f, Vec3(10, 0, 0)},
        {&closed, 90.0f, Vec3(0, 0, 10)},
        {&open, 130.0f, Vec3(0, 0, 25)},  // the last point
        {&open, 75.0f, Vec3(0, 0, 25)},
        {&open, -5.0f, Vec3(0, 0, 0)},    // the first point
        {&open, 30.0f, Vec3(25, 0, 5)},
    };
    // A closed path wraps by its total length, so 130 acts as 30: 25 along the first side plus 5
    // up the second, giving (25,0,5). An open path clamps to its end points.
    for (const auto& c : cases) expectNear(c.path->getPointAtDistance(c.d), c.expected);
}

TEST_F(PathTest, NearestAndDistanceAlong) {
    Path closed(4, kSquare, 2.0f, true);
    // Index 1 names the segment from point 0 to point 1. A point before its start measures to
    // point 0: √(4² + 3²) = 5.
    EXPECT_NEAR(closed.distanceToSegment(Vec3(10, 0, -3), 1), 3.0f, 1e-4f);
    EXPECT_NEAR(closed.distanceToSegment(Vec3(-4, 0, -3), 1), 5.0f, 1e-4f);  // before the start
    // (28,0,10) lies nearest to (25,0,10), which is 25 along the first side plus 10 along the
    // second.
    EXPECT_NEAR(closed.getDistanceAlongPath(Vec3(28, 0, 10)), 35.0f, 1e-3f);
    Vec3 dir;
    float outside = 0;
    // Returns the nearest point on the top side, the direction of that side from (25,0,25) to
    // (0,0,25), and how far the point lies beyond the radius.
    Vec3 p = closed.getNearestPoint(Vec3(10, 0, 20), dir, outside);
    expectNear(p, Vec3(10, 0, 25));
    expectNear(dir, Vec3(-1, 0, 0));
    EXPECT_NEAR(outside, 3.0f, 1e-4f);  // 5 away, radius 2
}

TEST_F(PathTest, WaypointsAdvanceInsideTheRadiusAndWrap) {
    Path closed(4, kSquare, 2.0f, true);
    expectNear(closed.getNextWaypoint(Vec3(10, 0, 10)), kSquare[0]);  // far: stays
    EXPECT_EQ(closed.getWaypoint(), 0);
    // (1,0,0) is within radius 2 of point 0, so the index moves on and point 1 is returned.
    expectNear(closed.getNextWaypoint(Vec3(1, 0, 0)), kSquare[1]);
    // Visiting points 1 to 4 carries the index to 5, the stored count, where it wraps.
    for (int i = 1; i < 5; ++i) closed.getNextWaypoint(closed.getPoint(i));
    EXPECT_EQ(closed.getWaypoint(), 0);  // wrapped at the stored count
}

TEST_F(PathTest, RepeatedPointsLeaveNoNaN) {
    const Vec3 pts[3] = {Vec3(0, 0, 0), Vec3(0, 0, 0), Vec3(10, 0, 0)};
    Path path(3, pts, 1.0f, false);
    // The zero-length first segment adds nothing to the length and must not produce a NaN.
    EXPECT_FLOAT_EQ(path.getTotalLength(), 10.0f);
    EXPECT_TRUE(finite(path.getPointAtDistance(0.0f)));
    expectNear(path.getPointAtDistance(4.0f), Vec3(4, 0, 0));
    EXPECT_NEAR(path.getDistanceAlongPath(Vec3(3, 1, 0)), 3.0f, 1e-4f);
}

TEST_F(PathTest, FollowingSeeksTheNextWaypoint) {
    Path closed(4, kSquare, 2.0f, true);
    PathFollowing follow(&closed);
    expectNear(follow.getTargetSpot(), kSquare[3]);
    Vec3 dir;
    // Returns true and writes an unnormalised seek: (25,0,0) − (1,0,0).
    ASSERT_TRUE(follow.getSteering(Vec3(1, 0, 0), dir));
    EXPECT_EQ(dir, Vec3(24, 0, 0));  // reached point 0, heads for point 1
    PathFollowing none(nullptr);
    // Without a path, getSteering returns false.
    EXPECT_FALSE(none.getSteering(Vec3(1, 0, 0), dir));
}

}  // namespace
