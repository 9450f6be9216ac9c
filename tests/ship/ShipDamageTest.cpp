/*
 * Tests of how a ship takes damage. A FakeClock sets the time, RecordingServices records sounds,
 * explosions, pods and force-feedback requests, and scriptGameRand queues the chance and index
 * draws that damage() and damageRandomSystem() consume. Each case builds a fresh ship with
 * makeShip from ShipValues, queues its draws before the call that reads them, and then compares
 * gauges, hull, systems and recorded calls. The cases cover facing selection, shield/armor/hull
 * order, the dying threshold, system hits, friendly fire, repair, hull fractions, ejection, smoke
 * bands and force-feedback direction.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/GameRandom.h"
#include "core/Timer.h"
#include "tests/ship/ShipTestSupport.h"
#include "tests/support/RecordingMission.h"

namespace {

using shiptest::FakeClock;
using shiptest::makeShip;
using shiptest::RecordingServices;
using shiptest::RecordingVoice;
using shiptest::ShipValues;

// Chance draws that hit no system.
constexpr int NO_SYSTEM = 32767;

// Each test gets a fresh clock and recording services. Tests that compare the whole call list
// clear services.calls first, so that calls made while building the ship are not counted.
class ShipDamage : public ::testing::Test {
protected:
    FakeClock clock;
    RecordingServices services;
};

// The ties show how diagonals resolve. Points on the front diagonals, (1,0,1) and (-1,0,1), go to
// a side facing. A point on the rear diagonal, (1,0,-1), goes to REAR. So does a point straight
// above with no forward or side part.
TEST_F(ShipDamage, FacingByDiagonalsWithTies) {
    auto s = makeShip(ShipValues());
    // Forward +z, right +x (up x forward); the side right points to is facing 2.
    const struct {
        Vec3 v;
        int facing;
    } cases[] = {
        {{0, 0, 10}, ship::FRONT},  {{0, 0, -10}, ship::REAR},   {{10, 0, 0}, ship::LEFT},
        {{-10, 0, 0}, ship::RIGHT}, {{1, 0, 1}, ship::LEFT},      // v.D2 = 0, v.D1 > 0
        {{-1, 0, 1}, ship::RIGHT},                                 // v.D1 = 0, v.D2 > 0
        {{1, 0, -1}, ship::REAR},   {{0, 5, 0}, ship::REAR},     {{3, 0, 2}, ship::LEFT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v.x << "," << c.v.y << "," << c.v.z);
        EXPECT_EQ(s->facingOf(c.v), c.facing);
    }
    // Turned to fly along +x: right is now -z, and the ship's position counts.
    s->setOrientation(Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, -1));
    s->setPosition(Vec3(100, 0, 0));
    EXPECT_EQ(s->facingOf(Vec3(110, 0, 0)), ship::FRONT);
    // An offset of (0,0,-10) lies along the new right vector, so it maps to LEFT, as (10,0,0) did
    // before the turn.
    EXPECT_EQ(s->facingOf(Vec3(100, 0, -10)), ship::LEFT);
    EXPECT_EQ(s->facingOf(Vec3(100, 0, 10)), ship::RIGHT);
    EXPECT_EQ(s->facingOf(Vec3(90, 0, 0)), ship::REAR);
}

// Worked case four: a front shield of 10 absorbs 10, front armor of 5 absorbs 5, and the hull
// takes the remaining 15, going from 100 to 85. Any hull damage adds "explosion 9" after the armor
// sound. Only the struck facing's shield and armor change.
TEST_F(ShipDamage, HitTakesShieldsThenArmorThenHullOfTheStruckFacing) {
    struct Case {
        FacingGauge shields, armor;
        int amount;
        Vec3 at;
        int shieldLeft, armorLeft, hullLeft;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        // Shield-only hit on the left (the side right points to).
        {{100, 100, 100, 100}, {50, 50, 50, 50}, 30, {10, 0, 0}, 70, 50, 100, {"sound shieldhit"}},
        // Empty shield facing passes it all to the armor.
        {{100, 100, 0, 100}, {50, 50, 50, 50}, 30, {10, 0, 0}, 0, 20, 100, {"sound armorhit"}},
        // Empty shields and armor: the hull takes it, with a small explosion.
        {{0, 100, 100, 100}, {0, 50, 50, 50}, 30, {0, 0, 10}, 0, 0, 70,
         {"sound armorhit", "explosion 9"}},
        // Through both in one hit.
        {{10, 100, 100, 100}, {5, 50, 50, 50}, 30, {0, 0, 10}, 0, 0, 85,
         {"sound armorhit", "explosion 9"}},
    };
    for (const Case& c : cases) {
        services.calls.clear();
        ShipValues v;
        v.shields = c.shields;
        v.armor = c.armor;
        auto s = makeShip(v);
        // The facing is computed before the hit so that the checks below read the same gauge slot
        // the hit used. Case two sets the third entry to 0 and hits at (10,0,0), which is LEFT.
        int facing = s->facingOf(c.at);
        // This is queued so that any system draw in damage() misses every system and the hull
        // keeps the whole remainder.
        scriptGameRand({NO_SYSTEM});
        s->damage(c.amount, c.at, false);
        EXPECT_EQ(s->getShields().get(facing), c.shieldLeft);
        EXPECT_EQ(s->getArmor().get(facing), c.armorLeft);
        EXPECT_EQ(s->getHitPoints(), c.hullLeft);
        EXPECT_EQ(services.calls, c.calls);
    }
}

// The shield absorbs all 5 points, so the flash ends 500 ms after the hit time: 5000 + 500 = 5500.
TEST_F(ShipDamage, ShieldOnlyHitStartsTheFlash) {
    auto s = makeShip(ShipValues());
    clock.at(5000);
    s->damage(5, Vec3(0, 0, 10), false);
    EXPECT_EQ(s->getShieldFlashEnd(), 5500u);
}

// Damage equal to the hull leaves exactly 0 and the ship still alive. Only going below zero starts
// dying.
TEST_F(ShipDamage, HullEqualToDamageLeavesZeroAndAliveNextHitDying) {
    ShipValues v;
    v.shields = FacingGauge(0, 0, 0, 0);
    v.armor = FacingGauge(0, 0, 0, 0);
    v.hitPoints = 40;
    auto s = makeShip(v);
    RecordingVoice voice;
    s->setComm(&voice, "pilot");
    scriptGameRand({NO_SYSTEM});
    s->damage(40, Vec3(0, 0, 10), false);
    EXPECT_EQ(s->getHitPoints(), 0);
    EXPECT_FALSE(s->isDying());
    // The second hit comes at time 2000, so dying lasts 4000 ms, until 6000. The pilot's voice
    // says "dead" once, and AI is switched off.
    clock.at(2000);
    scriptGameRand({NO_SYSTEM});
    s->damage(1, Vec3(0, 0, 10), false);
    EXPECT_TRUE(s->isDying());
    EXPECT_FALSE(s->isAIEnabled());
    EXPECT_EQ(s->getDyingUntil(), 6000u);
    EXPECT_EQ(voice.lines, std::vector<std::string>{"dead"});
    // A dying, dead or invulnerable ship takes nothing and makes no sound.
    services.calls.clear();
    // No draw is queued here. The expectations below require each of these three calls to return
    // before touching gauges or services.
    s->damage(10, Vec3(0, 0, 10), false);
    auto t = makeShip(ShipValues());
    t->setInvulnerable(true);
    t->damage(10, Vec3(0, 0, 10), false);
    auto u = makeShip(ShipValues());
    u->kill();
    u->damage(10, Vec3(0, 0, 10), false);
    EXPECT_TRUE(services.calls.empty());
    EXPECT_EQ(t->getShields().get(ship::FRONT), 100);
    EXPECT_EQ(u->getShields().get(ship::FRONT), 100);
}

// Systems have 50 points, so 60 damage destroys one and 10 comes back. The chance threshold is a
// quarter of 32767: 8191/32767 is about 0.24998 and hits, while 8192/32767 is about 0.25001 and
// misses. The index is reduced by the number of candidate systems; from the front there are two,
// so 3 gives the same system as 1.
TEST_F(ShipDamage, SystemsHitOneTimeInFourByFacingSide) {
    struct Case {
        int chance, index;
        bool fromFront;
        std::vector<std::string> destroyedFirst;
        std::string hit;  // empty: none
    };
    const Case cases[] = {
        {8191, 0, true, {}, "Guns"},          // 8191 / 32767 just below 0.25
        {8192, 0, true, {}, ""},              // just above
        {0, 1, true, {}, "Missiles"},
        {0, 3, true, {}, "Missiles"},         // index taken modulo 2
        {0, 1, true, {"Missiles"}, "Guns"},   // destroyed ones are skipped
        {0, 0, true, {"Guns", "Missiles"}, ""},
        {0, 0, false, {}, "Afterburner"},
        {0, 3, false, {}, "Shields"},
        {0, 2, false, {"Repair", "Shields"}, "Afterburner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chance << " " << c.index << " " << c.fromFront);
        auto s = makeShip(ShipValues());
        for (DamageableSystem* d : s->getAllSystems()) {
            for (const std::string& n : c.destroyedFirst) {
                // A damage of 50 destroys the named system beforehand. The detection loop below
                // then ignores these names, so only a newly hit system is reported.
                if (d->getName() == n) d->damage(50.0f);
            }
        }
        scriptGameRand({c.chance, c.index});
        int rest = s->damageRandomSystem(60, c.fromFront);
        std::string hit;
        for (DamageableSystem* d : s->getAllSystems()) {
            // A hit system is either partly damaged, with between 0 and 50 points, or destroyed
            // without having been in destroyedFirst.
            if (d->getHitPoints() > 0.0f && d->getHitPoints() < 50.0f) hit = d->getName();
            if (d->isDestroyed() && std::find(c.destroyedFirst.begin(), c.destroyedFirst.end(),
                                              d->getName()) == c.destroyedFirst.end()) {
                hit = d->getName();
            }
        }
        EXPECT_EQ(hit, c.hit);
        // A system takes all of it and passes on what is beyond its points.
        EXPECT_EQ(rest, c.hit.empty() ? 60 : 10);
    }
    // Only the two front systems are reachable from ahead, the four rear ones
    // from behind.
    auto s = makeShip(ShipValues());
    // The two front systems are Guns and Missiles, as the front cases show.
    EXPECT_EQ(s->getFrontSystems().size(), 2u);
    EXPECT_EQ(s->getRearSystems().back()->getName(), "Shields");
}

// The friendly-fire count only moves when the player hits a ship with a positive IFF.
TEST_F(ShipDamage, FriendlyFireWarnsThenTurnsTraitorOneStepPerHit) {
    testsupport::RecordingMission mission;
    auto s = makeShip(ShipValues());
    RecordingVoice voice;
    s->setComm(&voice, "wing");
    s->setIff(1);
    voice.lines.clear();  // the side it was told
    scriptGameRand({NO_SYSTEM, NO_SYSTEM, NO_SYSTEM});
    s->damage(250, Vec3(0, 0, 10), true);
    EXPECT_EQ(s->getFriendlyFireWarning(), 1);
    EXPECT_EQ(voice.lines, std::vector<std::string>{"watchit"});
    // This hit is only 1 point on another facing, yet the count still rises by exactly one. Each
    // hit advances one step whatever its size, and the second step speaks "traitor" and marks the
    // player a traitor in the mission.
    s->damage(1, Vec3(0, 0, -10), true);
    EXPECT_EQ(s->getFriendlyFireWarning(), 2);
    EXPECT_EQ(voice.lines, (std::vector<std::string>{"watchit", "traitor"}));
    EXPECT_EQ(mission.calls(), std::vector<std::string>{"setPlayerTraitor"});
    // Not by the player, or not a friend: nothing is counted.
    auto e = makeShip(ShipValues());
    e->setIff(-1);
    e->damage(100, Vec3(0, 0, 10), true);
    auto f = makeShip(ShipValues());
    f->setIff(1);
    f->damage(100, Vec3(0, 0, 10), false);
    EXPECT_EQ(e->getFriendlyFire() + f->getFriendlyFire(), 0);
}

TEST_F(ShipDamage, RepairMendsTheLowestFractionFirstNeverFromZero) {
    // Two ticks 100 ms apart give the frame time the next comment relies on.
    clock.at(1100);
    clock.at(1200);  // frame time 0.1 s: 1 point per repair
    struct Case {
        std::vector<std::pair<std::string, float>> damage;
        std::string mended;
    };
    const Case cases[] = {
        {{{"Engine", 10}, {"Guns", 20}}, "Guns"},
        {{{"Engine", 20}, {"Guns", 20}}, "Engine"},     // tie: list order
        {{{"Shields", 30}, {"Missiles", 30}}, "Missiles"},
        {{{"Engine", 50}, {"Guns", 5}}, "Guns"},        // 0 is never lifted
        {{{"Repair", 50}, {"Guns", 5}}, ""},            // no Repair, no repair
        {{}, ""},
    };
    for (const Case& c : cases) {
        auto s = makeShip(ShipValues());
        for (DamageableSystem* d : s->getAllSystems()) {
            for (const auto& [n, amount] : c.damage) {
                if (d->getName() == n) d->damage(amount);
            }
        }
        std::vector<float> before;
        for (DamageableSystem* d : s->getAllSystems()) before.push_back(d->getHitPoints());
        // One call mends at most one system, by frame time times the rate. The loop below fails if
        // any system gains anything other than exactly 1.
        s->repairSystems();
        std::string mended;
        for (std::size_t i = 0; i < before.size(); ++i) {
            // Systems are matched by index, so this relies on getAllSystems returning them in the
            // same order before and after repair.
            float gain = s->getAllSystems()[i]->getHitPoints() - before[i];
            if (gain != 0.0f) {
                EXPECT_FLOAT_EQ(gain, 1.0f);
                mended = s->getAllSystems()[i]->getName();
            }
        }
        EXPECT_EQ(mended, c.mended);
    }
}

// For a 200-point hull, a fraction of 0.25 gives 50 points and a damage of 1 - 0.25 = 0.75.
TEST_F(ShipDamage, HullFractionQueries) {
    ShipValues v;
    v.hitPoints = 200;
    auto s = makeShip(v);
    s->setHitPointsFraction(0.25f);
    EXPECT_EQ(s->getHitPoints(), 50);
    EXPECT_FLOAT_EQ(s->getDamage(), 0.75f);
    // Fractions outside 0..1 are ignored, and the hull stays at 50.
    for (float bad : {1.5f, -0.1f}) {
        s->setHitPointsFraction(bad);
        EXPECT_EQ(s->getHitPoints(), 50);
    }
    v.hitPoints = 0;
    // With a maximum of 0 hit points, getDamage reports 0 instead of dividing by zero.
    auto none = makeShip(v);
    EXPECT_EQ(none->getDamage(), 0.0f);
    // Badly damaged: three quarters gone and a shield facing below a quarter.
    EXPECT_FALSE(s->isBadlyDamaged());
    // A rear shield of 100 absorbing 80 leaves 20, below a quarter. Together with 0.75 of the hull
    // gone, this makes the ship badly damaged.
    s->shieldsGauge()->absorb(ship::REAR, 80);
    EXPECT_TRUE(s->isBadlyDamaged());
    // The vector is seeded with a null entry. The expected six names show that getRepairOrder
    // replaces the contents rather than appending to them.
    std::vector<DamageableSystem*> order{nullptr};
    s->getRepairOrder(order);
    std::vector<std::string> names;
    for (DamageableSystem* d : order) names.push_back(d->getName());
    EXPECT_EQ(names, (std::vector<std::string>{"Afterburner", "Engine", "Guns", "Missiles",
                                               "Repair", "Shields"}));
}

// A ship ejects only when it has the tendency, has AI enabled and is not an enemy. Friends with
// IFF 1 and neutrals with IFF 0 both eject. Each case is doomed by a fifth of the hull and a front
// shield cut to 10.
TEST_F(ShipDamage, DoomedFriendsWithTheTendencyEject) {
    testsupport::RecordingMission mission;
    const struct {
        int side;
        bool tendency, ai;
        bool ejects;
    } cases[] = {
        {1, true, true, true}, {0, true, true, true}, {-1, true, true, false},
        {1, false, true, false}, {1, true, false, false},
    };
    for (const auto& c : cases) {
        services.pods.clear();
        auto s = makeShip(ShipValues());
        s->setIff(c.side);
        s->setEjectTendency(c.tendency);
        s->setAIEnabled(c.ai);
        s->setHitPointsFraction(0.2f);
        s->shieldsGauge()->absorb(ship::FRONT, 90);
        // An ejection leaves exactly one pod and a dead ship. Otherwise there is neither.
        s->ejectIfDoomed();
        EXPECT_EQ(services.pods.size(), c.ejects ? 1u : 0u);
        EXPECT_EQ(s->isDead(), c.ejects);
    }
}

// smokeFor takes hull points and maximum points. Smoke starts between 95 and 90, and the bands
// change between 60 and 50 and between 50 and 25. A worse band gives larger values, a longer first
// lifetime and a shorter second interval. The spread and the upper lifetime are the same in every
// band.
TEST_F(ShipDamage, SmokeRangesByHullFraction) {
    struct Case {
        int hull;
        bool smoke;
        float lo, hi;
        uint32_t life0, interval1;
    };
    const Case cases[] = {
        {95, false, 0, 0, 0, 0},   {90, true, 1, 2, 100, 200}, {60, true, 1, 2, 100, 200},
        {50, true, 2, 4, 100, 100}, {25, true, 4, 6, 300, 50},  {0, true, 4, 6, 300, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hull);
        ship::SmokeRanges r{};
        // ASSERT stops the case when smokeFor returns false, so the unset ranges are never read.
        ASSERT_EQ(ship::smokeFor(c.hull, 100, &r), c.smoke);
        if (!c.smoke) continue;
        EXPECT_EQ(r.spread[0], 0.1f);
        EXPECT_EQ(r.spread[1], 2.0f);
        EXPECT_EQ(r.value[0], c.lo);
        EXPECT_EQ(r.value[1], c.hi);
        EXPECT_EQ(r.lifetime[0], c.life0);
        EXPECT_EQ(r.lifetime[1], 500u);
        EXPECT_EQ(r.interval[1], c.interval1);
    }
    // No hull points at all: no smoke, and no division by zero.
    EXPECT_FALSE(ship::smokeFor(0, 0, nullptr));
}

// The hit point is the eye position plus an offset, so direction is measured from the eye, not
// from the ship's origin. Ahead, right, behind and left give 0, 9000, 18000 and 27000. Shields up
// make it a ShieldHit force; down, an ArmorHit.
TEST_F(ShipDamage, PlayerForceFeedbackDirectionFromTheEye) {
    testsupport::RecordingMission mission;
    services.forceFeedback = true;
    ShipValues v;
    v.eyePoint = Vec3(0, 1, 2);
    const struct {
        Vec3 offset;
        int direction;
        bool shieldsUp;
    } cases[] = {
        {{0, 0, 10}, 0, true},
        {{10, 0, 0}, 9000, true},   // toward right
        {{0, 0, -10}, 18000, false},
        {{-10, 0, 0}, 27000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        services.forces.clear();
        v.shields = c.shieldsUp ? FacingGauge(100, 100, 100, 100) : FacingGauge(0, 0, 0, 0);
        auto s = makeShip(v);
        s->makePlayer();
        scriptGameRand({NO_SYSTEM});
        s->damage(5, s->getEyePosition() + c.offset, false);
        ASSERT_EQ(services.forces.size(), 1u);
        EXPECT_EQ(services.forces[0].direction, c.direction);
        EXPECT_EQ(services.forces[0].force, c.shieldsUp ? ShipServices::Force::ShieldHit
                                                        : ShipServices::Force::ArmorHit);
    }
    // Not the player, or no force-feedback joystick: nothing.
    services.forces.clear();
    // This ship is not the player, so no force is sent even though force feedback is on.
    makeShip(v)->damage(5, Vec3(0, 0, 10), false);
    // This ship is the player, but the joystick has no force feedback, so nothing is sent.
    services.forceFeedback = false;
    auto p = makeShip(v);
    p->makePlayer();
    p->damage(5, Vec3(0, 0, 10), false);
    EXPECT_TRUE(services.forces.empty());
}

}  // namespace
