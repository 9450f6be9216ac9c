/*
 * Checks, pose by pose, that CollisionModel's tree and an FCL hierarchy built from the same kept
 * triangles give the same hit or miss. A thin spiny mesh and a compact lumpy ball are paired three
 * ways; for every pose class, classPoses yields 40 poses of b while a stays at identity. Beyond
 * agreement, each class must land on its expected side of 20 hits.
 */
#include <gtest/gtest.h>

#include "platform/collision/CollisionModel.h"
#include "tests/collision/FclPeer.h"
#include "tests/collision/TestMeshes.h"

namespace {

using collision::CollisionModel;

struct Shape {
    const char* name;
    double reach;
    // Builds the mesh into an empty model; finalize() is called afterwards by the test.
    void (*make)(CollisionModel&);
};

const Shape kShapes[] = {
    {"thin", 6.2, [](CollisionModel& m) { testmeshes::addSpines(m, 16, 3, 6.0f, 0.12f, 7); }},
    {"compact", 3.45, [](CollisionModel& m) { testmeshes::addLumpyBall(m, 12, 16, 3.0f); }},
};

// Every pose class on every pairing of a thin and a compact mesh: the tree
// and FCL give the same answer on each pose, and each class holds the
// answers its name promises for most poses.
TEST(FclAgreement, SameAnswersOnEveryPoseClass) {
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Thin with thin, thin with compact, compact with compact.
    const int pairings[3][2] = {{0, 0}, {0, 1}, {1, 1}};
    // Bumped for every pairing and class, so each set of poses is distinct yet repeatable.
    unsigned seed = 500;
    for (const auto& pr : pairings) {
        CollisionModel a, b;
        kShapes[pr[0]].make(a);
        kShapes[pr[1]].make(b);
        a.finalize();
        b.finalize();
        auto fa = fclpeer::meshOf(a);
        auto fb = fclpeer::meshOf(b);
        for (testmeshes::PoseClass kind : testmeshes::kPoseClasses) {
            SCOPED_TRACE(std::string(kShapes[pr[0]].name) + "-" + kShapes[pr[1]].name + " " +
                         testmeshes::poseClassName(kind));
            auto poses = testmeshes::classPoses(a, b, kShapes[pr[0]].reach, kShapes[pr[1]].reach, kind, 40,
                                                seed++);
            int hits = 0;
            for (size_t i = 0; i < poses.size(); ++i) {
                // Keeps the tree's a where FCL is told a sits, at identity.
                a.setTransform(identity);
                const bool tree = a.collision(b, poses[i].m);
                const bool peer = fclpeer::collide(*fa, fclpeer::transformOf(identity), *fb,
                                                   fclpeer::transformOf(poses[i].m));
                // ASSERT ends the test at the first disagreement, naming the pose.
                ASSERT_EQ(tree, peer) << "pose " << i;
                hits += tree;
            }
            // Twenty is half of the 40 poses: near misses must mostly miss, the other classes
            // mostly hit.
            if (kind == testmeshes::PoseClass::NearMiss) EXPECT_LT(hits, 20);
            else EXPECT_GT(hits, 20);
        }
    }
}

}  // namespace
