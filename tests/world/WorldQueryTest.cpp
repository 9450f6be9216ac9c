// Targeting and obstacle queries, asked of both the index and full scans.

#include <gtest/gtest.h>

#include "WorldDoubles.h"
#include "world/BoundingBox.h"

using namespace worldtest;

namespace {

// Each test runs twice, once with the World's index on and once with full scans, so both paths
// must give the same answers.
class WorldQuery : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        buildSqrtTables();
        world.setIndexed(GetParam());
    }
    void TearDown() override { world.clear(); }
    // Things made here belong to the fixture's vector; the World only points at them and is
    // cleared in TearDown.
    Thing* ship(const std::string& name, Vec3 p, int side, float r = 1.0f, int kind = SHIP) {
        things.push_back(std::make_unique<Thing>(name, kind, p, r));
        things.back()->side = side;
        world.add(things.back().get());
        return things.back().get();
    }
    Thing* rock(Vec3 p, float r) {
        Thing* t = new Thing("rock", 0x41, p, r);  // the World deletes asteroids
        world.addAsteroid(t);
        return t;
    }

    std::vector<std::unique_ptr<Thing>> things;
    World world;
};

TEST_P(WorldQuery, NextTargetCyclesAndWraps) {
    // An empty World has nothing to cycle through.
    EXPECT_EQ(world.nextTarget(nullptr), nullptr);
    Thing* a = ship("a", Vec3(), 1);
    Thing* b = ship("b", Vec3(), 1);
    Thing stranger("x", SHIP);
    // From null the first registered ship comes back, from the last one the walk wraps to the
    // first, and a Thing the World never saw gives null.
    EXPECT_EQ(world.nextTarget(nullptr), a);
    EXPECT_EQ(world.nextTarget(a), b);
    EXPECT_EQ(world.nextTarget(b), a);
    EXPECT_EQ(world.nextTarget(&stranger), nullptr);
}

TEST_P(WorldQuery, NearestEnemyThenFriendsWhenAsked) {
    Thing* me = ship("me", Vec3(), 1);
    Thing* friendFar = ship("friendFar", Vec3(50, 0, 0), 1);
    Thing* neutral = ship("neutral", Vec3(20, 0, 0), 0);
    ship("missile", Vec3(1, 0, 0), -1, 1.0f, MISSILE);  // not a ship
    // Without the flag, neither the neutral at 20 nor the friend at 50 is a candidate, so nothing
    // is found; with it, the neutral at 20 beats the friend at 50.
    EXPECT_EQ(world.findNearestEnemy(me, false), nullptr);
    EXPECT_EQ(world.findNearestEnemy(me, true), neutral);
    (void)friendFar;
    Thing* enemyA = ship("enemyA", Vec3(0, 30, 0), -1);
    Thing* enemyB = ship("enemyB", Vec3(0, -30, 0), -1);  // as near: the earlier stays
    enemyA->markDead();                                   // dead ones still count
    // Both enemies are at 30, farther than the neutral at 20, yet an enemy wins, so enemies come
    // before other ships; of the equal pair the one added first is kept.
    EXPECT_EQ(world.findNearestEnemy(me, true), enemyA);
    (void)enemyB;
}

TEST_P(WorldQuery, TargetInConeSkipsTheDeadAndFallsBack) {
    Thing* me = ship("me", Vec3(), 1);
    Thing* behind = ship("behind", Vec3(0, 0, -10), -1);
    EXPECT_EQ(world.findTargetInCone(me), behind);  // nothing ahead: nearest enemy
    Thing* ahead = ship("ahead", Vec3(0, 0, 40), -1);
    Thing* nearDead = ship("nearDead", Vec3(0, 0, 5), -1);
    nearDead->markDead();
    // nearDead at z 5 is nearer but dead, so the live ship at z 40 is chosen.
    EXPECT_EQ(world.findTargetInCone(me), ahead);
}

