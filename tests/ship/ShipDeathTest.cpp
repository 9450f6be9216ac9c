/*
 * Tests of how a ship dies: the dying spin, destruction, ejection, debris and the mission report.
 * HookMission records whether the ship was already dead when reported, and can call destroy()
 * again from inside the report to test re-entry. doomed() builds a ship with no shields or armor
 * and 10 hull points at (5,6,7). failHull() hits it for 50 with a draw that hits no system, so the
 * hull goes below zero. text() builds the report string the mission is expected to log.
 */
#include <gtest/gtest.h>

#include "core/GameRandom.h"
#include "world/effects/Debris.h"
#include "tests/ship/ShipTestSupport.h"
#include "tests/support/RecordingMission.h"

namespace {

using shiptest::FakeClock;
using shiptest::makeShip;
using shiptest::RecordingServices;
using shiptest::RecordingVoice;
using shiptest::ShipValues;
using testsupport::RecordingMission;

// Logs whether the ship was already dead when reported, and can act as an
// ondestroy hook that destroys the ship again.
class HookMission : public RecordingMission {
public:
    void shipDestroyed(ship* s, bool ejected) override {
        RecordingMission::shipDestroyed(s, ejected);
        // The tests expect false here, so the mission is told before the ship is marked dead.
        deadWhenReported.push_back(s->isDead());
        // This calls destroy() while the first destruction is still reporting. The tests expect
        // this to add no second report, explosion or shock wave.
        if (destroyAgain) s->destroy();
    }
    std::vector<bool> deadWhenReported;
    bool destroyAgain = false;
};

class ShipDeath : public ::testing::Test {
protected:
    std::unique_ptr<ship> doomed(bool forceEject = false) {
        ShipValues v;
        v.shields = FacingGauge(0, 0, 0, 0);
        v.armor = FacingGauge(0, 0, 0, 0);
        v.hitPoints = 10;
        auto s = makeShip(v);
        s->setForceEject(forceEject);
        s->setPosition(Vec3(5, 6, 7));
        return s;
    }
    // A 50-point hit on a 10-point hull leaves -40. This starts dying, or ejects when forceEject
    // is set.
    void failHull(ship* s) {
        scriptGameRand({32767});
        s->damage(50, s->getPosition() + Vec3(0, 0, 10), false);
    }
    std::string text(ship* s, bool ejected) {
        return "shipDestroyed " + RecordingMission::shipText(s) + (ejected ? " ejected" : " destroyed");
    }

