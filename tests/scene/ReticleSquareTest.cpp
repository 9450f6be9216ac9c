/*
 * Checks ReticleSquare, a square centred on a set point. Its side is the larger of the width and
 * the height, clamped between the limits passed to computeBounds. getRect reports the square in
 * whole numbers and keeps the last computed side.
 */
#include <gtest/gtest.h>

#include "graphics/ReticleSquare.h"

namespace {

TEST(ReticleSquareTest, SideTable) {
    struct Case {
        float w, h;
        float windowW, windowH;
        float side;
    } cases[] = {
        {4, 2, 800, 600, 12},           // minimum H / 50
        {500, 300, 800, 600, 266.6667f},  // maximum W / 3
        {30, 30, 800, 600, 30},
        {20, 40, 800, 600, 40},
        {40, 20, 800, 600, 40},
    };
    // The limits are 800/3 ≈ 266.67 and 600/50 = 12. A 4×2 box rises to 12, a 500×300 box falls to
    // 266.67, and a 20×40 box takes 40.
    for (const auto& c : cases) {
        ReticleSquare s;
        s.set(100, 200, c.w, c.h);
        float l, b, r, t;
        s.computeBounds(c.windowW / 3.0f, c.windowH / 50.0f, l, b, r, t);
        EXPECT_NEAR(s.getSide(), c.side, 1e-3f) << c.w << "x" << c.h;
        EXPECT_NEAR(r - l, c.side, 1e-3f);
        EXPECT_NEAR(t - b, c.side, 1e-3f);
        EXPECT_NEAR((l + r) / 2, 100, 1e-3f);
        EXPECT_NEAR((b + t) / 2, 200, 1e-3f);
    }
}

TEST(ReticleSquareTest, RectTable) {
    ReticleSquare never;
    EXPECT_FALSE(never.isVisible());
    EXPECT_EQ(never.getRect(), Rect(0, 0, 0, 0));

    ReticleSquare s;
    // Before computeBounds the side is 0. Afterwards, the side of 20 (the larger of 20 and 10)
    // places the corner 10 below and to the left of the centre (100.7, 50.2), which reads as 90
    // and 40.
    s.set(100.7f, 50.2f, 20, 10);
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(s.getRect(), Rect(100, 50, 0, 0));  // no side computed yet
    float l, b, r, t;
    s.computeBounds(1000, 1, l, b, r, t);
    EXPECT_EQ(s.getRect(), Rect(90, 40, 20, 20));
    s.hide();
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(s.getRect(), Rect(90, 40, 20, 20));  // the last computed side stays
    ReticleSquare copy = s;
    EXPECT_EQ(copy.getRect(), Rect(90, 40, 20, 20));
    EXPECT_FALSE(copy.isVisible());
}

}  // namespace