TEST_P(WorldQuery, AttackerOfTheVictimBeatsANearerShip) {
    Thing* me = ship("me", Vec3(), 1);
    Thing* victim = ship("victim", Vec3(5, 0, 0), 1);
    Thing* near = ship("near", Vec3(10, 0, 0), -1);
    // While nobody targets the victim, the answer is the nearest enemy.
    EXPECT_EQ(world.findAttacker(me, victim), near);
    Thing* far = ship("far", Vec3(100, 0, 0), -1);
    far->setTarget(victim);
    // A ship whose target is the victim wins at distance 100 over the enemy at 10.
    EXPECT_EQ(world.findAttacker(me, victim), far);
    Thing* deadAttacker = ship("dead", Vec3(7, 0, 0), -1);
    deadAttacker->setTarget(victim);
    deadAttacker->markDead();
    // A dead attacker is skipped, though it is nearer (7) and targets the victim.
    EXPECT_EQ(world.findAttacker(me, victim), far);
    (void)near;
}

TEST_P(WorldQuery, ObstacleAheadAndTheAvoidPoint) {
    Thing* me = ship("me", Vec3(), 1, 1.0f);
    me->size = Vec3(10, 10, 10);  // look-ahead box: z 15 .. 25
    Vec3 avoid(-1, -1, -1);
    EXPECT_FALSE(world.findObstacle(me, &avoid));
    EXPECT_EQ(avoid, Vec3(-1, -1, -1));  // nothing looked at: untouched
    Thing* aside = ship("aside", Vec3(300, 0, 0), -1, 2.0f);
    Thing* last = ship("last", Vec3(0, 300, 0), -1, 2.0f);
    EXPECT_FALSE(world.findObstacle(me, &avoid));
    EXPECT_EQ(avoid, last->getPosition());  // a miss leaves the last obstacle looked at
    (void)aside;
    // The box ends at z 25 and this sphere at z 30 with radius 5 just reaches it, so touching
    // counts; at radius 4.99 the gap stays open and the answer is false.
    Thing* ahead = ship("ahead", Vec3(0, 0, 30), -1, 5.0f);  // 5 from the box
    EXPECT_TRUE(world.findObstacle(me, &avoid));
    EXPECT_EQ(avoid, ahead->getPosition());
    ahead->setRadius(4.99f);
    EXPECT_FALSE(world.findObstacle(me, &avoid));
}

TEST_P(WorldQuery, AsteroidsBeyond437AndAHalfAreIgnored) {
    Thing* me = ship("me", Vec3(), 1, 1.0f);
    me->size = Vec3(10, 10, 10);
    Vec3 avoid;
    rock(Vec3(0, 437.5f, 0), 1000.0f);  // squared distance 191406.25: not below
    EXPECT_FALSE(world.findObstacle(me, &avoid));
    // The rock out of range is never looked at, so avoid keeps its value.
    EXPECT_EQ(avoid, Vec3());
    Thing* nearMiss = rock(Vec3(-300, 0, 0), 1.0f);  // looked at, missed
    EXPECT_FALSE(world.findObstacle(me, &avoid));
    EXPECT_EQ(avoid, nearMiss->getPosition());
    // 437 squared is 190969, below the limit, and radius 1000 reaches the box from there.
    Thing* inRange = rock(Vec3(0, 437.0f, 0), 1000.0f);
    EXPECT_TRUE(world.findObstacle(me, &avoid));
    EXPECT_EQ(avoid, inRange->getPosition());
}

TEST_P(WorldQuery, CapitalShipObstacleIsRefinedByItsModels) {
    Thing* me = ship("me", Vec3(), 1, 1.0f);
    me->size = Vec3(10, 10, 10);
    Thing* cap = ship("cap", Vec3(0, 0, 80), -1, 60.0f, CAPITAL);
    auto hull = boxModel(Vec3(50, 50, 50));  // z 30 .. 130: the probe (z 9, r 3) misses
    cap->model = hull.get();
    Vec3 avoid;
    // The capital's radius of 60 around z 80 reaches the look-ahead box, but the hull model
    // decides: no hit, though avoid still takes the capital's position.
    EXPECT_FALSE(world.findObstacle(me, &avoid));
    EXPECT_EQ(avoid, cap->getPosition());
    Thing part("part", COMPONENT, Vec3(0, 0, 10));
    auto partModel = boxModel(Vec3(1, 1, 1));
    part.model = partModel.get();
    // The component's own model spans z 9 to 11 and meets the probe, so components are tested as
    // well as the hull.
    cap->components.push_back(&part);
    EXPECT_TRUE(world.findObstacle(me, &avoid));
    cap->components.clear();
    cap->setPosition(0, 0, 60);  // hull z 10 .. 110 meets the probe
    EXPECT_TRUE(world.findObstacle(me, &avoid));
}

