/*
 * Tests ship speed limits, afterburner and fuel, thrust impulses, gun energy and long-run steering
 * stability. Every ship comes from makeShip's defaults: cruise 100, afterburner 200, fuel 30 and
 * acceleration 20. Those defaults are the base of each worked number. warmUp fixes the frame time
 * at 0.02 s, so an expected distance or fuel burn is a rate times 0.02.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/GameRandom.h"
#include "core/Timer.h"
#include "tests/ship/ShipTestSupport.h"
#include "tests/support/RecordingMission.h"

namespace {

using shiptest::FakeClock;
using shiptest::makeShip;
using shiptest::RecordingServices;
using shiptest::ShipValues;

class ShipMotion : public ::testing::Test {
protected:
    // Steps of 20 ms from 1000; after this the frame time is 0.02 s.
    void warmUp() {
        // Per FakeClock, the frame time equals the step only after two equal steps.
        clock.at(1020);
        clock.at(1040);
    }
    FakeClock clock;
    RecordingServices services;
};

// Checks each component separately against the same tolerance.
void expectNear(Vec3 a, Vec3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(ShipMotion, LimitsFollowTheEngineAndAfterburnerSystems) {
    struct Case {
        float engineDamage, afterburnerDamage;
        float cruise, afterburner;
    };
    // Cruise 100, afterburner 200, systems of 50 points.
    const Case cases[] = {
        {0, 0, 100, 200},
        {50, 0, 0, 100},
        {0, 50, 100, 100},
        {25, 25, 50, 100},
        {50, 50, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.engineDamage << " " << c.afterburnerDamage);
        auto s = makeShip(ShipValues());
        s->getRepairSystem().damage(50.0f);  // nothing mends the others meanwhile
        s->getEngineSystem().damage(c.engineDamage);
        s->getAfterburnerSystem().damage(c.afterburnerDamage);
        EXPECT_FLOAT_EQ(s->getCruiseLimit(), c.cruise);
        EXPECT_FLOAT_EQ(s->getAfterburnerLimit(), c.afterburner);
        // The update applies the limit of the afterburner state every frame.
        s->update();
        EXPECT_FLOAT_EQ(s->getMaxSpeed(), c.cruise);
        s->setAfterburner(true);
        s->getEngineSystem().damage(0.0f);
        s->update();
        EXPECT_FLOAT_EQ(s->getMaxSpeed(), c.afterburner);
    }
}

TEST_F(ShipMotion, AfterburnerSetsLimitsAndFullThrottleAndBurnsFuelPastZero) {
    auto s = makeShip(ShipValues());
    warmUp();
    s->setThrottle(0.0f);
    s->setAfterburner(true);
    EXPECT_TRUE(s->isAfterburning());
    // Engaging the afterburner raises both the limit and the desired speed to 200, even at zero
    // throttle.
    EXPECT_FLOAT_EQ(s->getMaxSpeed(), 200.0f);
    EXPECT_FLOAT_EQ(s->getDesiredSpeed(), 200.0f);
    s->setFuelFraction(0.0f);
    s->update();
    // Fuel burns at 1 per second while afterburning, so 0.02 in one frame. It goes below zero
    // rather than stopping at empty.
    EXPECT_FLOAT_EQ(s->getFuel(), -0.02f);
    s->setAfterburner(false);
    EXPECT_FLOAT_EQ(s->getMaxSpeed(), 100.0f);
    EXPECT_FLOAT_EQ(s->getDesiredSpeed(), 100.0f);
    s->update();
    // With the afterburner off, no fuel burns.
    EXPECT_FLOAT_EQ(s->getFuel(), -0.02f);
    // Fractions outside 0..1 change nothing.
    s->setFuelFraction(1.5f);
    EXPECT_FLOAT_EQ(s->getFuel(), -0.02f);
    s->setFuelFraction(0.5f);
    // A fraction of 0.5 of the 30 fuel gives 15.
    EXPECT_FLOAT_EQ(s->getFuel(), 15.0f);
}

TEST_F(ShipMotion, TurnTowardEngagesTheAfterburnerOnlyAboveTheLimit) {
    auto s = makeShip(ShipValues());
    // A target vector of length 150 exceeds the cruise limit of 100, so the afterburner engages.
    s->turnToward(Vec3(0, 0, 150));
    EXPECT_TRUE(s->isAfterburning());
    // The limit is now 200: exactly that releases it.
    s->turnToward(Vec3(0, 0, 200));
    EXPECT_FALSE(s->isAfterburning());
    s->turnToward(Vec3(0, 0, 100));
    EXPECT_FALSE(s->isAfterburning());
}

TEST_F(ShipMotion, AfterburnerSoundOnEdgesForThePlayerOnly) {
    // Each case updates twice after each switch, so a repeated sound would show. Only the player's
    // edges are heard.
    for (bool player : {false, true}) {
        services.calls.clear();
        auto s = makeShip(ShipValues());
        if (player) s->makePlayer();
        s->setAfterburner(true);
        s->update();
        s->update();
        s->setAfterburner(false);
        s->update();
        s->update();
        std::vector<std::string> expected;
        if (player) expected = {"afterburner on", "afterburner off"};
        EXPECT_EQ(services.calls, expected);
    }
}

TEST_F(ShipMotion, FlameStretchIsSpeedOverCruiseAndZeroWithoutCruise) {
    auto s = makeShip(ShipValues());
    s->setSpeedRaw(150.0f);
    // 150 / 100 = 1.5.
    EXPECT_FLOAT_EQ(s->flameStretch(), 1.5f);
    ShipValues still;
    still.velocity = 0.0f;
    auto t = makeShip(still);
    t->setSpeedRaw(3.0f);
    // A cruise velocity of 0 gives a stretch of 0 rather than a division by zero.
    EXPECT_EQ(t->flameStretch(), 0.0f);
}

TEST_F(ShipMotion, ImpulseIsClampedAndBlendsOutOver2500Ms) {
    auto s = makeShip(ShipValues());
    warmUp();
    // Longer than the afterburner speed (200): cut to 200.
    s->applyImpulse(Vec3(0, 300, 400));
    EXPECT_TRUE(s->isImpulseActive());
    expectNear(s->getVelocity(), Vec3(0, 120, 160), 0.2f);
    expectNear(s->getImpulseVelocity(), Vec3(0, 120, 160), 0.2f);

    // First frame: the impulse alone moves the ship.
    clock.at(1060);
    s->update();
    // 0.02 s at (0, 120, 160) moves the ship to about (0, 2.4, 3.2).
    expectNear(s->getPosition(), Vec3(0, 120, 160) * 0.02f, 0.01f);

    // Halfway through the blend.
    clock.at(1060 + 1250);
    Vec3 before = s->getPosition();
    s->update();
    // At 1250 of 2500 ms, both parts weigh 0.5: half the forward speed plus half the impulse, (0,
    // 60, 80).
    Vec3 v = Vec3(0, 0, 1) * (s->getSpeed() * 0.5f) + Vec3(0, 60, 80);
    expectNear(s->getVelocity(), v, 0.2f);
    float dt = Timer::frameSeconds();
    expectNear(s->getPosition(), before + v * dt, 0.05f);
    EXPECT_TRUE(s->isImpulseActive());

    // At 2500 ms the blend ends and the ship flies normally again.
    clock.at(1060 + 2500);
    s->update();
    EXPECT_FALSE(s->isImpulseActive());
    clock.at(1060 + 2520);
    s->update();
    expectNear(s->getVelocity(), Vec3(0, 0, s->getSpeed()), 0.01f);
}

TEST_F(ShipMotion, SecondImpulseRestartsTheBlend) {
    auto s = makeShip(ShipValues());
    warmUp();
    s->applyImpulse(Vec3(50, 0, 0));
    clock.at(1060);
    s->update();
    clock.at(3000);
    s->update();
    s->applyImpulse(Vec3(-40, 0, 0));
    clock.at(3020);
    s->update();  // the new impulse's first frame
    clock.at(3020 + 1250);
    s->update();
    // Halfway through the new blend, x is -40 × 0.5 = -20, with nothing left of the first
    // impulse's +50.
    expectNear(s->getVelocity(), Vec3(-20, 0, s->getSpeed() * 0.5f), 0.2f);
    clock.at(3020 + 2499);
    s->update();
    // 2499 ms after the restart the blend is still running, so its 2500 ms is counted from the
    // second impulse.
    EXPECT_TRUE(s->isImpulseActive());
}

TEST_F(ShipMotion, NonFiniteImpulseIsIgnored) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    warmUp();
    for (Vec3 bad : {Vec3(nan, 0, 0), Vec3(0, inf, 0), Vec3(0, 0, -inf)}) {
        auto s = makeShip(ShipValues());
        // Stepping 20 ms per ship keeps the frame time at 0.02 s for the distance check below.
        clock.advance(20);
        s->applyImpulse(bad);
        EXPECT_FALSE(s->isImpulseActive());
        s->update();
        Vec3 p = s->getPosition();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        // 100 forward for 0.02 s gives 2.
        EXPECT_FLOAT_EQ(p.z, 2.0f);  // 100 forward for 0.02 s
    }
}

TEST_F(ShipMotion, DyingShipKeepsItsVelocityAndIgnoresImpulseState) {
    ShipValues v;
    v.shields = FacingGauge(0, 0, 0, 0);
    v.armor = FacingGauge(0, 0, 0, 0);
    v.hitPoints = 10;
    auto s = makeShip(v);
    warmUp();
    s->update();
    scriptGameRand({32767});  // no system hit
    // With zero shields and armour, 11 damage against 10 hit points leaves the ship dying.
    s->damage(11, Vec3(0, 0, 10), false);
    ASSERT_TRUE(s->isDying());
    s->applyImpulse(Vec3(5, 0, 0));
    EXPECT_FALSE(s->isImpulseActive());
    Vec3 before = s->getPosition();
    clock.at(1060);
    s->update();
    // While dying, the applied (5, 0, 0) moves the ship by exactly (0.1, 0, 0) in a 0.02 s frame,
    // with no forward speed and no blend.
    expectNear(s->getPosition(), before + Vec3(5, 0, 0) * 0.02f, 0.001f);
}

TEST_F(ShipMotion, GunEnergyRechargesUpToTheGunsCap) {
    ShipValues v;
    v.energy = 100;
    v.recharge = 10;
    auto s = makeShip(v);
    warmUp();
    s->setEnergy(50.0f);
    s->update();
    // A recharge of 10 per second adds 0.2 in 0.02 s: 50 becomes 50.2.
    EXPECT_FLOAT_EQ(s->getEnergyValue(), 50.2f);
    // Guns at half: energy drops to the new cap at once.
    s->getRepairSystem().damage(50.0f);
    s->setEnergy(90.0f);
    s->getGunsSystem().damage(25.0f);
    s->update();
    // Guns at 25 of 50 points halve the cap from 100 to 50, and the update cuts energy from 90 to
    // that cap.
    EXPECT_FLOAT_EQ(s->getEnergyValue(), 50.0f);
}

TEST_F(ShipMotion, TenThousandFramesSteeringDeadAheadStayFinite) {
    auto s = makeShip(ShipValues());
    testsupport::RecordingMission mission;
    uint32_t t = 1040;
    warmUp();
    for (int i = 0; i < 10000; ++i) {
        Vec3 ahead = s->getPosition() + s->getForward() * 500.0f;
        Vec3 d = ahead - s->getPosition();
        s->steerToward(d.x, d.y, d.z, 0.5f);
        // Steps of 16 ms change the frame time from warmUp's 0.02 s to 0.016 s.
        t += 16;
        clock.at(t);
        s->update();
    }
    for (Vec3 q : {s->getPosition(), s->getForward(), s->getUp(), s->getRight(), s->getVelocity()}) {
        EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
    }
    // After 10000 frames of steering straight ahead, the heading has drifted less than 1e-3 off
    // +z.
    EXPECT_NEAR(s->getForward().z, 1.0f, 1e-3f);
}

}  // namespace
