/*
 * Exercises the life of a CollisionModel: triangles are added, finalize() seals it, and only then
 * do model-to-model and sphere queries answer, with each model placed by its own transform or by
 * one passed to the call. The tests cover models that must never hit, degenerate triangles being
 * dropped, placement by translation, a contact point that outlasts later misses, and one model
 * queried against itself at a second pose answering like two separate copies and like the
 * reference check.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/collision/CollisionModel.h"
#include "platform/collision/CollisionReference.h"
#include "tests/collision/TestMeshes.h"

namespace {

using collision::CollisionModel;

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Each call rewrites this one file-scope buffer and returns it, so the pointer only ever holds the
// latest translation.
float translated[16];
const float* translation(float x, float y, float z) {
    for (int i = 0; i < 16; ++i) translated[i] = kIdentity[i];
    // Column-major 4x4, so the translation sits in elements 12 to 14.
    translated[12] = x;
    translated[13] = y;
    translated[14] = z;
    return translated;
}

void unitTriangle(CollisionModel& m) {
    // Right triangle in the z = 0 plane with legs of length 1 along x and y.
    m.addTriangle(0, 0, 0, 1, 0, 0, 0, 1, 0);
}

TEST(CollisionModel, EmptyOrUnfinishedModelsNeverHit) {
    CollisionModel full, empty, unfinished;
    unitTriangle(full);
    full.finalize();
    empty.finalize();
    unitTriangle(unfinished);
    const float centre[3] = {0, 0, 0};
    // An empty but finalized model and one never finalized both answer no in either role, while a
    // finished model placed over itself hits.
    EXPECT_FALSE(full.collision(empty));
    EXPECT_FALSE(empty.collision(full));
    EXPECT_FALSE(full.collision(unfinished));
    EXPECT_FALSE(unfinished.collision(full));
    EXPECT_FALSE(empty.sphereCollision(centre, 100.0f));
    EXPECT_FALSE(unfinished.sphereCollision(centre, 100.0f));
    EXPECT_TRUE(full.collision(full));
}

TEST(CollisionModel, AddingAfterFinalizeThrows) {
    CollisionModel m;
    unitTriangle(m);
    m.finalize();
    // The throwing add leaves the finished model as it was: still one triangle.
    EXPECT_THROW(unitTriangle(m), std::logic_error);
    EXPECT_EQ(m.triangleCount(), 1);
}

TEST(CollisionModel, TrianglesWithoutSurfaceAreLeftOut) {
    CollisionModel m;
    unitTriangle(m);
    m.addTriangle(0, 0, 0, 1, 1, 1, 2, 2, 2);               // collinear
    m.addTriangle(5, 5, 5, 5, 5, 5, 5, 5, 5);               // a point
    m.addTriangle(0, 0, 0, INFINITY, 0, 0, 0, 1, 0);        // not finite
    m.addTriangle(0, 0, 0, NAN, 0, 0, 0, 1, 0);
    m.finalize();
    // Of five triangles only the unit one has area and finite corners.
    EXPECT_EQ(m.triangleCount(), 1);
}

TEST(CollisionModel, TransformsPlaceBothModels) {
    CollisionModel a, b;
    unitTriangle(a);
    unitTriangle(b);
    a.finalize();
    b.finalize();
    a.setTransform(translation(10, 0, 0));
    b.setTransform(kIdentity);
    // a spans x 10 to 11 and b x 0 to 1, so no overlap; moving b to 10.5 makes them share x 10.5
    // to 11 in the z = 0 plane, where the contact point must lie.
    EXPECT_FALSE(a.collision(b));
    b.setTransform(translation(10.5f, 0, 0));
    EXPECT_TRUE(a.collision(b));
    float p[3];
    ASSERT_TRUE(a.getCollisionPoint(p));
    EXPECT_GE(p[0], 10.5f - 1e-5f);
    EXPECT_LE(p[0], 11.0f + 1e-5f);
    EXPECT_NEAR(p[2], 0.0f, 1e-6f);

    // The explicit transform for the other model wins over its own.
    EXPECT_FALSE(a.collision(b, translation(0, 0, 3)));

    // The nearest point of a is (10.2, 0.2, 0), inside the triangle since 0.2 + 0.2 < 1, at
    // distance 0.5: radius 0.5 touches, 0.49 does not.
    const float near[3] = {10.2f, 0.2f, 0.5f};
    EXPECT_TRUE(a.sphereCollision(near, 0.5f));
    EXPECT_FALSE(a.sphereCollision(near, 0.49f));
}

TEST(CollisionModel, ContactPointSurvivesLaterMisses) {
    CollisionModel a, b;
    unitTriangle(a);
    unitTriangle(b);
    a.finalize();
    b.finalize();
    float p[3] = {7, 7, 7};
    EXPECT_FALSE(a.getCollisionPoint(p));
    EXPECT_EQ(p[0], 7.0f);
    // At offset (0.5, 0.5) b's corner lies on a's long edge, so they just touch.
    ASSERT_TRUE(a.collision(b, translation(0.5f, 0.5f, 0)));
    float first[3];
    ASSERT_TRUE(a.getCollisionPoint(first));
    EXPECT_FALSE(a.collision(b, translation(5, 0, 0)));
    ASSERT_TRUE(a.getCollisionPoint(p));
    EXPECT_EQ(p[0], first[0]);
    EXPECT_EQ(p[1], first[1]);
    EXPECT_EQ(p[2], first[2]);
}

TEST(CollisionModel, OneSharedModelAnswersAsTwoCopies) {
    CollisionModel shared, copyA, copyB;
    testmeshes::addRippledTorus(shared, 12, 8, 3.0f, 1.0f);
    testmeshes::addRippledTorus(copyA, 12, 8, 3.0f, 1.0f);
    testmeshes::addRippledTorus(copyB, 12, 8, 3.0f, 1.0f);
    shared.finalize();
    copyA.finalize();
    copyB.finalize();
    // Fixed seed, so the 300 pose pairs repeat on every run.
    std::mt19937 rng(404);
    int hits = 0;
    for (int i = 0; i < 300; ++i) {
        double dir[3];
        std::uniform_real_distribution<double> reach(0.0, 9.0);
        testmeshes::Pose pa = testmeshes::randomPose(rng, reach(rng), dir);
        testmeshes::Pose pb = testmeshes::randomPose(rng, reach(rng), dir);
        shared.setTransform(pa.m);
        copyA.setTransform(pa.m);
        copyB.setTransform(pb.m);
        bool asCopies = copyA.collision(copyB);
        EXPECT_EQ(shared.collision(shared, pb.m), asCopies) << "pose " << i;
        EXPECT_EQ(collision::referenceCollision(shared, pa.m, shared, pb.m, nullptr), asCopies);
        hits += asCopies;
    }
    // Both answers must occur often enough for the agreement to mean something.
    EXPECT_GT(hits, 30);
    EXPECT_LT(hits, 270);
}

}  // namespace
