// The collision pass: the three tests, the responses and the order of the
// collide calls, in both forms of the pass.

#include <gtest/gtest.h>

#include <cmath>

#include "WorldDoubles.h"
#include "world/Physics.h"

using namespace worldtest;

namespace {

// The world axes, used as the orientation of an unrotated box.
const Vec3 kAxes[3] = {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};

// A pair overlaps only when the centre distance is strictly below the larger radius: {5, 5, 5}
// fails at equality, and {0, 0, 0} fails because 0 < 0 is false.
TEST(SphereTest, LargerRadiusDecides) {
    buildSqrtTables();
    struct Case {
        float ra, rb, d;
        bool overlap;
    } cases[] = {
        {5, 5, 8, false},   // spheres intersect, yet no centre lies inside the other
        {10, 5, 8, true},
        {5, 10, 8, true},
        {5, 5, 5, false},   // exactly at the larger radius
        {5, 5, 4.99f, true},
        {0, 0, 0, false},
    };
    for (const Case& c : cases) {
        // b is offset along x only, so the centre distance equals c.d.
        Thing a("a", SHIP, Vec3(1, 2, 3), c.ra), b("b", SHIP, Vec3(1 + c.d, 2, 3), c.rb);
        EXPECT_EQ(World::spheresOverlap(&a, &b), c.overlap) << c.ra << " " << c.rb << " " << c.d;
    }
}

// The arguments are half extents, centre and three axes per box; with half extents of 1, centres 2
// apart put the faces exactly in contact.
TEST(BoxTest, SeparatingAxes) {
    buildSqrtTables();
    const Vec3 one(1, 1, 1);
    // Face to face: touching overlaps, a hair apart does not.
    EXPECT_TRUE(World::boxesOverlap(one, Vec3(), kAxes, one, Vec3(2, 0, 0), kAxes));
    EXPECT_FALSE(World::boxesOverlap(one, Vec3(), kAxes, one, Vec3(2.001f, 0, 0), kAxes));
    EXPECT_FALSE(World::boxesOverlap(one, Vec3(), kAxes, one, Vec3(0, 0, -2.001f), kAxes));

    // A turned 45 degrees about z, B 45 degrees about y: an edge of A along z
    // and an edge of B along y face each other across x, the cross product of
    // the two edges. Only that axis separates them.
    const float s = std::sqrt(0.5f);
    const Vec3 axesA[3] = {Vec3(s, s, 0), Vec3(-s, s, 0), Vec3(0, 0, 1)};
    const Vec3 axesB[3] = {Vec3(s, 0, -s), Vec3(0, 1, 0), Vec3(s, 0, s)};
    // At x = 3 the edge-cross axis separates the boxes; at 2.7 no axis does.
    EXPECT_FALSE(World::boxesOverlap(one, Vec3(), axesA, one, Vec3(3.0f, 0, 0), axesB));
    EXPECT_TRUE(World::boxesOverlap(one, Vec3(), axesA, one, Vec3(2.7f, 0, 0), axesB));
    // Face axes alone would call the first pair overlapping: 0.707 d < 2.707.
    EXPECT_LT(3.0f * s, 1.0f + 1.0f * (0.5f + s + 0.5f));
}

// The masses are equal and the bodies close at 2 along the line from a to b, and the results are
// -0.85 and 0.85: (1 - 0.85) / 2 * 1 + (1 + 0.85) / 2 * (-1) = -0.85, so the bounce factor is
// 0.85.
TEST(PhysicsTest, ImpulseBetweenTwoBodies) {
    Physics physics;
    Vec3 va, vb;
    ASSERT_TRUE(physics.collisionResponse(100, 100, Vec3(0, 0, 0), Vec3(10, 0, 0), Vec3(1, 0, 0),
                                          Vec3(-1, 0, 0), &va, &vb));
    EXPECT_FLOAT_EQ(va.x, -0.85f);
    EXPECT_FLOAT_EQ(vb.x, 0.85f);
    EXPECT_EQ(va.y, 0.0f);
    EXPECT_EQ(vb.z, 0.0f);

    struct Case {
        float ma, mb;
        Vec3 velA;
    } refused[] = {
        {100, 100, Vec3(-1, 0, 0)},    // parting
        {100, 100, Vec3(0, 1, 0)},     // sliding past
        {0, 100, Vec3(1, 0, 0)},       // a ship file without a mass
        {100, -5, Vec3(1, 0, 0)},
        {NAN, 100, Vec3(1, 0, 0)},
        {100, INFINITY, Vec3(1, 0, 0)},
    };
    // A refused response returns false and writes the input velocities back out unchanged, so the
    // caller can apply the outputs either way.
    for (const Case& c : refused) {
        EXPECT_FALSE(physics.collisionResponse(c.ma, c.mb, Vec3(), Vec3(10, 0, 0), c.velA, Vec3(),
                                               &va, &vb));
        EXPECT_EQ(va, c.velA);
        EXPECT_EQ(vb, Vec3());
    }
}

// Across 1e-30 to 1e30, in steps of 0.07 percent, INDEX_MARGIN must exceed eight times the worst
// relative error of fastSqrt; the first check confirms that fastSqrt is not exact there.
TEST(MarginTest, IndexMarginCoversTheTableSquareRoot) {
    buildSqrtTables();
    double worst = 0.0;
    for (float v = 1e-30f; v < 1e30f; v *= 1.0007f) {
        double exact = std::sqrt(double(v));
        worst = std::max(worst, std::fabs(double(fastSqrt(v)) - exact) / exact);
    }
    EXPECT_GT(worst, 0.0);
    EXPECT_LT(worst * 8.0, World::INDEX_MARGIN) << worst;
}

// Each test runs twice: with the param true the World uses its indexed pass, with false the
// all-pairs pass.
class CollisionPass : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        buildSqrtTables();
        world.setIndexed(GetParam());
    }
    // Clearing empties the World before the fixture's unique_ptrs destroy the Things, which the
    // World holds without owning.
    void TearDown() override { world.clear(); }
    Thing* thing(const std::string& name, int kind, Vec3 p, float r) {
        // The fixture owns each Thing, and passing &log makes it record its collide and impulse
        // events in log.
        things.push_back(std::make_unique<Thing>(name, kind, p, r, &log));
        return things.back().get();
    }
    // Lists the objects so that the list runs in the given order.
    void list(std::initializer_list<Thing*> order) {
        std::vector<Thing*> v(order);
        // Adding last to first leaves the first-named object at the head of the list.
        for (auto it = v.rbegin(); it != v.rend(); ++it) world.add(*it);
    }
    std::vector<std::string> run() {
        // The log is cleared so the returned lines come from this pass alone.
        log.clear();
        world.collide();
        return log;
    }

    std::vector<std::unique_ptr<Thing>> things;
    std::vector<std::string> log;
    World world;
};

