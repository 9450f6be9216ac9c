/*
 * Checks the math types against exact results. fastSqrt is compared with exact roots and with its
 * own bit-level granularity. Vec3 transforms, rotation, ties in min and max, lerp and
 * normalization are checked, as are Color blending and scaling, the 64-bit edge and centre
 * arithmetic of Rect, and how tokenize appends. fastSqrt needs its tables, which the fixture
 * builds once for the whole suite before any test runs.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>

#include "core/Color.h"
#include "core/Rect.h"
#include "core/Tokenize.h"
#include "core/Vec3.h"

namespace {

class VectorTest : public ::testing::Test {
protected:
    // Runs once per suite; fastSqrt, and normalized through its fast length, depend on these
    // tables.
    static void SetUpTestSuite() { buildSqrtTables(); }
};

// Copies the bits through memcpy, avoiding the undefined behaviour of casting a pointer between
// float and uint32_t.
float withBits(uint32_t b) {
    float f;
    std::memcpy(&f, &b, 4);
    return f;
}

uint32_t bitsOf(float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

TEST_F(VectorTest, FastSqrtExactValues) {
    struct Case {
        float in, out;
    } cases[] = {{0.0f, 0.0f}, {1.0f, 1.0f}, {4.0f, 2.0f}, {0.25f, 0.5f}, {100.0f, 10.0f}};
    for (const auto& c : cases) EXPECT_EQ(fastSqrt(c.in), c.out) << c.in;
}

// -0.0f has its sign bit set, yet the result must compare equal to 0.
TEST_F(VectorTest, FastSqrtOfNegativeZeroIsZero) {
    EXPECT_EQ(fastSqrt(-0.0f), 0.0f);
}

TEST_F(VectorTest, FastSqrtRelativeErrorOverExponentRange) {
    double worst = 0;
    // Covers 121 exponents times 257 mantissa steps from 1.0 to 1.999; the worst relative error
    // against the double root must stay within 3e-5.
    for (int e = -60; e <= 60; ++e) {
        for (int k = 0; k < 257; ++k) {
            double mant = 1.0 + k / 256.0 * 0.999;
            float v = static_cast<float>(std::ldexp(mant, e));
            double exact = std::sqrt(static_cast<double>(v));
            double rel = std::fabs(fastSqrt(v) - exact) / exact;
            if (rel > worst) worst = rel;
        }
    }
    EXPECT_LE(worst, 3e-5);
}

TEST_F(VectorTest, FastSqrtIgnoresLowEightMantissaBits) {
    for (uint32_t base : {0x3F800000u, 0x40490FDBu, 0x3E2AAAABu, 0x47C35000u}) {
        // The base has its low eight bits cleared; setting any of the patterns 1, 18, 35 and
        // onward must leave the result bit-identical, so those bits never reach the output.
        uint32_t b0 = base & ~0xFFu;
        for (uint32_t low = 1; low < 256; low += 17)
            EXPECT_EQ(bitsOf(fastSqrt(withBits(b0))), bitsOf(fastSqrt(withBits(b0 | low))));
    }
}

TEST_F(VectorTest, TransformMatchesTransform3WithTranslation) {
    // A non-symmetric matrix: transform reads it by columns, transform3 by rows.
    float m[16] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 20, 30, 1};
    float transposed[16];
    // Swapping rows and columns lets transform3, which reads by rows, see the same 3×3 part that
    // transform reads by columns; the translation in elements 12 to 14 is added by hand.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) transposed[r * 4 + c] = m[c * 4 + r];
    Vec3 v(1.5f, -2.0f, 0.5f);
    Vec3 a = v.transform(m);
    Vec3 b = Vec3::transform3(transposed, v) + Vec3(10, 20, 30);
    EXPECT_FLOAT_EQ(a.x, b.x);
    EXPECT_FLOAT_EQ(a.y, b.y);
    EXPECT_FLOAT_EQ(a.z, b.z);
    float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The identity must give back v exactly, not only nearly.
    EXPECT_EQ(v.transform(identity), v);
}

TEST_F(VectorTest, RotateAboutZ) {
    // A quarter turn about +z carries the x axis onto the y axis; a zero angle must return the
    // input unchanged.
    Vec3 r = Vec3(1, 0, 0).rotate(Vec3(0, 0, 1), static_cast<float>(M_PI / 2));
    EXPECT_NEAR(r.x, 0.0f, 1e-6);
    EXPECT_NEAR(r.y, 1.0f, 1e-6);
    EXPECT_NEAR(r.z, 0.0f, 1e-6);
    EXPECT_EQ(Vec3(3, 4, 5).rotate(Vec3(0, 1, 0), 0.0f), Vec3(3, 4, 5));
}

TEST_F(VectorTest, MinMaxTakeTheOtherOnTies) {
    // 0.0 and -0.0 compare equal, so the sign bit shows which operand a tie returns: in each call,
    // for min and for max, it is the argument.
    Vec3 pz(0.0f, 1.0f, 2.0f), nz(-0.0f, 1.0f, 2.0f);
    EXPECT_TRUE(std::signbit(pz.min(nz).x));
    EXPECT_FALSE(std::signbit(nz.min(pz).x));
    EXPECT_TRUE(std::signbit(pz.max(nz).x));
    // Away from ties the choice is made per component: min of (1,5,3) and (2,4,3) takes 1 from the
    // first and 4 from the second.
    EXPECT_EQ(Vec3(1, 5, 3).min(Vec3(2, 4, 3)), Vec3(1, 4, 3));
    EXPECT_EQ(Vec3(1, 5, 3).max(Vec3(2, 4, 3)), Vec3(2, 5, 3));
}

TEST_F(VectorTest, LerpWeights) {
    Vec3 a(0, 0, 0), b(10, 20, 30);
    EXPECT_EQ(a.lerp(b, 0.0), a);
    EXPECT_EQ(a.lerp(b, 1.0), b);
    // A quarter of the way from the origin to (10,20,30) is (2.5,5,7.5).
    EXPECT_EQ(a.lerp(b, 0.25), Vec3(2.5f, 5, 7.5f));

    Color c1(1, 0, 0, 0.5f), c2(0, 1, 0);
    // For Color the weight counts toward this colour: at 1 the RGB is c1's and at 0 it is c2's. At
    // 1, alpha is 1 and hasAlpha is false, despite c1's alpha of 0.5.
    Color t1 = c1.lerp(c2, 1.0f);
    EXPECT_EQ(t1.r, 1.0f);
    EXPECT_EQ(t1.g, 0.0f);
    EXPECT_EQ(t1.a, 1.0f);
    EXPECT_FALSE(t1.hasAlpha);
    Color t0 = c1.lerp(c2, 0.0f);
    EXPECT_EQ(t0.g, 1.0f);
    EXPECT_EQ(t0.r, 0.0f);
}

TEST_F(VectorTest, LengthAndDistance) {
    EXPECT_EQ(Vec3(0, 3, 4).length(), 5.0f);
    // (1,4,5) − (1,1,1) = (0,3,4), giving a squared length of 9 + 16 = 25 and a distance of 5.
    EXPECT_EQ(Vec3(1, 1, 1).distanceSquared(Vec3(1, 4, 5)), 25.0f);
    EXPECT_EQ(Vec3(1, 1, 1).distanceTo(Vec3(1, 4, 5)), 5.0f);
    EXPECT_EQ(Vec3(1, 0, 0).cross(Vec3(0, 1, 0)), Vec3(0, 0, 1));
}

// Division by the fast length; where that length comes out as 0 (the zero
// vector, or one so short that its squared length underflows) the result is
// the zero vector, never a division by zero.
TEST_F(VectorTest, Normalized) {
    struct Case {
        Vec3 in, out;
    } cases[] = {
        {Vec3(3, 4, 0), Vec3(0.6f, 0.8f, 0)},
        {Vec3(0, -2, 0), Vec3(0, -1, 0)},
        {Vec3(), Vec3()},
        {Vec3(1e-30f, 0, 0), Vec3()},
    };
    for (const Case& c : cases) {
        // For 1e-30 the square is 1e-60, below the smallest float, so the squared length is 0 and
        // the zero vector comes out.
        Vec3 n = c.in.normalized();
        EXPECT_EQ(n, c.out) << c.in.x << " " << c.in.y << " " << c.in.z;
        EXPECT_TRUE(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z));
    }
}

TEST_F(VectorTest, GlobalColours) {
    EXPECT_FLOAT_EQ(COLOR_SOFT_RED.r, 0.89f);
    EXPECT_FLOAT_EQ(hudColor.b, 0.97f);
    EXPECT_FALSE(hudColor.hasAlpha);
    // Scaling sets hasAlpha, and the red channel of the doubled grey must come out as exactly 1.0.
    Color s = COLOR_GREY.scaled(2.0f);
    EXPECT_TRUE(s.hasAlpha);
    EXPECT_EQ(s.r, 1.0f);
}

TEST_F(VectorTest, RectContainsAndCenter) {
    Rect r(10, 20, 5, 5);
    EXPECT_TRUE(r.contains(15, 25));
    // Both edges are inside: the near edge at 10 and the far edge at 10 + 5 = 15; 16 is outside.
    EXPECT_TRUE(r.contains(10, 20));
    EXPECT_FALSE(r.contains(16, 25));
    int cx, cy;
    // A negative size halves toward zero: 0 + (-3)/2 = -1.
    Rect(0, 0, -3, -3).getCenter(cx, cy);
    EXPECT_EQ(cx, -1);
    EXPECT_EQ(cy, -1);
}

// Edges and centres far out of the int range, as a data file may give
// them, are worked out in 64 bits: the far edge still counts, a centre
// beyond the range is the nearest end of it.
TEST_F(VectorTest, RectsReachingPastTheIntRange) {
    const struct {
        Rect r;
        int px, py;
        bool inside;
        int cx, cy;
    } cases[] = {
        {Rect(10, 20, INT_MAX, 100), 2000000000, 50, true, 1073741833, 70},
        {Rect(10, 20, INT_MAX, 100), 9, 50, false, 1073741833, 70},
        {Rect(2000000000, 0, 2000000000, 5), INT_MAX, 5, true, INT_MAX, 2},
        {Rect(INT_MAX, INT_MAX, INT_MAX, INT_MAX), INT_MAX, INT_MAX, true, INT_MAX, INT_MAX},
        {Rect(-2000000000, 0, -2000000000, 0), INT_MIN, 0, false, INT_MIN, 0},
        {Rect(INT_MIN, 0, INT_MAX, 0), -1, 0, true, -1073741825, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.r.x) + " " + std::to_string(c.r.width));
        // The far edge x + width counts as inside: in the last case INT_MIN + INT_MAX = -1, so -1
        // is inside. A zero height still holds y = 0.
        EXPECT_EQ(c.r.contains(c.px, c.py), c.inside);
        int cx = 0, cy = 0;
        // Traces: 10 + INT_MAX/2 = 10 + 1073741823 = 1073741833. 2e9 + 1e9 = 3e9 clamps to
        // INT_MAX, and -2e9 + -1e9 clamps to INT_MIN. INT_MIN + 1073741823 = -1073741825.
        c.r.getCenter(cx, cy);
        EXPECT_EQ(cx, c.cx);
        EXPECT_EQ(cy, c.cy);
    }
}

TEST(Tokenize, SplitsOnDelimiters) {
    struct Case {
        std::string text;
        std::vector<std::string> words;
    } cases[] = {
        {"  one two\tthree\n", {"one", "two", "three"}},
        {"", {}},
        {" \t\n ", {}},
        {"single", {"single"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> out{"kept"};
        // tokenize appends to out without clearing it, so "kept" must survive; runs of delimiters,
        // and text that is empty or all delimiters, add no empty words.
        tokenize(c.text, out, "\n\t ");
        std::vector<std::string> expected{"kept"};
        expected.insert(expected.end(), c.words.begin(), c.words.end());
        EXPECT_EQ(out, expected) << "'" << c.text << "'";
    }
}

}  // namespace
