/*
 * Replaces the global operator new and delete with versions that count each allocation, then runs
 * the model-to-model query in both directions and the sphere query over a batch of touching poses,
 * requiring the count to stay unchanged across them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/collision/CollisionModel.h"
#include "tests/collision/TestMeshes.h"

// Counts every allocation of this program, so a test can show that a stretch
// of code makes none.
namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    ++allocations;
    // A zero-size request is raised to one byte, so an empty malloc result cannot be mistaken for
    // failure.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
// The sized delete is replaced too, so every release goes through free to match malloc.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(CollisionQueries, AllocateNothing) {
    collision::CollisionModel a, b;
    testmeshes::addRippledTorus(a, 16, 8, 3.0f, 1.0f);
    testmeshes::addRippledTorus(b, 12, 10, 2.0f, 0.6f);
    a.finalize();
    b.finalize();
    std::vector<testmeshes::Pose> poses = testmeshes::touchingPoses(a, b, 7.0, 20, 5);
    std::vector<char> answers;
    // Three answers per pose, reserved ahead so push_back inside the measured loop allocates
    // nothing.
    answers.reserve(poses.size() * 3);
    const float centre[3] = {3.0f, 0.0f, 0.0f};

    // Taken after all setup, so only the queries are counted.
    long before = allocations.load();
    for (const testmeshes::Pose& p : poses) {
        answers.push_back(a.collision(b, p.m));
        b.setTransform(p.m);
        answers.push_back(b.collision(a));
        answers.push_back(b.sphereCollision(centre, 1.0f));
    }
    EXPECT_EQ(allocations.load() - before, 0);
    // The poses alternate between touching and not.
    EXPECT_EQ(answers[0], 1);
    // Index 3 is the second pose's first answer.
    EXPECT_EQ(answers[3], 0);
}

}  // namespace
