/*
 * Tests a ship's jump in and out, removal, autopilot following, collisions, cargo identification,
 * per-copy mission values and side changes. The fixture builds a fresh FakeClock,
 * RecordingServices and RecordingMission for each test. RecordingServices installs itself when it
 * is constructed, so every sound, jump hole or force the ship asks for lands in its logs. Tests
 * move the clock with at() and then call update(), so each asserted time is a frame tick.
 */
#include <gtest/gtest.h>

#include "core/Timer.h"
#include "tests/ship/ShipTestSupport.h"
#include "tests/support/RecordingMission.h"

namespace {

using shiptest::FakeClock;
using shiptest::makeShip;
using shiptest::RecordingServices;
using shiptest::ShipValues;
using testsupport::RecordingMission;

class ShipJump : public ::testing::Test {
protected:
    // A ship 6 long (a hull part from z -4 to 2 around the origin).
    std::unique_ptr<ship> longShip() {
        // The two hull points span z from -4 to 2, so the ship length the jump holes use is 6.
        // That length is the jump-in hole's depth and the jump-out hole's distance ahead.
        ShipValues v;
        auto* a = new MeshPoint(nullptr);
        a->setOffset(0, 0, -4);
        auto* b = new MeshPoint(nullptr);
        b->setOffset(1, 2, 2);
        v.hullParts = {a, b};
        auto s = makeShip(v);
        // Placing the ship at x 10 lets the jump-in test check that the hole is centred on the
        // ship.
        s->setPosition(Vec3(10, 0, 0));
        return s;
    }

