#include <gtest/gtest.h>

#include "platform/collision/CollisionModel.h"
#include "platform/collision/CollisionReference.h"
#include "tests/collision/TestMeshes.h"

namespace {

using collision::CollisionModel;

class RandomPoses : public ::testing::Test {
protected:
    void SetUp() override {
        testmeshes::addRippledTorus(a_, 16, 8, 3.0f, 1.0f);   // 256 triangles
        testmeshes::addRippledTorus(b_, 12, 10, 2.0f, 0.6f);  // 240 triangles
        a_.finalize();
        b_.finalize();
    }
    CollisionModel a_, b_;
};

// The point lies on the model placed by the transform (within rounding).
bool onModel(const CollisionModel& m, const float* transform, const float* p) {
    return collision::referenceSphereCollision(m, transform, p, 1e-4f);
}

TEST_F(RandomPoses, TreeMatchesReferenceAndContactLiesOnBothModels) {
    // Spheres: a reaches 4.3, b 2.8; every pose keeps the centres closer than that.
    std::vector<testmeshes::Pose> poses = testmeshes::contactPoses(a_, b_, 7.0, 2000, 2026);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    int hits = 0;
    for (size_t i = 0; i < poses.size(); ++i) {
        const float* pb = poses[i].m;
        a_.setTransform(identity);
        bool tree = a_.collision(b_, pb);
        bool ref = collision::referenceCollision(a_, identity, b_, pb, nullptr);
        ASSERT_EQ(tree, ref) << "pose " << i;
        if (tree) {
            ++hits;
            float p[3];
            ASSERT_TRUE(a_.getCollisionPoint(p));
            EXPECT_TRUE(onModel(a_, identity, p) && onModel(b_, pb, p)) << "pose " << i;
        }
        // The same pair seen from the other model, with the first one moved instead.
        b_.setTransform(pb);
        ASSERT_EQ(b_.collision(a_, identity), tree) << "pose " << i;
    }
    // Both answers are well represented.
    EXPECT_GT(hits, 400);
    EXPECT_LT(hits, 1600);
}

// Transforms that are not quite rotations: frames made with the table
// square root are a few parts in 10^5 off, and a model may be scaled or
// sheared outright. The tree still answers as the reference, also a hair
// either side of contact.
TEST_F(RandomPoses, NearlyRigidAndShearedPosesMatchReference) {
    struct Warp {
        const char* what;
        float m[9];  // column-major 3x3 applied after the rotation
    } warps[] = {
        {"rotation", {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {"table square root", {1.00003f, 0, 0, 0, 0.99998f, 0, 0, 0, 1.00002f}},
        {"scaled and sheared", {1.3f, 0.2f, 0, 0, 0.7f, 0, 0.4f, 0, 1.1f}},
    };
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (const Warp& w : warps) {
        SCOPED_TRACE(w.what);
        std::vector<testmeshes::Pose> poses = testmeshes::contactPoses(a_, b_, 7.0, 150, 99);
        int hits = 0;
        for (size_t i = 0; i < poses.size(); ++i) {
            testmeshes::Pose p = poses[i];
            float l[9];
            for (int c = 0; c < 3; ++c)
                for (int r = 0; r < 3; ++r)
                    l[3 * c + r] = w.m[r] * p.m[4 * c] + w.m[3 + r] * p.m[4 * c + 1] + w.m[6 + r] * p.m[4 * c + 2];
            for (int c = 0; c < 3; ++c)
                for (int r = 0; r < 3; ++r) p.m[4 * c + r] = l[3 * c + r];
            a_.setTransform(identity);
            const bool tree = a_.collision(b_, p.m);
            ASSERT_EQ(tree, collision::referenceCollision(a_, identity, b_, p.m, nullptr)) << "pose " << i;
            b_.setTransform(p.m);
            ASSERT_EQ(b_.collision(a_, identity), tree) << "pose " << i;
            hits += tree;
        }
        EXPECT_GT(hits, 30);
        EXPECT_LT(hits, 120);
    }
}

TEST_F(RandomPoses, SphereTestsMatchReference) {
    std::mt19937 rng(77);
    std::uniform_real_distribution<double> spread(-5.0, 5.0), radius(0.0, 1.5);
    int hits = 0;
    for (int i = 0; i < 2000; ++i) {
        double dir[3];
        testmeshes::Pose p = testmeshes::randomPose(rng, spread(rng), dir);
        a_.setTransform(p.m);
        const float centre[3] = {float(spread(rng)), float(spread(rng)), float(spread(rng))};
        float r = float(radius(rng));
        bool tree = a_.sphereCollision(centre, r);
        ASSERT_EQ(tree, collision::referenceSphereCollision(a_, p.m, centre, r)) << "sphere " << i;
        hits += tree;
    }
    EXPECT_GT(hits, 200);
    EXPECT_LT(hits, 1800);
}

}  // namespace
