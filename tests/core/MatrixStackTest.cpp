/*
 * Unit tests of MatrixStack alone. It starts with one identity matrix, each operation multiplies
 * onto the right of the top matrix, and rotations take degrees and follow the right-hand rule.
 * Push copies the top, while pop restores the one beneath but never removes the last. Multiply
 * takes column-major arrays. apply maps a point through the current top matrix.
 */
#include <gtest/gtest.h>

#include "core/MatrixStack.h"
#include "core/Vec3.h"

namespace {

void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

Vec3 apply(const MatrixStack& s, const Vec3& p) { return p.transform(s.current()); }

TEST(MatrixStackTest, StartsWithOneIdentityMatrix) {
    MatrixStack s;
    float m[16];
    s.read(m);
    // Entries 0, 5, 10 and 15 form the diagonal of a 4x4 array.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
    EXPECT_EQ(s.depth(), 1u);
}

TEST(MatrixStackTest, OperationsMultiplyOnTheRight) {
    // Translate then rotate: the point is turned first, then moved.
    MatrixStack s;
    s.translate(10, 0, 0);
    s.rotate(90, 0, 1, 0);
    // (0, 0, 1) turned 90 degrees about y becomes (1, 0, 0), and the move of 10 in x then gives
    // (11, 0, 0).
    expectNear(apply(s, Vec3(0, 0, 1)), Vec3(11, 0, 0));
    // Rotate then translate: the move itself is turned.
    MatrixStack t;
    t.rotate(90, 0, 1, 0);
    t.translate(10, 0, 0);
    // The move of 10 in x is itself turned 90 degrees about y, into (0, 0, -10).
    expectNear(apply(t, Vec3(0, 0, 0)), Vec3(0, 0, -10));
}

TEST(MatrixStackTest, RotationsFollowTheRightHandRule) {
    struct Case {
        float degrees;
        Vec3 axis;
        Vec3 in;
        Vec3 out;
    };
    // Each case gives a turn, an axis, a point and where the point must land. 120 degrees about
    // (1, 1, 1) cycles x to y, and 180 degrees about (1, 1, 0) swaps x and y.
    const Case cases[] = {
        {90, Vec3(0, 0, 1), Vec3(1, 0, 0), Vec3(0, 1, 0)},
        {90, Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)},
        {90, Vec3(0, 1, 0), Vec3(0, 0, 1), Vec3(1, 0, 0)},
        {-90, Vec3(0, 1, 0), Vec3(0, 0, 1), Vec3(-1, 0, 0)},
        // The axis need not be of unit length.
        {90, Vec3(0, 0, 7), Vec3(1, 0, 0), Vec3(0, 1, 0)},
        {120, Vec3(1, 1, 1), Vec3(1, 0, 0), Vec3(0, 1, 0)},
        {180, Vec3(1, 1, 0), Vec3(1, 0, 0), Vec3(0, 1, 0)},
        // No axis: nothing turns.
        {45, Vec3(0, 0, 0), Vec3(1, 2, 3), Vec3(1, 2, 3)},
    };
    for (const Case& c : cases) {
        MatrixStack s;
        s.rotate(c.degrees, c.axis.x, c.axis.y, c.axis.z);
        SCOPED_TRACE(testing::Message() << c.degrees << " about " << c.axis.x << "," << c.axis.y
                                        << "," << c.axis.z);
        expectNear(apply(s, c.in), c.out);
    }
}

TEST(MatrixStackTest, PushKeepsAndPopRestores) {
    MatrixStack s;
    s.translate(1, 2, 3);
    s.push();
    EXPECT_EQ(s.depth(), 2u);
    expectNear(apply(s, Vec3()), Vec3(1, 2, 3));
    s.rotate(90, 0, 0, 1);
    s.translate(5, 0, 0);
    // After the push, the 90-degree turn about z makes the move of (5, 0, 0) into (0, 5, 0), which
    // added to the kept (1, 2, 3) gives (1, 7, 3).
    expectNear(apply(s, Vec3()), Vec3(1, 7, 3));
    // loadIdentity resets only the top copy, so the pushed matrix below still holds the
    // translation for pop to restore.
    s.loadIdentity();
    expectNear(apply(s, Vec3()), Vec3());
    EXPECT_TRUE(s.pop());
    expectNear(apply(s, Vec3()), Vec3(1, 2, 3));
    // The last matrix cannot be popped.
    EXPECT_FALSE(s.pop());
    EXPECT_EQ(s.depth(), 1u);
    expectNear(apply(s, Vec3()), Vec3(1, 2, 3));
}

TEST(MatrixStackTest, MultiplyUsesColumnMajorMatrices) {
    // A scale by 2 with a move of (0, 0, 4) in the last column.
    const float m[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 4, 1};
    MatrixStack s;
    s.translate(1, 0, 0);
    s.multiply(m);
    // The scale-and-move gives (2, 2, 6) from (1, 1, 1), and the earlier translate then adds 1 in
    // x, giving (3, 2, 6).
    expectNear(apply(s, Vec3(1, 1, 1)), Vec3(3, 2, 6));
}

}  // namespace
