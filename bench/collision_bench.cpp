// Model-against-model queries per second, bounding-volume tree against the
// brute-force reference, for a ~1,000-triangle mesh and a ~5,000-triangle one
// and each against a copy of itself. Every pose keeps the bounding spheres
// overlapping; half of the poses touch. Both stop at the first touching pair.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/collision/CollisionModel.h"
#include "platform/collision/CollisionReference.h"
#include "tests/collision/TestMeshes.h"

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

}  // namespace

BENCHMARK_MAIN();
