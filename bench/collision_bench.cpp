// Model-against-model queries per second.
//
// First, bounding-volume tree against the brute-force reference, for a
// ~1,000-triangle mesh and a ~5,000-triangle one and each against a copy of
// itself (Google Benchmark; every pose keeps the bounding spheres
// overlapping, half of the poses touch).
//
// Then, where FCL was found at build time, the tree side by side with FCL
// (OBBRSS trees, the library's usual choice for meshes) on the same
// triangles and the same seeded poses: near misses, grazes, shallow hits and
// deep overlaps, for a thin spindly mesh and a compact one in every pairing.
// It prints both rates and their ratio (tree / FCL) per pose class, and
// stops with status 1 if the two ever answer differently.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/collision/CollisionModel.h"
#include "platform/collision/CollisionReference.h"
#include "tests/collision/TestMeshes.h"
#ifdef VORANTIS_HAVE_FCL
#include "tests/collision/FclPeer.h"
#endif

namespace {

using collision::CollisionModel;

constexpr int kPoses = 16;
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

struct Scene {
    std::unique_ptr<CollisionModel> small, large;
    std::vector<testmeshes::Pose> poses[3];  // small-large, small-small, large-large
};

Scene& scene() {
    static Scene* s = [] {
        auto* sc = new Scene;
        sc->small = std::make_unique<CollisionModel>();
        sc->large = std::make_unique<CollisionModel>();
        testmeshes::addRippledTorus(*sc->small, 25, 20, 3.0f, 1.0f);   // 1,000 triangles
        testmeshes::addRippledTorus(*sc->large, 50, 50, 4.0f, 1.5f);   // 5,000 triangles
        sc->small->finalize();
        sc->large->finalize();
        const double rs = 3.0 + 1.3, rl = 4.0 + 1.5 * 1.3;  // bounding-sphere radii
        sc->poses[0] = testmeshes::touchingPoses(*sc->small, *sc->large, rs + rl, kPoses, 1);
        sc->poses[1] = testmeshes::touchingPoses(*sc->small, *sc->small, 2 * rs, kPoses, 2);
        sc->poses[2] = testmeshes::touchingPoses(*sc->large, *sc->large, 2 * rl, kPoses, 3);
        return sc;
    }();
    return *s;
}

void pair(int which, CollisionModel*& a, CollisionModel*& b) {
    Scene& s = scene();
    a = which == 2 ? s.large.get() : s.small.get();
    b = which == 1 ? s.small.get() : s.large.get();
}

void BM_Tree(benchmark::State& state) {
    int which = int(state.range(0));
    CollisionModel *a, *b;
    pair(which, a, b);
    const auto& poses = scene().poses[which];
    a->setTransform(kIdentity);
    int hits = 0;
    for (auto _ : state) {
        for (const auto& p : poses) hits += a->collision(*b, p.m);
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * int64_t(poses.size()));
    state.counters["hit_share"] = double(hits) / double(state.iterations() * poses.size());
}

void BM_Reference(benchmark::State& state) {
    int which = int(state.range(0));
    CollisionModel *a, *b;
    pair(which, a, b);
    const auto& poses = scene().poses[which];
    int hits = 0;
    for (auto _ : state) {
        for (const auto& p : poses) hits += collision::referenceCollision(*a, kIdentity, *b, p.m, nullptr);
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * int64_t(poses.size()));
    state.counters["hit_share"] = double(hits) / double(state.iterations() * poses.size());
}

// Argument: 0 = 1,000 against 5,000 triangles, 1 = 1,000 against a copy, 2 = 5,000 against a copy.
BENCHMARK(BM_Tree)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Reference)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

#ifdef VORANTIS_HAVE_FCL

