/*
 * Tests lensFlareElements as a pure function of the window centre, the sun's window point, the sun
 * colour and the cockpit-details flag. Every element's centre must be sun + (centre - sun)·t with
 * z 0, so t = 0 is the sun and t = 1 the centre. Without details only the three glows at the sun
 * remain; with details there are fifteen in a fixed table order, whose pictures, sizes and colours
 * are pinned here.
 */
#include <gtest/gtest.h>

#include "world/effects/FlareElements.h"

namespace {

const Vec3 kCentre(320, 240, 0);
const Vec3 kSun(100, 400, 0);
const Color kSunColor(0.8f, 0.6f, 0.4f, 0.9f);

// Positions are compared to within 1e-3 of a pixel, but z must be exactly 0.
void expectAt(const Vec3& got, const Vec3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3);
    EXPECT_NEAR(got.y, want.y, 1e-3);
    EXPECT_EQ(got.z, 0.0f);
}

TEST(FlareElements, WithoutCockpitDetailsOnlyTheThreeGlowsAtTheSun) {
    const auto elements = lensFlareElements(kCentre, kSun, kSunColor, false);
    ASSERT_EQ(elements.size(), 3u);
    const FlarePicture pictures[] = {FlarePicture::BigGlow, FlarePicture::Streaks, FlarePicture::HardGlow};
    // The two large glows have size 8 and the hard glow 1.25.
    const float sizes[] = {8.0f, 8.0f, 1.25f};
    for (size_t i = 0; i < elements.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(elements[i].picture, pictures[i]);
        EXPECT_EQ(elements[i].size, sizes[i]);
        expectAt(elements[i].centre, kSun);
    }
}

TEST(FlareElements, WithCockpitDetailsTheWholeLineInTableOrder) {
    const auto elements = lensFlareElements(kCentre, kSun, kSunColor, true);
    ASSERT_EQ(elements.size(), 15u);
    // The table is not sorted by t (0.57 comes before 0.551, 1.3 before 1.26), so elements must
    // keep table order.
    const float ts[] = {0, 0, 0, 0.2f, 0.3f, 0.35f, 0.57f, 0.551f, 0.95f, 0.98f, 1.3f, 1.26f, 1.6f, 1.56f, 2.0f};
    for (size_t i = 0; i < elements.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(elements[i].t, ts[i]);
        expectAt(elements[i].centre, kSun + (kCentre - kSun) * ts[i]);
    }
    // t = 1 would be the centre; t = 2 is the sun mirrored through it.
    expectAt(elements[14].centre, Vec3(540, 80, 0));
    EXPECT_EQ(elements[14].picture, FlarePicture::Halo);
    EXPECT_EQ(elements[13].picture, FlarePicture::BigGlow);
    EXPECT_EQ(elements[13].size, 0.6f);
    EXPECT_FLOAT_EQ(elements[13].color.r, 0.8f);
    EXPECT_FLOAT_EQ(elements[13].color.g, 0.5f);
    EXPECT_FLOAT_EQ(elements[13].color.b, 0.1f);
    EXPECT_FLOAT_EQ(elements[13].color.a, 0.5f);
}

TEST(FlareElements, TheFirstTwoTakeTheSunColourBrightenedWithItsAlphaKept) {
    const auto elements = lensFlareElements(kCentre, kSun, kSunColor, true);
    for (int i : {0, 1}) {
        SCOPED_TRACE(i);
        // Only red, green and blue are scaled by 1.05; alpha stays the sun's 0.9 and hasAlpha is
        // set.
        EXPECT_FLOAT_EQ(elements[i].color.r, 0.8f * 1.05f);
        EXPECT_FLOAT_EQ(elements[i].color.g, 0.6f * 1.05f);
        EXPECT_FLOAT_EQ(elements[i].color.b, 0.4f * 1.05f);
        EXPECT_FLOAT_EQ(elements[i].color.a, 0.9f);
        EXPECT_TRUE(elements[i].color.hasAlpha);
    }
    // The third keeps its own colour whatever the sun's.
    EXPECT_FLOAT_EQ(elements[2].color.r, 0.8f);
    EXPECT_FLOAT_EQ(elements[2].color.b, 1.0f);
    EXPECT_FLOAT_EQ(elements[2].color.a, 0.5f);
}

}  // namespace