TEST_P(WorldQuery, ObstacleIndexSeesObjectsMovedAndAddedEarlierInTheUpdate) {
    world.setCollisionsEnabled(false);
    Thing* me = ship("me", Vec3(), 1, 1.0f);  // oldest: updated last
    me->size = Vec3(10, 10, 10);
    Thing* mover = ship("mover", Vec3(0, 500, 0), -1, 3.0f);
    // The mover is newer than me, so it is updated first, and the query in me's hook sees where
    // the mover has just moved.
    mover->velocityStep = Vec3(0, -480, 0);  // comes to (0, 20, 0)... then the box
    bool answer = true;
    Vec3 avoid;
    me->onUpdate = [&](Thing* self) { answer = world.findObstacle(self, &avoid); };
    world.update();
    EXPECT_FALSE(answer);
    mover->velocityStep = Vec3(0, -20, 20);  // (0, 0, 20): inside the box
    world.update();
    EXPECT_TRUE(answer);
    // The answer reflects the mover's new place, reached earlier in the same update.
    EXPECT_EQ(avoid, mover->getPosition());
    // The mover leaves for z 520, and its hook adds a missile at z 18, inside the box, while the
    // update is running.
    mover->velocityStep = Vec3(0, 0, 500);
    Thing* missile = nullptr;
    mover->onUpdate = [&](Thing*) {
        // The guard adds the missile only on the first call.
        if (missile) return;
        things.push_back(std::make_unique<Thing>("missile", MISSILE, Vec3(0, 0, 18), 1.0f));
        missile = things.back().get();
        world.add(missile);
    };
    world.update();
    EXPECT_TRUE(answer);
    // The missile added mid-update is already seen by me's query later in the same update.
    EXPECT_EQ(avoid, missile->getPosition());
}

// The lambda names the two runs Indexed and FullScan in the test output.
INSTANTIATE_TEST_SUITE_P(Both, WorldQuery, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Indexed" : "FullScan"; });

TEST(BoundingBoxTest, SphereAgainstBox) {
    buildSqrtTables();
    const Vec3 axes[3] = {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};
    const float half[3] = {2, 3, 4};
    BoundingBox box(Vec3(10, 0, 0), axes, half);
    // A hit when the sum of the squares of how far the centre lies past each half extent is at
    // most r squared.
    struct Case {
        Vec3 c;
        float r;
        bool hit;
    } cases[] = {
        {Vec3(10, 0, 0), 0.0f, true},    // centre inside
        {Vec3(13, 0, 0), 1.0f, true},    // one excess equal to r
        {Vec3(13.5f, 0, 0), 1.0f, false},
        {Vec3(15, 6, 0), 5.0f, true},    // excesses 3 and 3: 18 <= 25
        {Vec3(15, 7, 0), 5.0f, true},    // 3 and 4: 25 <= 25, touching
        {Vec3(15, 7.5f, 0), 5.0f, false},
        {Vec3(15, 7, 8), 6.0f, false},   // 3, 4 and 4: 41 > 36
        {Vec3(15, 7, 8), 6.5f, true},    // 41 <= 42.25
    };
    // The centre is streamed so a failure shows which case broke.
    for (const Case& c : cases) {
        EXPECT_EQ(box.intersectsSphere(c.c, c.r), c.hit) << c.c.x << " " << c.c.y << " " << c.c.z;
    }
}

}  // namespace