// Queries per second of one way of answering, over the poses again and
// again for at least a quarter of a second; the best of three tries.
template <typename Query>
double rate(const std::vector<testmeshes::Pose>& poses, Query query) {
    using Clock = std::chrono::steady_clock;
    double best = 0.0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        long n = 0;
        int hits = 0;
        const auto start = Clock::now();
        double seconds = 0.0;
        do {
            for (const auto& p : poses) hits += query(p);
            n += long(poses.size());
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
        } while (seconds < 0.25);
        benchmark::DoNotOptimize(hits);
        best = std::max(best, double(n) / seconds);
    }
    return best;
}

struct Mesh {
    const char* name;
    std::unique_ptr<CollisionModel> model;
    double reach;  // bounding radius about the model's origin
    std::shared_ptr<fclpeer::Bvh> fcl;
};

// Tree against FCL on every pose class and mesh pairing; false when they
// disagree on any pose.
bool compareWithFcl() {
    Mesh meshes[2];
    meshes[0] = {"thin", std::make_unique<CollisionModel>(), 6.0 + 0.2, nullptr};
    testmeshes::addSpines(*meshes[0].model, 48, 6, 6.0f, 0.12f, 41);  // 2,496 triangles
    meshes[1] = {"compact", std::make_unique<CollisionModel>(), 3.0 * 1.15, nullptr};
    testmeshes::addLumpyBall(*meshes[1].model, 30, 40, 3.0f);  // 2,400 triangles
    for (Mesh& m : meshes) {
        m.model->finalize();
        m.fcl = fclpeer::meshOf(*m.model);
    }
    const int pairings[3][2] = {{0, 0}, {0, 1}, {1, 1}};
    std::printf("\nTree against FCL (OBBRSS), queries per second on the same triangles and poses\n");
    std::printf("%-17s %-13s %6s %12s %12s %7s\n", "meshes", "poses", "hits", "tree", "FCL", "ratio");
    bool agree = true;
    unsigned seed = 100;
    for (const auto& pr : pairings) {
        Mesh& a = meshes[pr[0]];
        Mesh& b = meshes[pr[1]];
        for (testmeshes::PoseClass kind : testmeshes::kPoseClasses) {
            std::vector<testmeshes::Pose> poses =
                testmeshes::classPoses(*a.model, *b.model, a.reach, b.reach, kind, 64, seed++);
            std::vector<fcl::Transform3d> fclPoses;
            for (const auto& p : poses) fclPoses.push_back(fclpeer::transformOf(p.m));
            const fcl::Transform3d origin = fclpeer::transformOf(kIdentity);
            a.model->setTransform(kIdentity);
            int hits = 0;
            for (size_t i = 0; i < poses.size(); ++i) {
                const bool tree = a.model->collision(*b.model, poses[i].m);
                const bool peer = fclpeer::collide(*a.fcl, origin, *b.fcl, fclPoses[i]);
                if (tree != peer) {
                    std::printf("disagreement: %s-%s, %s pose %zu: tree %d, FCL %d\n", a.name, b.name,
                                testmeshes::poseClassName(kind), i, tree, peer);
                    agree = false;
                }
                hits += tree;
            }
            const double treeRate = rate(poses, [&](const testmeshes::Pose& p) {
                return int(a.model->collision(*b.model, p.m));
            });
            size_t next = 0;
            const double fclRate = rate(poses, [&](const testmeshes::Pose&) {
                const fcl::Transform3d& t = fclPoses[next];
                next = (next + 1) % fclPoses.size();
                return int(fclpeer::collide(*a.fcl, origin, *b.fcl, t));
            });
            char label[32];
            std::snprintf(label, sizeof label, "%s-%s", a.name, b.name);
            std::printf("%-17s %-13s %3d/%-2zu %12.0f %12.0f %7.2f\n", label, testmeshes::poseClassName(kind),
                        hits, poses.size(), treeRate, fclRate, treeRate / fclRate);
        }
    }
    return agree;
}

#endif

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
#ifdef VORANTIS_HAVE_FCL
    if (!compareWithFcl()) return 1;
#else
    std::printf("\nFCL was not found when this was built: no side-by-side figures.\n");
#endif
    return 0;
}
