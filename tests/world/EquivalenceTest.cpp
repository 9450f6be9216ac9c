// The indexed collision pass and obstacle queries against the all-pairs
// pass and full scans: random battles, several frames each, identical logs.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "WorldDoubles.h"

using namespace worldtest;

namespace {

// Both runs of a scene share these models, so the models must outlive every SceneRun that refers
// to them.
struct Models {
    std::unique_ptr<collision::CollisionModel> shot = boxModel(Vec3(0.4f, 0.4f, 1.0f));
    std::unique_ptr<collision::CollisionModel> ship = boxModel(Vec3(4, 2, 6));
    std::unique_ptr<collision::CollisionModel> hull = boxModel(Vec3(60, 40, 150));
    std::unique_ptr<collision::CollisionModel> part = boxModel(Vec3(8, 8, 8));
};

struct SceneRecipe {
    unsigned seed;
    int count;
    bool clustered;
    bool handlers;  // collide handlers that add, kill, move, remove, switch off
};

// One run of a scene in one World; everything it logs.
class SceneRun {
public:
    // handlerRandom_ is seeded from the recipe and kept apart from the build generator, so the
    // handlers in both runs draw the same values in the same order.
    SceneRun(const SceneRecipe& recipe, bool indexed, const Models& models, int tag)
        : recipe_(recipe), models_(models), tag_(tag), handlerRandom_(recipe.seed * 7 + 1) {
        world.setIndexed(indexed);
        build();
    }
    // Every Thing tagged with this run is deleted, including shots spawned by handlers and
    // turrets, which no container owns; they are collected first so the walk over everyone() is
    // finished before any delete.
    ~SceneRun() {
        world.clear();
        world.freeDropped();
        std::vector<Thing*> mine;
        for (Thing* t : Thing::everyone())
            if (t->scene == tag_) mine.push_back(t);
        for (Thing* t : mine) delete t;
    }

    void frames(int n) {
        for (int f = 0; f < n; ++f) {
            // The frame markers let a mismatch in the logs be traced to its frame.
            log.push_back("frame");
            world.update();
        }
    }

    World world;
    std::vector<std::string> log;

private:
    float uniform(std::mt19937& r, float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(r);
    }

    Thing* make(std::mt19937& r, const std::string& name, int kind, Vec3 p, float radius) {
        Thing* t = new Thing(name, kind, p, radius, &log);
        t->scene = tag_;
        // Each axis gets 0.5 to 1.5 times the radius, and the random turn leaves boxes arbitrarily
        // oriented, so the separating-axis test is exercised in general positions.
        t->size = Vec3(radius * uniform(r, 0.5f, 1.5f), radius * uniform(r, 0.5f, 1.5f),
                       radius * uniform(r, 0.5f, 1.5f));
        t->rotateBy(uniform(r, -180, 180), uniform(r, -180, 180), uniform(r, -180, 180));
        return t;
    }