    FakeClock clock;
    RecordingServices services;
    HookMission mission;
};

// Dying starts at 2000 and lasts until 6000. Updates up to and including 6000 only spin the ship,
// and nothing is reported. The first update after that destroys it.
TEST_F(ShipDeath, DyingShipSpinsFourSecondsThenIsDestroyedOnce) {
    auto s = doomed();
    clock.at(2000);
    failHull(s.get());
    ASSERT_TRUE(s->isDying());
    services.calls.clear();
    services.explosions.clear();
    for (uint32_t t : {2100u, 4000u, 6000u}) {
        clock.at(t);
        s->update();
        EXPECT_FALSE(s->isDead()) << t;
    }
    EXPECT_NE(s->getYaw(), 0.0f);
    EXPECT_TRUE(mission.calls().empty());
    clock.at(6001);
    s->update();
    EXPECT_TRUE(s->isDead());
    // The pose at destruction is captured so that it can be compared with where the explosion and
    // shock wave were placed.
    const Vec3 p = s->getPosition(), f = s->getForward(), u = s->getUp(), r = s->getRight();
    clock.at(6020);
    s->update();  // the world updates dead ships until they are purged
    EXPECT_EQ(mission.calls(), std::vector<std::string>{text(s.get(), false)});
    EXPECT_EQ(mission.deadWhenReported, std::vector<bool>{false});
    // A destroyed ship gives an explosion, its sound and a shock wave, in that order.
    EXPECT_EQ(services.calls, (std::vector<std::string>{"explosion 50", "sound explosion",
                                                        "shockwave"}));
    ASSERT_EQ(services.explosions.size(), 1u);
    EXPECT_EQ(services.explosions[0].at.x, p.x);
    ASSERT_EQ(services.shockwaves.size(), 1u);
    const auto& wave = services.shockwaves[0];
    EXPECT_EQ(wave.at.z, p.z);
    EXPECT_EQ(wave.forward.z, f.z);
    EXPECT_EQ(wave.up.y, u.y);
    EXPECT_EQ(wave.right.x, r.x);
}

// Destroying the player sends one Explode force and, as the last service call, stops the cockpit
// alerts.
TEST_F(ShipDeath, PlayerDestructionShakesTheStickAndStopsCockpitAlerts) {
    services.forceFeedback = true;
    auto s = doomed();
    s->makePlayer();
    s->destroy();
    ASSERT_EQ(services.forces.size(), 1u);
    EXPECT_EQ(services.forces[0].force, ShipServices::Force::Explode);
    EXPECT_EQ(services.calls.back(), "stop alerts");
}

// The pod is named after the pilot and placed at the ship's position. Its forward is the ship's
// forward negated, and its up and right are kept. An ejection reports once with "ejected" while
// the ship is still alive, explodes without a shock wave, and the pilot says "eject".
TEST_F(ShipDeath, EjectLeavesAPodFacingBackwards) {
    auto s = doomed();
    s->setPilot("Vega");
    RecordingVoice voice;
    s->setComm(&voice, "vega");
    s->setOrientation(Vec3(0, 0, 1), Vec3(0, 1, 0), Vec3(1, 0, 0));
    s->eject();
    EXPECT_TRUE(s->isDead());
    ASSERT_EQ(services.pods.size(), 1u);
    const auto& pod = services.pods[0];
    EXPECT_EQ(pod.name, "Ejected Pilot: Vega");
    EXPECT_EQ(pod.at.x, 5.0f);
    EXPECT_EQ(pod.forward.z, -1.0f);
    EXPECT_EQ(pod.up.y, 1.0f);
    EXPECT_EQ(pod.right.x, 1.0f);
    EXPECT_EQ(mission.calls(), std::vector<std::string>{text(s.get(), true)});
    EXPECT_EQ(mission.deadWhenReported, std::vector<bool>{false});
    EXPECT_EQ(services.calls, (std::vector<std::string>{"pod Ejected Pilot: Vega", "explosion 50",
                                                        "sound explosion"}));
    EXPECT_EQ(voice.lines, std::vector<std::string>{"eject"});
}

// With forceEject set, the hull failure ejects at once and never enters the dying state.
TEST_F(ShipDeath, ForcedEjectionInsteadOfDying) {
    auto s = doomed(true);
    failHull(s.get());
    EXPECT_FALSE(s->isDying());
    EXPECT_TRUE(s->isDead());
    EXPECT_EQ(services.pods.size(), 1u);
    EXPECT_EQ(mission.calls(), std::vector<std::string>{text(s.get(), true)});
}

TEST_F(ShipDeath, EjectingWhileDyingIsReportedOnce) {
    auto s = doomed();
    clock.at(2000);
    failHull(s.get());
    // This ejects while dying. The dying timeout that passes at 7000 and the explicit destroy()
    // afterwards add no report, explosion or shock wave.
    s->eject();
    clock.at(7000);
    s->update();
    s->destroy();
    EXPECT_EQ(mission.calls(), std::vector<std::string>{text(s.get(), true)});
    EXPECT_EQ(services.count("explosion 50"), 1);
    EXPECT_EQ(services.count("shockwave"), 0);
    EXPECT_EQ(services.pods.size(), 1u);
}

// The report calls destroy() again, and eject() follows. There is still one report as destroyed,
// one explosion, one shock wave and no pod.
TEST_F(ShipDeath, ReentrantDestroyFromTheMissionIsReportedOnce) {
    mission.destroyAgain = true;
    auto s = doomed();
    s->destroy();
    s->eject();
    EXPECT_EQ(mission.calls(), std::vector<std::string>{text(s.get(), false)});
    EXPECT_EQ(services.count("explosion 50"), 1);
    EXPECT_EQ(services.count("shockwave"), 1);
    EXPECT_TRUE(services.pods.empty());
}

TEST_F(ShipDeath, DebrisGoesOutOnceInFixedOrientations) {
    ShipValues v;
    v.debris = new std::vector<Debris*>;
    for (int i = 0; i < 3; ++i) v.debris->push_back(new Debris(nullptr, 60.0f, 0, 0, 0));
    auto t = makeShip(v);
    // Copying a ship clones its debris pieces, so each copy hands out and empties only its own
    // list.
    ship s(*t);  // a copy has pieces of its own
    ASSERT_NE(s.getDebris(), nullptr);
    ASSERT_EQ(s.getDebris()->size(), 3u);
    EXPECT_NE((*s.getDebris())[0], (*t->getDebris())[0]);
    s.setPosition(Vec3(1, 2, 3));
    // Destruction hands every piece to the services and leaves the ship's list empty. Piece i is
    // placed at the ship's position with speed 5 and the same orientation that
    // Debris::setOrientation(i) gives.
    s.destroy();
    ASSERT_EQ(services.debris.size(), 3u);
    EXPECT_TRUE(s.getDebris()->empty());
    for (int i = 0; i < 3; ++i) {
        Object3d* piece = services.debris[i];
        Debris reference(nullptr, 60.0f, 0, 0, 0);
        reference.setOrientation(i);
        EXPECT_EQ(piece->getPosition().z, 3.0f);
        EXPECT_EQ(piece->getSpeed(), 5.0f);
        EXPECT_EQ(piece->getForward().x, reference.getForward().x) << i;
        EXPECT_EQ(piece->getForward().y, reference.getForward().y) << i;
        EXPECT_EQ(piece->getUp().z, reference.getUp().z) << i;
    }
    // The template keeps its own pieces; a type without debris copies to none.
    EXPECT_EQ(t->getDebris()->size(), 3u);
    auto none = makeShip(ShipValues());
    ship noneCopy(*none);
    // A type without debris copies with a null list, and destroying the copy adds no pieces.
    EXPECT_EQ(noneCopy.getDebris(), nullptr);
    noneCopy.destroy();
    EXPECT_EQ(services.debris.size(), 3u);
}

// With the mission instance cleared, destroy() still kills the ship and makes the shock wave, but
// nobody is told.
TEST_F(ShipDeath, WithoutAMissionNothingIsReported) {
    Mission::clearInstance();
    auto s = doomed();
    s->destroy();
    EXPECT_TRUE(s->isDead());
    EXPECT_TRUE(mission.calls().empty());
    EXPECT_EQ(services.count("shockwave"), 1);
}

}  // namespace