    FakeClock clock;
    RecordingServices services;
    RecordingMission mission;
};

TEST_F(ShipJump, JumpInHidesAndHoldsTheShipFor2370Ms) {
    auto s = longShip();
    s->setIff(-1);
    clock.at(2000);
    s->jumpIn();
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(s->getSpeed(), 0.0f);
    // The jump time is the clock at jumpIn plus 2370: 2000 + 2370 = 4370.
    EXPECT_EQ(s->getJumpTime(), 4370u);
    // The jump hole is requested before the jump sound.
    EXPECT_EQ(services.calls, (std::vector<std::string>{"jumphole", "sound jump"}));
    ASSERT_EQ(services.jumpHoles.size(), 1u);
    const auto& hole = services.jumpHoles[0];
    // Turned to face the ship: every vector reversed.
    EXPECT_EQ(hole.at.x, 10.0f);
    EXPECT_EQ(hole.forward.z, -1.0f);
    EXPECT_EQ(hole.up.y, -1.0f);
    EXPECT_EQ(hole.right.x, -1.0f);
    EXPECT_EQ(hole.size.z, 6.0f);

    // The ship stays hidden and still through a tick at exactly 4370, and shows only on the first
    // later tick.
    for (uint32_t t : {2020u, 3000u, 4370u}) {
        clock.at(t);
        s->update();
        EXPECT_FALSE(s->isVisible()) << t;
        EXPECT_EQ(s->getSpeed(), 0.0f) << t;
        EXPECT_EQ(s->getPosition().x, 10.0f);
    }
    clock.at(4371);
    s->update();
    EXPECT_TRUE(s->isVisible());
    EXPECT_FALSE(s->isJumpingIn());
}

TEST_F(ShipJump, JumpOutLeavesTheMissionAsRemovedNotDestroyed) {
    auto s = longShip();
    clock.at(2000);
    s->jumpOut();
    EXPECT_EQ(s->getAIMode(), 3);
    ASSERT_EQ(services.jumpHoles.size(), 1u);
    const auto& hole = services.jumpHoles[0];
    // The hole sits one ship length ahead: 0 + 6 along +z. Its x size of 1 is the hull's x span
    // from 0 to 1.
    EXPECT_EQ(hole.at.z, 6.0f);  // one ship length ahead
    EXPECT_EQ(hole.forward.z, 1.0f);
    EXPECT_EQ(hole.size.x, 1.0f);
    for (uint32_t t : {2020u, 4369u}) {
        clock.at(t);
        s->update();
        EXPECT_FALSE(s->isDead());
        // Set to 4 each frame, then one frame of acceleration toward the throttle.
        EXPECT_FLOAT_EQ(s->getSpeed(), 4.0f + 20.0f * Timer::frameSeconds());
        EXPECT_EQ(s->getYaw(), 0.0f);
    }
    EXPECT_FALSE(s->hasLeftMission());
    // Jump out ends on the tick at 4370 itself, one tick sooner than a jump in started at the same
    // time would end.
    clock.at(4370);
    s->update();
    EXPECT_TRUE(s->isDead());
    EXPECT_TRUE(s->hasLeftMission());
    clock.at(4390);
    s->update();
    // Only reports starting with "ship" are kept. After a further frame there is still exactly
    // one, and it is shipRemoved.
    std::vector<std::string> reports;
    for (const std::string& c : mission.calls()) {
        if (c.rfind("ship", 0) == 0) reports.push_back(c);
    }
    EXPECT_EQ(reports, std::vector<std::string>{"shipRemoved " + RecordingMission::shipText(s.get())});
}

TEST_F(ShipJump, RemoveKillsAndReports) {
    auto s = longShip();
    // Removal needs no clock step to mark the ship dead and report it.
    s->remove();
    EXPECT_TRUE(s->isDead());
    EXPECT_EQ(mission.calls(), std::vector<std::string>{"shipRemoved " + RecordingMission::shipText(s.get())});
}

TEST_F(ShipJump, FollowsAutopilotTo) {
    struct Case {
        bool scripted, follows;
        int lastNav;
        bool result;
    };
    // Reading the rows: without script control, a following ship goes to nav 3 when its last nav
    // is 3 or -1, and not when it is 2. Under script control the last nav does not matter. A ship
    // that does not follow gives false in every row.
    const Case cases[] = {
        {false, true, 3, true}, {false, true, 2, false}, {false, true, -1, true},
        {false, false, -1, false}, {true, true, 2, true}, {true, false, -1, false},
    };
    for (const Case& c : cases) {
        auto s = makeShip(ShipValues());
        mission.setScriptControlled(c.scripted);
        s->setAutopilot(c.follows);
        s->setLastAutopilotNav(c.lastNav);
        EXPECT_EQ(s->followsAutopilotTo(3), c.result);
    }
}

TEST_F(ShipJump, PlayerCollisionsJoltExceptWithLandingShipOrRefueller) {
    services.forceFeedback = true;
    auto player = makeShip(ShipValues());
    player->makePlayer();
    auto other = makeShip(ShipValues());
    auto landing = makeShip(ShipValues());
    auto refueller = makeShip(ShipValues());
    refueller->setRefueler(true);
    mission.setLandingShip(landing.get());

    player->collide(landing.get());
    player->collide(refueller.get());
    // With force feedback on, touching the mission's landing ship or a refueller gives the player
    // no jolt.
    EXPECT_TRUE(services.forces.empty());
    player->collide(other.get());
    ASSERT_EQ(services.forces.size(), 1u);
    EXPECT_EQ(services.forces[0].force, ShipServices::Force::Collision);

    // The refueller's side of the touch starts the refuel; other ships' do not.
    mission.clearCalls();
    refueller->collide(player.get());
    other->collide(player.get());
    refueller->collide(other.get());
    // Only the refueller's touch on the player starts a refuel. A refueller touching another ship
    // does not.
    EXPECT_EQ(mission.calls(),
              std::vector<std::string>{"startRefuel " + RecordingMission::shipText(refueller.get())});
}

TEST_F(ShipJump, CargoIsUnknownUntilIdentifiedAndTheSoundPlaysOnce) {
    auto s = makeShip(ShipValues());
    EXPECT_FALSE(s->hasCargoAboard());
    s->setCargo("Medical supplies");
    EXPECT_TRUE(s->hasCargoAboard());
    // Loaded cargo reads "Unknown" until it is identified.
    EXPECT_EQ(s->getCargo(), "Unknown");
    s->identifyCargo();
    s->identifyCargo();
    EXPECT_EQ(s->getCargo(), "Medical supplies");
    // The second identifyCargo plays no sound, so the cue sounds once.
    EXPECT_EQ(services.calls, std::vector<std::string>{"cargoid"});
}

TEST_F(ShipJump, MissionRecordValuesAreKeptAndNotCopied) {
    auto s = makeShip(ShipValues());
    s->setScripts(ScriptHooks{"made", "gone", "tick"});
    s->setScriptId("alpha");
    s->setStartLocation(1, 2, 3);
    EXPECT_EQ(s->getScripts().getOndestroy(), "gone");
    EXPECT_EQ(s->getScriptId(), "alpha");
    EXPECT_EQ(s->getStartLocation().z, 3.0f);
    ship c(*s);
    // The copy constructor carries neither the script hooks nor the script id over to the copy.
    EXPECT_EQ(c.getScripts().getOncreate(), "");
    EXPECT_EQ(c.getScriptId(), "");
}

TEST_F(ShipJump, SetIffSetsSideModeAndClearsTarget) {
    auto s = makeShip(ShipValues());
    auto t = makeShip(ShipValues());
    const struct {
        int side, mode;
    } cases[] = {{-1, 0}, {1, 1}, {0, 1}};
    for (const auto& c : cases) {
        s->setTarget(t.get());
        s->setIff(c.side);
        EXPECT_EQ(s->getIff(), c.side);
        EXPECT_EQ(s->getAIMode(), c.mode);
        EXPECT_EQ(s->getTarget(), nullptr);
    }
}

}  // namespace
