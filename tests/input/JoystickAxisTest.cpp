/*
 * Tests JoystickAxis, which maps a raw value in [min, max] to a steering value around an integer
 * centre and to a throttle running from 1 down to 0. The cases fit (value - centre) / (max - min)
 * with centre = (min + max) / 2 in integer arithmetic. For 0..65535 the centre is 32767, so 0
 * gives -32767 / 65535, which is near -0.5. Empty or inverted ranges must give finite fixed
 * answers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "input/JoystickAxis.h"

TEST(JoystickAxis, FullRangeSteersAndThrottles) {
    // Matches the 0..65535 range the polled stick axes report.
    JoystickAxis axis(0, 65535);
    EXPECT_EQ(axis.getMin(), 0);
    EXPECT_EQ(axis.getMax(), 65535);
    struct Case { int value; float normalized; float throttle; };
    const Case cases[] = {
        {0, -0.5f, 1.0f},
        {32767, 0.0f, 0.5f},
        {65535, 0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(axis.normalize(c.value), c.normalized, 1e-4) << c.value;
        EXPECT_NEAR(axis.throttle(c.value), c.throttle, 1e-4) << c.value;
    }
    // The centre is exactly 32767: one step above it is no longer 0.
    EXPECT_EQ(axis.normalize(32767), 0.0f);
    EXPECT_GT(axis.normalize(32768), 0.0f);
    EXPECT_EQ(axis.throttle(0), 1.0f);
    EXPECT_EQ(axis.throttle(65535), 0.0f);
}

TEST(JoystickAxis, CentreTruncatesTowardZero) {
    // (-3 + 0) / 2 is -1, not -2.
    JoystickAxis axis(-3, 0);
    EXPECT_EQ(axis.normalize(-1), 0.0f);
    // The centre is -1 and the width is 3, so 0 gives (0 - (-1)) / 3 = 1/3.
    EXPECT_FLOAT_EQ(axis.normalize(0), 1.0f / 3.0f);
}

// A width of zero or less must not divide: normalize answers 0 and throttle answers 1 for any
// value.
TEST(JoystickAxis, EmptyOrInvertedRangeStaysFinite) {
    const std::pair<int, int> ranges[] = {{0, 0}, {500, 500}, {100, 0}};
    for (auto [lo, hi] : ranges) {
        JoystickAxis axis(lo, hi);
        for (int value : {0, 100, 500, 65535}) {
            EXPECT_EQ(axis.normalize(value), 0.0f) << lo << ".." << hi << " at " << value;
            EXPECT_EQ(axis.throttle(value), 1.0f) << lo << ".." << hi << " at " << value;
        }
    }
}
