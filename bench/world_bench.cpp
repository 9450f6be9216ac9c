// One World::update of a generated battle at constant density, with the
// spatial index and with the all-pairs pass and full scans: mostly gun shots,
// then ships (whose AI stand-ins look for obstacles every frame), missiles,
// debris and eject pods, a capital ship per 1,000 objects and a 512-asteroid
// field around the battle. Prints the time per frame and per object, the
// speed-up at 1,000 objects and how the indexed time per object grows from
// 1,000 to 5,000 objects.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/GameRandom.h"
#include "platform/collision/CollisionModel.h"
#include "world/Asteroid.h"
#include "world/CombatRoles.h"
#include "world/Targetable.h"
#include "world/World.h"

namespace {

// With half = 0.5 * kSpacing * cbrt(n) the box holds one object per 60^3 units at any n; for n =
// 1,000 the cube root is 10, so half is 300 and the box is 600 units wide.
constexpr float kSpacing = 60.0f;  // one object per 60 x 60 x 60 units
// Each update moves a body by velocity_ * kStep, so a shot at 600 on an axis goes 10 units along
// it per update.
constexpr float kStep = 1.0f / 60.0f;

// Builds a closed box of twelve triangles centred on the origin, with half-extents h; each face's
// corners run (-1,-1), (1,-1), (1,1), (-1,1) in its two free axes and are split along the
// c[0]-c[2] diagonal.
std::unique_ptr<collision::CollisionModel> boxModel(Vec3 h) {
    auto m = std::make_unique<collision::CollisionModel>();
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            Vec3 c[4];
            for (int i = 0; i < 4; ++i) {
                float u = (i == 1 || i == 2) ? 1.0f : -1.0f, v = (i >= 2) ? 1.0f : -1.0f;
                float p[3];
                p[axis] = side;
                p[(axis + 1) % 3] = u;
                p[(axis + 2) % 3] = v;
                c[i] = Vec3(p[0] * h.x, p[1] * h.y, p[2] * h.z);
            }
            m->addTriangle(c[0].x, c[0].y, c[0].z, c[1].x, c[1].y, c[1].z, c[2].x, c[2].y, c[2].z);
            m->addTriangle(c[0].x, c[0].y, c[0].z, c[2].x, c[2].y, c[2].z, c[3].x, c[3].y, c[3].z);
        }
    }
    // Runs only after all twelve triangles are added.
    m->finalize();
    return m;
}

// Bodies keep only raw pointers into these models, so a Models must outlive every battle built
// from it; worldUpdate keeps one static for that reason.
struct Models {
    std::unique_ptr<collision::CollisionModel> shot = boxModel(Vec3(0.3f, 0.3f, 1.0f));
    std::unique_ptr<collision::CollisionModel> ship = boxModel(Vec3(5, 2, 8));
    std::unique_ptr<collision::CollisionModel> hull = boxModel(Vec3(60, 40, 200));
};

// A flying object of any kind; ships look for obstacles in their update.
class Body : public Targetable, public ShipBody, public CapitalBody {
public:
    Body(int kind, Vec3 p, float r, Vec3 size, collision::CollisionModel* model, World* world,
         float half)
        : Targetable(nullptr, FacingGauge(), FacingGauge(), 0, 30, 30, 30, 1, 1, nullptr, "body"),
          kind_(kind), size_(size), model_(model), world_(world), half_(half) {
        setPosition(p);
        radius = r;
        radiusSquared = r * r;
    }
    // kind_ is a bit mask: the answer is the bits it shares with mask, nonzero on any overlap.
    int isKind(int mask) override { return mask & kind_; }
    Vec3 getSize() override { return size_; }
    collision::CollisionModel* getCollisionModel() override { return model_; }
    // A shot or missile that touches something is spent; the gun fires a
    // new one from somewhere else in the battle.
    void collide(Object3d*) override {
        // Only shots (0x9) and missiles (0x7) are spent; the move itself waits for the next
        // update.
        if (kind_ == 0x9 || kind_ == 0x7) spent_ = true;
    }
    void update() override {
        if (spent_) {
            // Every body's generator starts from the same seed, so spent bodies draw the same
            // sequence of places.
            setPosition(next(), next(), next());
            spent_ = false;
        }
        Vec3 p = getPosition() + velocity_ * kStep;
        // The battle keeps its density: what leaves the box comes back on the far side.
        auto wrap = [&](float v) { return v > half_ ? v - 2 * half_ : (v < -half_ ? v + 2 * half_ : v); };
        setPosition(wrap(p.x), wrap(p.y), wrap(p.z));
        // Only ships (0x13) search for obstacles; the avoid direction is thrown away and just the
        // hits are counted.
        if (kind_ == 0x13) {
            Vec3 avoid;
            if (world_->findObstacle(this, &avoid)) ++avoided;
        }
    }
    void clearTarget() override { target = nullptr; }
    Targetable* getTarget() override { return target; }
    Color getIffColor(Targetable*) override { return Color(1, 1, 1); }
    float getMass() override { return 200.0f; }
    Vec3 getVelocity() override { return velocity_; }
    void applyImpulse(Vec3 v) override { velocity_ = v; }
    void setMissileIncoming(bool) override {}
    int getTurretCount() override { return 0; }
    TurretPart* getTurret(int) override { return nullptr; }
    int getNonTurretCount() override { return 0; }
    Object3d* getComponent(int) override { return nullptr; }

