/*
 * Table-driven checks that three collision paths agree on whether two triangles touch: the
 * triangle-pair primitive, a tree query between two one-triangle CollisionModels, and the
 * reference collision. Each case runs in both argument orders, and every reported contact point
 * must lie on both triangles. A second table does the same for a sphere against the base triangle,
 * through the tree and the reference sphere query. Each case's name becomes its test name.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/collision/CollisionModel.h"
#include "platform/collision/CollisionReference.h"
#include "platform/collision/TriangleGeometry.h"

namespace {

using Tri = std::array<float, 9>;

struct PairCase {
    std::string name;
    Tri a;
    Tri b;
    bool hit;
};

// A is the right triangle (0,0,0) (2,0,0) (0,2,0) in the plane z = 0 unless a case says otherwise.
const Tri kBase = {0, 0, 0, 2, 0, 0, 0, 2, 0};

// Near-boundary cases pair a hit with a miss. In "edge passing just outside", b's edge runs from y
// = -1.001 at z = -1 to y = 0.999 at z = 1, so it crosses z = 0 at (1, -0.001, 0), just past A's
// edge y = 0. In "coplanar, a hair apart", b's corner has x + y = 2.02, just beyond A's long edge
// x + y = 2. Both degenerate triangles of b are expected not to touch.
const PairCase kCases[] = {
    {"crossing", kBase, {0.5f, 0.5f, -1, 0.5f, 0.5f, 1, 3, 3, 0}, true},
    {"interlocked", kBase, {1, -1, -1, 1, 1, 1, 1, 1, -1}, true},
    {"vertex on face", kBase, {0.5f, 0.5f, 0, 1, 0.5f, 1, 0.5f, 1, 1}, true},
    {"vertex just above face", kBase, {0.5f, 0.5f, 0.001f, 1, 0.5f, 1, 0.5f, 1, 1}, false},
    {"vertex on edge", kBase, {1, 0, 0, 1, -1, 1, 2, -1, 1}, true},
    {"shared edge, folded", kBase, {0, 0, 0, 2, 0, 0, 0, 0, 2}, true},
    {"shared vertex only", kBase, {0, 0, 0, -1, -1, 1, -1, 0, 2}, true},
    {"edges crossing at a point", kBase, {1, -1, -1, 1, 1, 1, 1, -3, 1}, true},
    {"edge passing just outside", kBase, {1, -1.001f, -1, 1, 0.999f, 1, 1, -3, 1}, false},
    {"coplanar overlapping", kBase, {0.5f, 0.5f, 0, 3, 0.5f, 0, 0.5f, 3, 0}, true},
    {"coplanar, one inside the other", kBase, {0.2f, 0.2f, 0, 0.6f, 0.2f, 0, 0.2f, 0.6f, 0}, true},
    {"coplanar, corner on edge", kBase, {1, 1, 0, 3, 1, 0, 1, 3, 0}, true},
    {"coplanar, sharing an edge", kBase, {2, 0, 0, 0, 2, 0, 2, 2, 0}, true},
    {"coplanar apart", kBase, {3, 3, 0, 4, 3, 0, 3, 4, 0}, false},
    {"coplanar, a hair apart", kBase, {1.01f, 1.01f, 0, 3, 1.01f, 0, 1.01f, 3, 0}, false},
    {"parallel planes", kBase, {0, 0, 0.5f, 2, 0, 0.5f, 0, 2, 0.5f}, false},
    {"plane crossed outside the triangle", kBase, {3, 3, -1, 3, 3, 1, 4, 4, 0}, false},
    {"degenerate segment through the face", kBase, {0.5f, 0.5f, -1, 0.5f, 0.5f, 1, 0.5f, 0.5f, 0}, false},
    {"degenerate point on the face", kBase, {0.5f, 0.5f, 0, 0.5f, 0.5f, 0, 0.5f, 0.5f, 0}, false},
};

collision::WorldTriangle place(const Tri& t) { return collision::placeTriangle(t.data(), nullptr); }

// A point on a closed triangle lies within a rounding error of it.
bool onTriangle(const Tri& t, const float* p) {
    // triangleNearPoint takes doubles, so the float point is widened first. The 1e-5 tolerance
    // absorbs float rounding in the computed contact point.
    const double c[3] = {p[0], p[1], p[2]};
    return collision::triangleNearPoint(place(t), c, 1e-5);
}

class TrianglePairs : public ::testing::TestWithParam<PairCase> {};

TEST_P(TrianglePairs, GeometryTreeAndReferenceAgreeInBothOrders) {
    const PairCase& c = GetParam();
    // Swapping the arguments catches any test that is asymmetric in its two triangles.
    for (int order = 0; order < 2; ++order) {
        const Tri& first = order == 0 ? c.a : c.b;
        const Tri& second = order == 0 ? c.b : c.a;
        SCOPED_TRACE(order == 0 ? "a against b" : "b against a");
        double point[3];
        // Only the boolean result is compared here; the point filled in by trianglesTouch is not
        // checked.
        EXPECT_EQ(collision::trianglesTouch(place(first), place(second), point), c.hit);

        collision::CollisionModel ma, mb;
        ma.addTriangle(first.data());
        mb.addTriangle(second.data());
        ma.finalize();
        mb.finalize();
        // Both points start at zero, so a failed check prints zeros rather than garbage.
        float tree[3] = {0, 0, 0}, ref[3] = {0, 0, 0};
        EXPECT_EQ(ma.collision(mb), c.hit);
        EXPECT_EQ(collision::referenceCollision(ma, nullptr, mb, nullptr, ref), c.hit);
        // Called after ma.collision(mb); it is expected to report a point exactly when that call
        // found a hit.
        EXPECT_EQ(ma.getCollisionPoint(tree), c.hit);
        if (c.hit) {
            EXPECT_TRUE(onTriangle(first, tree) && onTriangle(second, tree))
                << tree[0] << " " << tree[1] << " " << tree[2];
            EXPECT_TRUE(onTriangle(first, ref) && onTriangle(second, ref));
        }
    }
}

// gtest test names allow only letters, digits and underscores, so every other character becomes
// '_'. For example, "shared edge, folded" becomes "shared_edge__folded".
INSTANTIATE_TEST_SUITE_P(Table, TrianglePairs, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PairCase>& info) {
                             std::string n;
                             for (char ch : info.param.name) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return n;
                         });

struct SphereCase {
    std::string name;
    float centre[3];
    float radius;
    bool hit;
};

const SphereCase kSpheres[] = {
    {"above the face, touching", {0.5f, 0.5f, 1}, 1.0f, true},
    {"above the face, short", {0.5f, 0.5f, 1}, 0.999f, false},
    {"in the plane beyond the long edge", {2, 2, 0}, 1.4143f, true},
    {"in the plane beyond the long edge, short", {2, 2, 0}, 1.414f, false},
    {"beyond a corner", {-3, -4, 0}, 5.0f, true},
    {"beyond a corner, short", {-3, -4, 0}, 4.99f, false},
    {"centre on the face, zero radius", {0.5f, 0.5f, 0}, 0.0f, true},
};

class Spheres : public ::testing::TestWithParam<SphereCase> {};

TEST_P(Spheres, TreeAndReferenceAgree) {
    const SphereCase& c = GetParam();
    collision::CollisionModel m;
    m.addTriangle(kBase.data());
    m.finalize();
    EXPECT_EQ(m.sphereCollision(c.centre, c.radius), c.hit);
    EXPECT_EQ(collision::referenceSphereCollision(m, nullptr, c.centre, c.radius), c.hit);
}

INSTANTIATE_TEST_SUITE_P(Table, Spheres, ::testing::ValuesIn(kSpheres),
                         [](const ::testing::TestParamInfo<SphereCase>& info) {
                             std::string n;
                             for (char ch : info.param.name) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return n;
                         });

}  // namespace