// Centres 10 apart with radius 11 overlap; the two impulse lines come first, then both collide
// calls in list order.
TEST_P(CollisionPass, HeadOnShipsGetTheImpulseThenBothCollideCalls) {
    Thing* a = thing("a", SHIP, Vec3(0, 0, 0), 11);
    Thing* b = thing("b", SHIP, Vec3(10, 0, 0), 11);
    a->velocity = Vec3(1, 0, 0);
    b->velocity = Vec3(-1, 0, 0);
    list({a, b});
    auto got = run();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[2], "collide a b");
    EXPECT_EQ(got[3], "collide b a");
    EXPECT_FLOAT_EQ(a->velocity.x, -0.85f);
    EXPECT_FLOAT_EQ(b->velocity.x, 0.85f);
}

// Moving apart, the ships get no impulse, yet both collide calls still happen.
TEST_P(CollisionPass, PartingShipsGetNoImpulseButBothCollideCalls) {
    Thing* a = thing("a", SHIP, Vec3(0, 0, 0), 11);
    Thing* b = thing("b", SHIP, Vec3(10, 0, 0), 11);
    a->velocity = Vec3(-1, 0, 0);
    b->velocity = Vec3(1, 0, 0);
    list({a, b});
    EXPECT_EQ(run(), (std::vector<std::string>{"collide a b", "collide b a"}));
}