    // Public so makeBattle can set it after construction.
    Vec3 velocity_;
    int avoided = 0;

private:
    // A small generator of places in the battle box.
    float next() {
        // Linear congruential step; uint32_t arithmetic wraps modulo 2^32.
        random_ = random_ * 1664525u + 1013904223u;
        // The top 24 bits give [0, 1), mapped to [-1, 1) and scaled by half; random_ >> 8 = 2^23
        // gives 0.5, then 0, the centre.
        return (float(random_ >> 8) / float(1u << 24) * 2.0f - 1.0f) * half_;
    }

    int kind_;
    bool spent_ = false;
    uint32_t random_ = 12345;
    Vec3 size_;
    collision::CollisionModel* model_;
    World* world_;
    float half_;
};

// An asteroid whose radius is set here rather than by Asteroid; the field uses 120.
class Rock : public Asteroid {
public:
    Rock(Vec3 p, float r) : Asteroid(nullptr, p.x, p.y, p.z) {
        radius = r;
        radiusSquared = r * r;
    }
};

struct Battle {
    World world;
    // Owns the bodies; the world is only handed raw pointers through add.
    std::vector<std::unique_ptr<Body>> bodies;
};

// The generator is seeded with 1234 and drawn in the same order whatever indexed is, so the
// indexed and all-pairs runs at one n get the same battle.
std::unique_ptr<Battle> makeBattle(int n, bool indexed, const Models& models) {
    auto b = std::make_unique<Battle>();
    b->world.setIndexed(indexed);
    const float half = 0.5f * kSpacing * std::cbrt(float(n));
    std::mt19937 r(1234);
    auto uni = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(r); };
    auto place = [&] { return Vec3(uni(-half, half), uni(-half, half), uni(-half, half)); };
    auto speed = [&](float s) { return Vec3(uni(-s, s), uni(-s, s), uni(-s, s)); };
    // One capital per full 1,000: 0 at 100 objects, 1 at 1,000, 5 at 5,000; they take the first
    // slots.
    const int capitals = n / 1000;
    for (int i = 0; i < n; ++i) {
        // Drawn for every body, capitals included, so the sequence of draws never depends on how
        // many capitals there are. Shares: 70% 0x9, 12% 0x13, 6% 0x7, 7% 0x801, 5% 0x403.
        const int roll = int(r() % 100);
        std::unique_ptr<Body> body;
        if (i < capitals) {
            body = std::make_unique<Body>(0x33, place(), 220.0f, Vec3(120, 80, 400), models.hull.get(),
                                          &b->world, half);
        } else if (roll < 70) {
            body = std::make_unique<Body>(0x9, place(), 1.0f, Vec3(0.6f, 0.6f, 2), models.shot.get(),
                                          &b->world, half);
            body->velocity_ = speed(600);
        } else if (roll < 82) {
            body = std::make_unique<Body>(0x13, place(), 10.0f, Vec3(10, 4, 16), models.ship.get(),
                                          &b->world, half);
            body->velocity_ = speed(60);
        } else if (roll < 88) {
            body = std::make_unique<Body>(0x7, place(), 2.0f, Vec3(1, 1, 3), models.shot.get(),
                                          &b->world, half);
            body->velocity_ = speed(300);
        } else if (roll < 95) {
            body = std::make_unique<Body>(0x801, place(), 3.0f, Vec3(3, 3, 3), models.shot.get(),
                                          &b->world, half);
            body->velocity_ = speed(10);
        } else {
            body = std::make_unique<Body>(0x403, place(), 3.0f, Vec3(3, 3, 4), models.shot.get(),
                                          &b->world, half);
            body->velocity_ = speed(10);
        }
        b->world.add(body.get());
        b->bodies.push_back(std::move(body));
    }
    // Seeded before the field is laid out, so any game-random draws it makes repeat from run to
    // run.
    seedGameRand(7);
    World* world = &b->world;
    // Rocks are made with new and handed to the world, which clear deletes later.
    AsteroidField::layOut(Vec3(), 120.0f, [&](Vec3 p, int) { world->addAsteroid(new Rock(p, 120.0f)); });
    return b;
}

