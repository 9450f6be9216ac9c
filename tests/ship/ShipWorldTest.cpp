/*
 * Collides ship pairs in a World and checks the dying-ship test. The fixture runs every case
 * twice, once with setIndexed(true) and once with false. Head-on box ships of several masses get
 * one frame of velocity, are placed overlapping and collided, then fly and collide for 200 more
 * frames, and their position, heading and velocity must stay finite.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/GameRandom.h"
#include "tests/ship/ShipTestSupport.h"
#include "world/WeaponTargets.h"
#include "world/World.h"

namespace {

using shiptest::FakeClock;
using shiptest::makeShip;
using shiptest::RecordingServices;
using shiptest::ShipValues;

// A ship 4 across, flying along the given direction.
std::unique_ptr<ship> boxShip(Vec3 at, Vec3 forward, float mass) {
    ShipValues v;
    auto* lo = new MeshPoint(nullptr);
    lo->setOffset(-2, -2, -2);
    auto* hi = new MeshPoint(nullptr);
    hi->setOffset(2, 2, 2);
    v.hullParts = {lo, hi};
    v.mass = mass;
    auto s = makeShip(v);
    s->setPosition(at);
    Vec3 up(0, 1, 0);
    // The third axis is up crossed with forward: (0, 0, -1) for forward (1, 0, 0) and (0, 0, 1)
    // for forward (-1, 0, 0).
    s->setOrientation(forward, up, up.cross(forward));
    return s;
}

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class ShipWorld : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { world.setIndexed(GetParam()); }
    FakeClock clock;
    RecordingServices services;
    World world;
};

TEST_P(ShipWorld, ShipsMeetingHeadOnTakeImpulses) {
    struct Case {
        float massA, massB;
        bool impulse;
    };
    // Equal and unequal masses must both give impulses. A zero mass on either side must leave both
    // ships without one.
    const Case cases[] = {{10, 10, true}, {10, 40, true}, {0, 10, false}, {10, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.massA << " " << c.massB);
        auto a = boxShip(Vec3(0, 0, 0), Vec3(1, 0, 0), c.massA);
        // Centres 3 apart with half-widths of 2 leave the boxes overlapping by 1 along x.
        auto b = boxShip(Vec3(3, 0, 0), Vec3(-1, 0, 0), c.massB);
        clock.advance(20);
        a->update();  // the velocity of one frame of flight
        b->update();
        // Putting the ships back keeps the velocity from the update but restores the overlap.
        a->setPosition(Vec3(0, 0, 0));
        b->setPosition(Vec3(3, 0, 0));
        world.add(a.get());
        world.add(b.get());
        world.collide();
        EXPECT_EQ(a->isImpulseActive(), c.impulse);
        EXPECT_EQ(b->isImpulseActive(), c.impulse);
        if (c.impulse) {
            // The lighter (or either) one bounces back; both slow.
            EXPECT_LT(a->getVelocity().x, 0.0f);
            EXPECT_GT(b->getVelocity().x, -100.0f);
        }
        for (int i = 0; i < 200; ++i) {
            clock.advance(20);
            a->update();
            b->update();
            world.collide();
        }
        for (ship* s : {a.get(), b.get()}) {
            EXPECT_TRUE(finite(s->getPosition()));
            EXPECT_TRUE(finite(s->getForward()));
            EXPECT_TRUE(finite(s->getVelocity()));
        }
        // The world is cleared before a and b go out of scope, so it holds no pointer to freed
        // ships and the next case starts empty.
        world.clear();
    }
}

TEST_P(ShipWorld, ShotsSeeADyingShip) {
    ShipValues v;
    v.shields = FacingGauge(0, 0, 0, 0);
    v.armor = FacingGauge(0, 0, 0, 0);
    v.hitPoints = 1;
    auto s = makeShip(v);
    EXPECT_FALSE(isDyingShip(s.get()));
    scriptGameRand({32767});
    // With zero shields and armour and 1 hit point, 5 damage makes the ship count as dying. The
    // scripted random value keeps the run the same each time.
    s->damage(5, Vec3(0, 0, 10), false);
    EXPECT_TRUE(isDyingShip(s.get()));
}

INSTANTIATE_TEST_SUITE_P(IndexedAndAllPairs, ShipWorld, ::testing::Bool());

}  // namespace