// The expected velocity comes from Physics with the ship at 100 and the pod or debris at 4000;
// only the ship's impulse is logged, whichever is listed first.
TEST_P(CollisionPass, PodsAndDebrisPushTheShipInEitherOrder) {
    for (int kind : {POD, DEBRIS}) {
        for (bool shipFirst : {true, false}) {
            world.clear();
            Thing* s = thing("ship", SHIP, Vec3(), 3);
            Thing* o = thing("other", kind, Vec3(2, 0, 0), 3);
            s->velocity = Vec3(1, 0, 0);
            shipFirst ? list({s, o}) : list({o, s});
            Vec3 expected, unused;
            ASSERT_TRUE(Physics().collisionResponse(100, 4000, Vec3(), Vec3(2, 0, 0),
                                                    Vec3(1, 0, 0), Vec3(), &expected, &unused));
            auto got = run();
            ASSERT_EQ(got.size(), 3u) << kind;
            EXPECT_EQ(got[0], "impulse ship " + bits(expected));
            EXPECT_EQ(got[1], shipFirst ? "collide ship other" : "collide other ship");
            EXPECT_TRUE(o->impulses.empty());
        }
    }
}

// The ship's asteroid test runs at its own turn, after the pairs of objects listed before it; a
// hit then skips the ship's pairs with later objects, so ship-late never appears even though they
// overlap.
TEST_P(CollisionPass, AsteroidHitPushesTheShipAndSkipsItsLaterPairs) {
    Thing* early = thing("early", MISSILE, Vec3(1, 0, 0), 3);
    Thing* s = thing("ship", SHIP, Vec3(), 3);
    Thing* late = thing("late", MISSILE, Vec3(-1, 0, 0), 3);
    s->velocity = Vec3(1, 0, 0);
    s->setCollidable(false);  // the asteroid test comes first even so
    // The rock is kept out of things, so the fixture never deletes it; addAsteroid gives it to the
    // World.
    Thing* rock = new Thing("rock", 0x41, Vec3(5, 0, 0), 10, &log);
    world.addAsteroid(rock);
    list({early, s, late});
    Vec3 expected, unused;
    ASSERT_TRUE(Physics().collisionResponse(100, 2e8f, Vec3(), Vec3(5, 0, 0), Vec3(1, 0, 0),
                                            Vec3(), &expected, &unused));
    EXPECT_EQ(run(), (std::vector<std::string>{"collide early late", "collide late early",
                                               "impulse ship " + bits(expected),
                                               "collide ship rock"}));
    s->setCollidable(true);
    s->velocity = Vec3(1, 0, 0);
    EXPECT_EQ(run(), (std::vector<std::string>{"collide early ship", "collide ship early",
                                               "collide early late", "collide late early",
                                               "impulse ship " + bits(expected),
                                               "collide ship rock"}));
}

// Each pair here overlaps, yet no event is logged: two shots skip each other, a shot skips its
// owner, the effect skips everything, and a non-collidable ship skips everything.
TEST_P(CollisionPass, SkipRules) {
    Thing* s1 = thing("s1", SHOT, Vec3(), 3);
    Thing* s2 = thing("s2", SHOT, Vec3(1, 0, 0), 3);
    Thing* owner = thing("owner", SHIP, Vec3(0, 1, 0), 3);
    Thing* fx = thing("fx", EFFECT, Vec3(0, 0, 1), 3);
    Thing* ghost = thing("ghost", SHIP, Vec3(1, 1, 0), 3);
    s1->owner = owner;
    s2->owner = owner;
    ghost->setCollidable(false);
    list({s1, s2, owner, fx, ghost});
    EXPECT_TRUE(run().empty());
}

TEST_P(CollisionPass, KilledObjectsAreStillTestedInTheSamePass) {
    Thing* shot = thing("shot", SHOT, Vec3(), 3);
    Thing* a = thing("a", SHIP, Vec3(1, 0, 0), 3);
    Thing* b = thing("b", SHIP, Vec3(30, 0, 0), 60);
    // The shot kills itself on its first hit, yet it is still tested against b later in the same
    // pass; the purge happens after the pass.
    shot->onCollide = [](Thing* self, Object3d*) { self->kill(); };
    list({shot, a, b});
    auto got = run();
    EXPECT_EQ(std::count(got.begin(), got.end(), "collide shot a"), 1);
    EXPECT_EQ(std::count(got.begin(), got.end(), "collide shot b"), 1);
    EXPECT_TRUE(world.objects().size() == 2u);  // the purge took the shot
    (void)things.front().release();             // the World deleted it
    things.erase(things.begin());
}

