/*
 * Tests the starpoints helpers without GL: wrapping a coordinate back into a cube of half-size 10,
 * drifting only the leading dust points, scattering points from the game random generator, and
 * picking a band colour by index.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/GameRandom.h"
#include "world/effects/StarPoints.h"

namespace {

TEST(StarPoints, DustWrapsOncePerCoordinate) {
    struct Case {
        float start;
        float move;
        float end;
    };
    // Values past 10 or -10 shift by one cube width of 20, so 10.2 becomes -9.8, and exactly 10
    // stays put. After a single shift, -35 ends at -15, still outside the cube.
    const Case cases[] = {
        {9.9f, 0.3f, -9.8f}, {-9.9f, -0.3f, 9.8f}, {9.9f, 0.1f, 10.0f}, {0.0f, 0.5f, 0.5f},
        // A move of more than a whole cube wraps only once per update.
        {0.0f, 25.0f, 5.0f}, {0.0f, -35.0f, -15.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        SCOPED_TRACE(c.move);
        EXPECT_NEAR(starpoints::wrap(c.start + c.move, 10.0f), c.end, 1e-5);
    }
}

TEST(StarPoints, DriftMovesOnlyTheDust) {
    std::vector<Vec3> points = {Vec3(9.9f, 0, -9.9f), Vec3(1, 2, 3), Vec3(4, 5, 6)};
    // A count of 2 moves and wraps points 0 and 1; the third point lies past the count and stays
    // where it was.
    starpoints::drift(points.data(), 2, Vec3(0.3f, 1.0f, -0.3f), 10.0f);
    EXPECT_NEAR(points[0].x, -9.8f, 1e-5);
    EXPECT_NEAR(points[0].y, 1.0f, 1e-6);
    EXPECT_NEAR(points[0].z, 9.8f, 1e-5);
    EXPECT_NEAR(points[1].x, 1.3f, 1e-6);
    EXPECT_EQ(points[2], Vec3(4, 5, 6));
}

TEST(StarPoints, ScatterTakesXThenYThenZFromTheGeneratorWithinTheCube) {
    // Six scripted values give x, y and z of two points in turn. A value v maps to v x 20 / 32767
    // - 10, so 0 gives -10 and 32767 gives 10.
    scriptGameRand({0, 32767, 16383, 32767, 0, 0});
    std::vector<Vec3> points(2);
    starpoints::scatter(points.data(), 2, 10.0f);
    EXPECT_FLOAT_EQ(points[0].x, -10.0f);
    EXPECT_FLOAT_EQ(points[0].y, 10.0f);
    EXPECT_NEAR(points[0].z, 16383 * 20.0 / 32767 - 10.0, 1e-5);
    EXPECT_EQ(points[1], Vec3(10, -10, -10));

    seedGameRand(7);
    std::vector<Vec3> many(3840);
    starpoints::scatter(many.data(), static_cast<int>(many.size()), 10.0f);
    for (const Vec3& p : many) {
        ASSERT_GE(p.x, -10.0f);
        ASSERT_LE(p.x, 10.0f);
        ASSERT_GE(p.y, -10.0f);
        ASSERT_LE(p.y, 10.0f);
        ASSERT_GE(p.z, -10.0f);
        ASSERT_LE(p.z, 10.0f);
    }
}

TEST(StarPoints, ColourBandsByIndex) {
    const int a = 10;
    struct Case {
        int i;
        bool colored;
        Color color;
    };
    const Case cases[] = {
        {0, false, {}},
        {a, false, {}},
        {a + 1, true, Color(0.7f, 0.7f, 0.1f)},
        {2 * a, true, Color(0.7f, 0.7f, 0.1f)},
        {2 * a + 1, true, Color(0.9f, 0.0f, 0.9f)},
        {3 * a + 1, true, Color(0.8f, 0.0f, 0.8f)},
        {4 * a + 1, true, Color(0.7f, 0.0f, 0.7f)},
        {5 * a, true, Color(0.7f, 0.0f, 0.7f)},
        {5 * a + 1, true, Color(0.9f, 0.9f, 0.9f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.i);
        Color got(0.1f, 0.2f, 0.3f);
        // Indices up to a return false and leave the colour unchanged. Later indices overwrite it
        // with their band's colour, with bands starting at a+1, 2a+1, 3a+1, 4a+1 and 5a+1.
        EXPECT_EQ(starpoints::bandColor(c.i, a, got), c.colored);
        const Color want = c.colored ? c.color : Color(0.1f, 0.2f, 0.3f);
        EXPECT_FLOAT_EQ(got.r, want.r);
        EXPECT_FLOAT_EQ(got.g, want.g);
        EXPECT_FLOAT_EQ(got.b, want.b);
    }
}

}  // namespace