    void build() {
        std::mt19937 r(recipe_.seed);
        // The cube side grows with the cube root of the count, so objects per volume stay fixed:
        // 1000 objects give an extent of 100.
        const float extent = 10.0f * std::cbrt(float(recipe_.count));  // constant density
        std::vector<Vec3> clusters;
        // One cluster per 100 objects plus one: 25 objects give 1 cluster, 1000 give 11.
        for (int i = 0; i < 1 + recipe_.count / 100; ++i)
            clusters.push_back(Vec3(uniform(r, -extent, extent), uniform(r, -extent, extent),
                                    uniform(r, -extent, extent)));
        auto place = [&]() {
            if (!recipe_.clustered) {
                return Vec3(uniform(r, -extent, extent), uniform(r, -extent, extent),
                            uniform(r, -extent, extent));
            }
            Vec3 c = clusters[size_t(r() % clusters.size())];
            std::normal_distribution<float> n(0.0f, 12.0f);
            return c + Vec3(n(r), n(r), n(r));
        };
        std::vector<Thing*> ships;
        std::vector<Thing*> all;
        for (int i = 0; i < recipe_.count; ++i) {
            // The roll out of 1000 fixes the mix: 55% shots, 15% ships, 8% missiles, 5% debris, 4%
            // pods, 3% effects, 9% plain and 1% capital ships.
            const int roll = int(r() % 1000);
            const std::string name = "o" + std::to_string(i);
            Thing* t;
            if (roll < 550) {
                t = make(r, name, SHOT, place(), uniform(r, 0.5f, 2.0f));
                t->model = models_.shot.get();
                t->velocityStep = Vec3(uniform(r, -30, 30), uniform(r, -30, 30), uniform(r, -30, 30));
            } else if (roll < 700) {
                t = make(r, name, SHIP, place(), uniform(r, 5.0f, 20.0f));
                t->model = models_.ship.get();
                t->side = (r() % 3) - 1;
                t->mass = (r() % 20 == 0) ? 0.0f : uniform(r, 50, 500);  // some files lack a mass
                t->velocity = Vec3(uniform(r, -5, 5), uniform(r, -5, 5), uniform(r, -5, 5));
                t->velocityStep = t->velocity;
                ships.push_back(t);
                if (r() % 2 == 0) {
                    // The avoid vector starts at (-7, -7, -7), so the log also shows whether
                    // findObstacle wrote to it.
                    t->onUpdate = [this](Thing* self) {
                        Vec3 avoid(-7, -7, -7);
                        bool hit = world.findObstacle(self, &avoid);
                        log.push_back("obstacle " + self->label + " " + (hit ? "1 " : "0 ") + bits(avoid));
                    };
                }
            } else if (roll < 780) {
                t = make(r, name, MISSILE, place(), uniform(r, 1.0f, 3.0f));
                t->model = models_.shot.get();
                t->velocityStep = Vec3(uniform(r, -20, 20), uniform(r, -20, 20), uniform(r, -20, 20));
            } else if (roll < 830) {
                t = make(r, name, DEBRIS, place(), uniform(r, 1.0f, 4.0f));
            } else if (roll < 870) {
                t = make(r, name, POD, place(), uniform(r, 2.0f, 4.0f));
            } else if (roll < 900) {
                t = make(r, name, EFFECT, place(), uniform(r, 1.0f, 30.0f));
            } else if (roll < 990) {
                t = make(r, name, PLAIN, place(), uniform(r, 1.0f, 10.0f));
            } else {
                t = make(r, name, CAPITAL, place(), uniform(r, 100.0f, 400.0f));
                t->model = models_.hull.get();
                t->mass = 1e5f;
                // Each capital ship gets one component 45 above its centre and one turret 45
                // below, both using the part model.
                Thing* part = make(r, name + "p", COMPONENT, t->getPosition() + Vec3(0, 45, 0), 8);
                part->model = models_.part.get();
                t->components.push_back(part);
                auto* turret = new TestTurret(name + "t", t->getPosition() + Vec3(0, -45, 0), &log);
                turret->scene = tag_;
                turret->model = models_.part.get();
                t->turrets.push_back(turret);
                ships.push_back(t);
            }
            // A pair at exactly the larger radius: on the edge of the sphere test.
            if (!all.empty() && r() % 20 == 0) {
                Thing* prev = all[size_t(r() % all.size())];
                t->setPosition(prev->getPosition() + Vec3(std::max(prev->getRadius(), t->getRadius()), 0, 0));
            }
            // Odd ones: no mesh (the huge default radius), far out, lost in NaN,
            // endless.
            const int odd = int(r() % 200);
            if (odd == 0) t->setRadius(999999.875f);
            if (odd == 1) t->setPosition(2e18f, 0, 0);
            if (odd == 2) t->setPosition(NAN, 0, 0);
            if (odd == 3) t->setRadius(INFINITY);  // meets every sphere; its box decides
            if (r() % 20 == 0) t->markDead();
            if (r() % 20 == 0) t->setCollidable(false);
            all.push_back(t);
        }
        for (Thing* t : all) {
            if ((t->isKind(0x8) || t->isKind(0x4)) && !ships.empty() && r() % 3 == 0)
                t->owner = ships[size_t(r() % ships.size())];
            if (t->isKind(0x4) && !ships.empty()) t->setTarget(ships[size_t(r() % ships.size())]);
            // Objects with kind bit 0x8 or 0x4 die on their first collide, unless the handler draw
            // below replaces that with a random action for about one object in ten.
            if (t->isKind(0x8) || t->isKind(0x4)) t->onCollide = [](Thing* self, Object3d*) { self->kill(); };
            if (recipe_.handlers && r() % 10 == 0) {
                const int what = int(r() % 5);
                t->onCollide = [this, what](Thing* self, Object3d* other) { handle(self, other, what); };
            }
            // Kind 0x4 goes to addMissile, and about half of the 0x200 objects go to addEffect;
            // the rest are added normally, and those with bits in 0xC00 are also registered
            // through addDropped, which freeDropped later releases.
            if (t->isKind(0x4)) {
                world.addMissile(t);
            } else if (t->isKind(0x200) && r() % 2 == 0) {
                world.addEffect(t);
            } else {
                world.add(t);
                if (t->isKind(0xC00)) world.addDropped(t);
            }
        }
        for (int k = 0; k < recipe_.count / 50; ++k) {
            // Rocks use kind 0x41, the same bits an Asteroid reports, and number one per 50
            // objects.
            Thing* rock = make(r, "rock" + std::to_string(k), 0x41, place(), uniform(r, 10, 80));
            world.addAsteroid(rock);
        }
    }