// A collide handler that moves a listed object that is still to be tested
// hands the rest of the pass to the all-pairs loop, so the moved object
// meets what it now touches; one that only kills, or places an object that
// is not listed, leaves the indexed pass running.
TEST_P(CollisionPass, HandlerThatMovesAListedObjectHandsOver) {
    struct Case {
        const char* what;
        bool movesListed;
    } cases[] = {{"kills itself", false}, {"places a new object", false}, {"moves a later object", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World fresh;
        fresh.setIndexed(GetParam());
        std::vector<std::string> got;
        Thing shot("shot", MISSILE, Vec3(), 3, &got);  // the World never deletes it
        Thing a("a", SHIP, Vec3(1, 0, 0), 3, &got);
        Thing far("far", SHIP, Vec3(500, 0, 0), 3, &got);
        Thing d("d", SHIP, Vec3(900, 0, 0), 3, &got);
        // spark is never added to the World, so moving it changes nothing in the pass.
        Thing spark("spark", PLAIN, Vec3(), 1);
        const std::string what = c.what;
        shot.onCollide = [&](Thing* self, Object3d*) {
            if (what == "kills itself") self->kill();
            if (what == "places a new object") spark.setPosition(Vec3(900, 0, 0));
            if (what == "moves a later object") far.setPosition(Vec3(901, 0, 0));
        };
        // Added in reverse, the list runs shot, a, far, d; shot meets a first, and moving far to
        // 901 puts it 1 from d, within radius 3.
        for (Thing* t : {&d, &far, &a, &shot}) fresh.add(t);
        fresh.collide();
        EXPECT_EQ(std::count(got.begin(), got.end(), "collide far d"), c.movesListed ? 1 : 0);
        // Only the indexed pass counts a handover, and only when a listed object was moved.
        EXPECT_EQ(fresh.fallbackCount(), GetParam() && c.movesListed ? 1 : 0);
        fresh.clear();
    }
}

class CapitalPass : public CollisionPass {
protected:
    void SetUp() override {
        CollisionPass::SetUp();
        // A radius of 40 puts the missile at y 33 inside the capital's sphere, so the hull, turret
        // and component tests are reached.
        cap = thing("cap", CAPITAL, Vec3(), 40);
        cap->model = hull.get();
        turret = std::make_unique<TestTurret>("turret", Vec3(0, 30, 0), &log);
        turret->model = small.get();
        cap->turrets.push_back(turret.get());
        // Models are surfaces: the missile's box crosses the turret's top face.
        missile = thing("missile", MISSILE, Vec3(0, 33, 0), 2);
        missile->model = tiny.get();
        list({missile, cap});
    }
    // These are half extents: the hull spans -20 to 20 on each axis.
    std::unique_ptr<collision::CollisionModel> hull = boxModel(Vec3(20, 20, 20));
    std::unique_ptr<collision::CollisionModel> small = boxModel(Vec3(3, 3, 3));
    std::unique_ptr<collision::CollisionModel> tiny = boxModel(Vec3(1, 1, 1));
    Thing* cap = nullptr;
    Thing* missile = nullptr;
    std::unique_ptr<TestTurret> turret;
};

// The turret's top face is at 30 + 3 = 33 and the missile's box spans 32 to 34, so the turret is
// named instead of the capital ship.
TEST_P(CapitalPass, MissileOnATurretCallsTheTurret) {
    EXPECT_EQ(run(), (std::vector<std::string>{"collide missile turret", "collide turret missile"}));
}

// In order, each step checks one rule: an unplaced turret is skipped, a destroyed one is skipped
// unless it has destroyedMesh, the owner's own shot is skipped, and a turret with neither model
// nor barrel is skipped.
TEST_P(CapitalPass, TurretRules) {
    const std::vector<std::string> hit{"collide missile turret", "collide turret missile"};
    turret->placed = false;
    EXPECT_TRUE(run().empty());
    turret->placed = true;
    turret->destroyed = true;
    EXPECT_TRUE(run().empty());
    turret->destroyedMesh = true;
    EXPECT_EQ(run(), hit);
    missile->owner = turret.get();  // its own shot passes through
    EXPECT_TRUE(run().empty());
    missile->owner = nullptr;
    turret->model = nullptr;  // the barrel alone, placed by its world matrix
    EXPECT_TRUE(run().empty());
    turret->barrel = tiny.get();
    // Element 13 is the y translation of a column-major 4x4 matrix; at 31.5 the barrel's unit box
    // spans 30.5 to 32.5 and meets the missile's 32 to 34.
    turret->barrelMatrix[13] = 31.5f;
    EXPECT_EQ(run(), hit);
    // With the capital dead and not ready, the turret stays unhit even though its barrel still
    // overlaps.
    cap->markDead();  // a wreck's turrets are not hit
    cap->ready = false;
    EXPECT_TRUE(run().empty());
}

// The component is tested before the turret and still counts on a wreck; at y 19.5 the missile
// reaches the hull's top face at 20, and the hull wins over the part.
TEST_P(CapitalPass, ComponentComesBeforeTurretsAndStaysOnAWreck) {
    Thing part("part", COMPONENT, Vec3(0, 30, 0), 1, &log);
    part.model = small.get();
    cap->components.push_back(&part);
    cap->markDead();
    cap->ready = false;
    EXPECT_EQ(run(), (std::vector<std::string>{"collide missile part", "collide part missile"}));
    missile->setPosition(0, 19.5f, 0);  // the hull still counts too, before the parts
    EXPECT_EQ(run(), (std::vector<std::string>{"collide missile cap", "collide cap missile"}));
}

TEST_P(CapitalPass, HullContactPointStandsInForTheCapitalShipsPosition) {
    Thing* s = thing("ship", SHIP, Vec3(0, 21, 0), 3);
    s->model = small.get();
    s->velocity = Vec3(0, -1, 0);
    cap->mass = 1000;
    world.remove(missile);
    world.add(s);  // s first, then cap
    PairResult probe = World::capitalShipHit(cap, s);
    ASSERT_TRUE(probe.hit);
    ASSERT_TRUE(probe.hasPoint);
    EXPECT_EQ(probe.part, nullptr);
    Vec3 vs, vc;
    ASSERT_TRUE(Physics().collisionResponse(100, 1000, Vec3(0, 21, 0), probe.point,
                                            Vec3(0, -1, 0), Vec3(), &vs, &vc));
    EXPECT_EQ(run(), (std::vector<std::string>{"impulse ship " + bits(vs), "impulse cap " + bits(vc),
                                               "collide ship cap", "collide cap ship"}));
}

// Centres 45 apart with radius 50 pass the sphere test, but the hull boxes span to 20 and from 25,
// so the shared model must be placed at each ship's own position to leave a gap of 5.
TEST_P(CapitalPass, TwoCapitalShipsOfOneTemplateTestTheirOwnPlaces) {
    world.remove(missile);
    Thing* twin = thing("twin", CAPITAL, Vec3(45, 0, 0), 50);
    twin->model = hull.get();  // copies of one type share one model
    cap->setRadius(50);
    world.add(twin);
    ASSERT_TRUE(World::spheresOverlap(cap, twin));
    EXPECT_TRUE(run().empty());
    // At 40 the boxes touch exactly, and touching counts as a hit.
    twin->setPosition(40, 0, 0);  // faces touch at x = 20
    PairResult r = World::capitalShipHit(twin, cap);
    ASSERT_TRUE(r.hit);
    ASSERT_TRUE(r.hasPoint);
    EXPECT_NEAR(r.point.x, 20.0f, 1e-3f);
    EXPECT_LE(std::fabs(r.point.y), 20.0f);
    EXPECT_LE(std::fabs(r.point.z), 20.0f);
    auto got = run();
    ASSERT_EQ(got.size(), 2u);  // parting (both at rest): no impulse
    EXPECT_EQ(got[0], "collide twin cap");
}

using CollisionDeath = CollisionPass;

// A component reaches the pass only through its capital ship; listing one directly trips an
// assertion, and the threadsafe style runs the death test in a fresh process.
TEST_P(CollisionDeath, ListedComponentStopsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Thing* s = thing("s", SHIP, Vec3(), 3);
    Thing* part = thing("part", COMPONENT, Vec3(100, 0, 0), 3);
    list({s, part});
    EXPECT_DEATH(world.collide(), "Assertion failed: false, file World, line 306");
}

// The suffix names the pass that the param selects.
INSTANTIATE_TEST_SUITE_P(Both, CollisionPass, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Indexed" : "AllPairs"; });
INSTANTIATE_TEST_SUITE_P(Both, CapitalPass, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Indexed" : "AllPairs"; });
INSTANTIATE_TEST_SUITE_P(Both, CollisionDeath, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Indexed" : "AllPairs"; });

}  // namespace