void worldUpdate(benchmark::State& state, int n, bool indexed) {
    static Models models;
    // Built outside the timed loop, so only updates are measured.
    auto battle = makeBattle(n, indexed, models);
    battle->world.update();  // warm the caches and the index buffers
    for (auto _ : state) battle->world.update();
    state.counters["objects"] = n;
    // The iteration-invariant rate is n objects per second; kInvert turns it into time per object.
    state.counters["per_object_us"] = benchmark::Counter(
        double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    battle->world.clear();  // deletes the asteroids
}

// Keeps each run's real time per iteration, by name.
class Collector : public benchmark::ConsoleReporter {
public:
    // Only iteration runs are kept, not aggregates; a later run under the same name overwrites an
    // earlier one.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration)
                seconds[run.run_name.function_name] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

// For example, nameOf(1000, true) is "update/indexed/1000", the key Collector files it under.
std::string nameOf(int n, bool indexed) {
    return std::string(indexed ? "update/indexed/" : "update/all_pairs/") + std::to_string(n);
}

}  // namespace

int main(int argc, char** argv) {
    buildSqrtTables();
    const int sizes[] = {100, 1000, 5000};
    for (bool indexed : {true, false}) {
        for (int n : sizes) {
            benchmark::RegisterBenchmark(nameOf(n, indexed).c_str(), worldUpdate, n, indexed)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    auto& s = collector.seconds;
    std::printf("\n%-28s %14s %16s\n", "run", "ms per frame", "us per object");
    for (bool indexed : {true, false}) {
        for (int n : sizes) {
            auto it = s.find(nameOf(n, indexed));
            if (it == s.end()) continue;
            // Seconds 0.004 at n = 1,000 print as 4.000 ms per frame and 4.000 us per object.
            std::printf("%-28s %14.3f %16.3f\n", it->first.c_str(), it->second * 1e3,
                        it->second * 1e6 / n);
        }
    }
    auto get = [&](int n, bool indexed) {
        auto it = s.find(nameOf(n, indexed));
        // -1 marks a run that was filtered out, so the checks below skip it.
        return it == s.end() ? -1.0 : it->second;
    };
    if (get(1000, true) > 0 && get(1000, false) > 0) {
        // All-pairs 50 ms against indexed 4 ms gives 12.5x, met.
        const double speedUp = get(1000, false) / get(1000, true);
        std::printf("speed-up at 1,000 objects: %.1fx (bar: at least 10x) %s\n", speedUp,
                    speedUp >= 10.0 ? "met" : "MISSED");
    }
    if (get(1000, true) > 0 && get(5000, true) > 0) {
        // The ratio of per-object times: 4 us at 1,000 and 4.8 us at 5,000 give 1.20, under a bar
        // of about 1.23 (ln 5000 / ln 1000), so met.
        const double growth = (get(5000, true) / 5000.0) / (get(1000, true) / 1000.0);
        const double bar = std::log(5000.0) / std::log(1000.0);
        std::printf("indexed time per object, 5,000 against 1,000: %.2f (bar: at most %.2f) %s\n",
                    growth, bar, growth <= bar ? "met" : "MISSED");
    }
    benchmark::Shutdown();
    return 0;
}