    // Each action changes the World during the pass: spawning, killing, moving any listed object
    // (the case that can hand the pass to all-pairs), switching collisions off, or removing the
    // object itself.
    void handle(Thing* self, Object3d* other, int what) {
        switch (what) {
            case 0: {  // a new shot (waits for the next frame)
                Thing* s = new Thing("n" + std::to_string(spawned_++), SHOT, self->getPosition(), 1.0f, &log);
                s->scene = tag_;
                s->model = models_.shot.get();
                world.add(s);
                break;
            }
            case 1:
                self->kill();
                break;
            case 2: {  // a cut scene moves someone
                auto& objects = world.objects();
                auto it = objects.begin();
                // The index comes from handlerRandom_, so both runs move the same entry as long as
                // their lists match.
                std::advance(it, handlerRandom_() % objects.size());
                // Null entries are skipped.
                if (*it) (*it)->setPosition(other->getPosition() + Vec3(1, 2, 3));
                break;
            }
            case 3:
                self->setCollidable(false);
                world.setCollisionsEnabled(handlerRandom_() % 2 == 0);
                break;
            case 4:
                world.remove(self);
                break;
        }
    }

    SceneRecipe recipe_;
    const Models& models_;
    int tag_;
    std::mt19937 handlerRandom_;
    int spawned_ = 0;
};

class Equivalence : public ::testing::TestWithParam<SceneRecipe> {
protected:
    void SetUp() override { buildSqrtTables(); }
};

TEST_P(Equivalence, IndexedPassMatchesAllPairs) {
    Models models;
    std::vector<std::string> logs[2];
    int fallbacks = 0;
    for (int indexed = 0; indexed < 2; ++indexed) {
        // The tags 1000 and 1001 keep each run's destructor to its own Things; both runs are built
        // from the same recipe.
        SceneRun run(GetParam(), indexed == 1, models, 1000 + indexed);
        run.frames(3);
        logs[indexed] = run.log;
        fallbacks += run.world.fallbackCount();
    }
    ASSERT_EQ(logs[0].size(), logs[1].size());
    for (size_t i = 0; i < logs[0].size(); ++i) ASSERT_EQ(logs[0][i], logs[1][i]) << "entry " << i;
    // The scenes are worth comparing: things collide (a very small one may not).
    const auto collides = std::count_if(logs[0].begin(), logs[0].end(),
                                        [](const std::string& s) { return s.rfind("collide", 0) == 0; });
    // From 60 objects up, a scene must produce at least one collide for the comparison to mean
    // anything.
    if (GetParam().count >= 60) EXPECT_GT(collides, 0);
    // Scenes with handlers and 500 or more objects must trigger at least one handover to the
    // all-pairs loop.
    if (GetParam().handlers && GetParam().count >= 500) EXPECT_GT(fallbacks, 0);
}

// The 16 combinations of count, clustering and handlers take seeds 11 to 26, and two 2000-object
// scenes are added on top.
std::vector<SceneRecipe> recipes() {
    std::vector<SceneRecipe> out;
    unsigned seed = 11;
    for (int count : {25, 60, 300, 1000})
        for (bool clustered : {false, true})
            for (bool handlers : {false, true}) out.push_back({seed++, count, clustered, handlers});
    out.push_back({97, 2000, true, true});
    out.push_back({98, 2000, false, false});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Scenes, Equivalence, ::testing::ValuesIn(recipes()), [](const auto& info) {
    const SceneRecipe& s = info.param;
    return "n" + std::to_string(s.count) + (s.clustered ? "_clustered" : "_sparse") +
           (s.handlers ? "_handlers" : "") + "_seed" + std::to_string(s.seed);
});

}  // namespace
